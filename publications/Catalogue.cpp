#include "Catalogue.h"

#include <array>
#include <stdexcept>

// All texts are ASCII, so they are the same bytes in Windows-1252.

namespace {

constexpr std::array<PubCategoryInfo, PubCategoryCount> Categories{{
    {"PDN Papers", "publications\\adobe_pdfs\\pdn_papers\\"},
    {"ZRV Bedrock Geology Maps", "publications\\adobe_pdfs\\zrv_maps\\"},
    {"WFA Surficial Geology Maps", "publications\\adobe_pdfs\\wfa_surficial_maps\\"},
    {"Other Figures", "publications\\adobe_pdfs\\unpub_figs\\"},
}};

// Papers of the PDN series: authors and year.
constexpr PubEntry Papers[] = {
    {"Tarrow, 1997", "tarrow_1997.pdf",
     " Geology of the Tellin Lake area (46B/12, 13)"},
    {"Tarrow & Kelbeck, 1998", "tarrow_kelbeck_1998.pdf",
     " Volcanic stratigraphy of the Korvin Group, Korvin River area (46B/13)"},
    {"Kelbeck, 1999a", "kelbeck_1999a.pdf",
     " Gold-quartz veins of the Ashby Ridge belt (46B/05)"},
    {"Kelbeck, 1999b", "kelbeck_1999b.pdf",
     " Till sampling and drift prospecting near Marrow Creek (46B/06)"},
    {"Mirandel et al., 1999", "mirandel_etal_1999.pdf",
     " U-Pb geochronology of the Sable Hills pluton"},
    {"Ostvik, 2000", "ostvik_2000.pdf",
     " Ice-flow history of the Ostra Plateau (46C/09, 16)"},
    {"Pardoe & Ostvik, 2000", "pardoe_ostvik_2000.pdf",
     " Regional stream sediment geochemistry of the Harn Valley (46C/16)"},
    {"Brennick et al., 2001", "brennick_etal_2001.pdf",
     " Aeromagnetic interpretation of the Tellin Lake - Korvin River corridor"},
    {"Sallow, 2001", "sallow_2001.pdf",
     " Faulting along the Greyfold fault system (46B/12, 46C/09)"},
    {"Tarrow et al., 2002", "tarrow_etal_2002.pdf",
     " Bedrock geology of the Varnia region: a summary of the ZRV mapping"},
};

// Bedrock maps of the geology programme: area, sheet and scale, or the
// mineral-occurrence map of one sheet.
constexpr PubEntry BedrockMaps[] = {
    {"Tellin Lake (46B/12) 1:50 000", "zrv_of1998-3.pdf",
     " ZRV Open File 1998-3 (Tarrow & Kelbeck, 1998)"},
    {"Korvin River (46B/13) 1:50 000", "zrv_of1999-2.pdf",
     " ZRV Open File 1999-2 (Kelbeck et al., 1999)"},
    {"Ashby Ridge (46B/05) 1:50 000", "zrv_of2000-5.pdf",
     " ZRV Open File 2000-5 (Kelbeck & Sallow, 2000)"},
    {"Greyfold Mountain (46C/09) 1:100 000", "zrv_of2001-1.pdf",
     " ZRV Open File 2001-1 (Sallow et al., 2001)"},
    {"Mineral Occurrences 46B/12", "minocc_46b12.pdf",
     " Mineral Occurrence Map of the Tellin Lake Sheet"},
    {"Mineral Occurrences 46B/13", "minocc_46b13.pdf",
     " Mineral Occurrence Map of the Korvin River Sheet"},
};

// Surficial maps of the survey agency: quarter sheet and area.
constexpr PubEntry SurficialMaps[] = {
    {"NE 46B/12 - Tellin Lake", "wfa_map_2014a.pdf", " WFA Map 2014A"},
    {"NW 46B/12 - Marrow Creek", "wfa_map_2015a.pdf", " WFA Map 2015A"},
    {"SE 46B/13 - Korvin River", "wfa_map_2016a.pdf", " WFA Map 2016A"},
    {"SW 46B/13 - Ashby Ridge", "wfa_map_2017a.pdf", " WFA Map 2017A"},
};

// Unpublished figures.
constexpr PubEntry Figures[] = {
    {"Terrane Map", "terranes.pdf",
     " Tectonic terranes and major faults of the Varnia region"},
    {"Ice-Flow Indicators", "ice_flow.pdf",
     " Striations and ice-flow directions measured in the Tellin Lake area"},
    {"Gold in Till", "gold_in_till.pdf",
     " Gold grain counts in till samples, Marrow Creek and Korvin River"},
    {"Geochronology Sites", "geochron_sites.pdf",
     " Locations and ages of dated samples"},
    {"Stratigraphic Columns", "strat_columns.pdf",
     " Correlation of measured sections of the Korvin Group"},
    {"Aeromagnetic Anomalies", "aeromag.pdf",
     " Total-field aeromagnetic anomalies with interpreted faults"},
};

constexpr std::array<std::span<const PubEntry>, PubCategoryCount> Entries{
    Papers, BedrockMaps, SurficialMaps, Figures};

static_assert(std::size(Papers) == 10);
static_assert(std::size(BedrockMaps) == 6);
static_assert(std::size(SurficialMaps) == 4);
static_assert(std::size(Figures) == 6);

} // namespace

const PubCategoryInfo &PubCategory(int category)
{
    if (category < 0 || category >= PubCategoryCount)
        throw std::out_of_range("publication category out of range");
    return Categories[static_cast<std::size_t>(category)];
}

std::span<const PubEntry> PubEntries(int category)
{
    if (category < 0 || category >= PubCategoryCount)
        return {};
    return Entries[static_cast<std::size_t>(category)];
}
