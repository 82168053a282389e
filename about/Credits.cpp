#include "Credits.h"

#include <iterator>

// The people, offices, addresses and numbers are fictional.
const char *const CreditsLines[] = {
    // 1-4: title, map areas and the two open-file numbers
    "Varnia Geoscience CD-ROM: Bedrock and Surficial Geology of the Tellin Lake Region",
    "Tellin Lake (46B/12), Korvin River (46B/13) and Ashby Ridge (46B/05) map areas",
    "ZRV Open File 2003-1",
    "WFA Open File 4512",
    "",
    // 6-12: authors, year and affiliations
    "by",
    "A.B. Tarrow(1), C.J. Kelbeck(1), D.R. Sallow(1), M. Ostvik(2),",
    "R. Pardoe(2), J. Brennick(2) and L. Mirandel(3)",
    "2003",
    "(1) ZRV Geology Program, Varnia Ministry of Energy and Mines, Aldwick",
    "(2) Westmark Federal Agency (WFA), Geoscience Office, Kellerby",
    "(3) Department of Earth Sciences, University of Aldwick",
    "",
    // 14: rights
    "\xA9 Province of Varnia, 2003",
    "",
    // 16-26: who did what
    "Bedrock Geology:",
    "A.B. Tarrow, C.J. Kelbeck, D.R. Sallow, L. Mirandel",
    "",
    "Surficial Geology and Till Geochemistry:",
    "M. Ostvik, R. Pardoe",
    "",
    "Digital Cartography and GIS:",
    "J. Brennick, T. Holloway, E. Lindqvist",
    "",
    "Remote Sensing, Interface and Photo Gallery Programming:",
    "P. Quill",
    "",
    // 28-35: acknowledgement
    "Acknowledgement:",
    "Field assistance was provided by K. Darrow, S. Finnick, H. Olander and",
    "B. Ravensworth from 1997 to 2001. Helicopter support came from Tellin Air.",
    "Geochemical analyses were made at the ZRV laboratory in Aldwick; the",
    "geochronology laboratory of the University of Aldwick dated the plutons.",
    "G. Mertz scanned the field photographs and F. Abernay edited the maps.",
    "Reviews by W. Castell and N. Ibbotson improved the maps and this disc.",
    "Funded by the Varnia-WFA Mineral Development Agreement, 1996-2001.",
    "",
    // 37-38: map projection
    "Map Projection:",
    "Universal Transverse Mercator (UTM) projection, Varnia Datum 1990 (VD90), zone 9",
    // 39-40: data sources
    "Data Sources:",
    "See the online Manual (CD_manual.pdf) for data sources. ",
    "",
    // 42-47: citation
    "Recommended Citation:",
    "Tarrow, A.B., Kelbeck, C.J., Sallow, D.R., Ostvik, M., Pardoe, R.,",
    "Brennick, J. and Mirandel, L. (2003): Bedrock and surficial geology of",
    "the Tellin Lake region, Varnia (46B/05, 46B/12, 46B/13);",
    "Varnia Ministry of Energy and Mines, ZRV Open File 2003-1, and",
    "Westmark Federal Agency, WFA Open File 4512, CD-ROM.",
    "",
    // 49-52: contacts
    "Contact Information:",
    "For questions about this CD-ROM please contact:",
    "Anna Tarrow, telephone 555-0142, e-mail a.tarrow@zrv.example.org, or",
    "Colm Kelbeck, telephone 555-0187, e-mail c.kelbeck@zrv.example.org",
    "",
    // 54-70: the geology programme's publications and sales office
    "Other Geoscience Information and Sales:",
    "The ZRV Geology Program of the Varnia Ministry of Energy and Mines publishes",
    "its Open Files, PDN Papers and geological maps, in print and in digital form.",
    "They are sold by:",
    "",
    "Geoscience Information and Sales",
    "Varnia Ministry of Energy and Mines",
    "PO Box 4410, Station Legislature",
    "Aldwick, Varnia  VA 2031",
    "Telephone: 555-0100",
    "Toll free: 1 800 555-0102",
    "Fax: 555-0101",
    "E-mail: geosales@zrv.example.org",
    "",
    "Reports, maps and digital data of the ZRV Geology Program can be",
    "downloaded free of charge from the Varnia Geology Homepage:",
    "https://zrv.example.org/",
    "",
    // 72-83: the survey agency's office
    "Westmark Federal Agency (WFA), Kellerby",
    "",
    "General Information:",
    "WFA Geoscience Office",
    "1200 Harbour Road",
    "Kellerby, Westmark  K4 7RT",
    "https://www.wfa.example/",
    "",
    "Maps and Publications Sales:",
    "Telephone: 555-0170",
    "Fax: 555-0171",
    "Web shop: https://shop.wfa.example/",
};

static_assert(std::size(CreditsLines) == CreditsLineCount);
