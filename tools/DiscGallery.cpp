// The photo gallery of the sample disc: the field photographs, their index
// "photo_gallery.txt" and the seven lookup lists the gallery window offers as
// sub-types. Photographs are drawn procedurally (DiscPhotos) on all cores, one
// photograph per thread; each is a pure function of its catalogue entry.

#include "DiscContent.h"
#include "DiscPhotos.h"
#include "DiscPhotosJpeg.h"
#include "DiscWriter.h"
#include "ExifWriter.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace DiscPhotos;
using namespace DiscPhotos::Feature;

// File names are appended straight onto these prefixes, so each must end in a backslash.
// GalleryFolder is built from PhotoFolder and must stay below it, because constants in one source
// file are initialised in the order they are written.
const QString PhotoFolder = QStringLiteral("data\\gis_projects\\esri\\hyperlinks\\photos\\");
const QString GalleryFolder = PhotoFolder + QStringLiteral("photo_gallery\\");

// One row of the lookup that Shot::unit indexes. The three strings are UTF-8 and must be read
// through text(), as "Mont Bérard gabbro" shows. Several units may share a terrane, so a terrane
// does not identify a unit.
struct Unit {
    const char *code;
    const char *name;
    const char *terrane;
};

// In the order of "mapunit.txt" and "unitnames.txt".
constexpr Unit Units[] = {
    {"Ks", "Marrow Creek conglomerate", "Tellin Overlap"},
    {"uTra", "Ashby andesite", "Ashby Arc"},
    {"uTrb", "Tellin Lake basalt", "Ashby Arc"},
    {"Pgl", "Greyfold limestone", "Greyfold"},
    {"mPa", "Sallow Creek argillite", "Korvin"},
    {"PPs", "Orrin schist", "Korvin"},
    {"Jgd", "Kessary granodiorite", "Korvin"},
    {"Jgb", "Mont Bérard gabbro", "Ashby Arc"},
};
// Positions in Units, which must keep the same order: mPa is 4 and so picks "Sallow Creek
// argillite". Nothing ties the two together at compile time, so a row inserted in one needs its
// partner in the other. NoUnit is -1 and must be tested for before indexing.
enum UnitIndex { Ks, uTra, uTrb, Pgl, mPa, PPs, Jgd, Jgb, NoUnit = -1 };

// Held as UTF-8 because of the accented name. The position matters beyond the lookup:
// cameraRecord() gives a camera by whether it is odd or even.
constexpr const char *Photographers[] = {
    "D. Tarrow", "R. Kelbeck", "A. Mirandel", "J. Ostvik", "Hélène Brennick", "L. Pardoe", "T. Sallow",
};
// Positions in Photographers, in the same order. Inserting a name in the middle moves those after
// it to the other camera: Kelbeck (1), Ostvik (3) and Pardoe (5) now share one, the even positions
// the other.
enum Who { Tarrow, Kelbeck, Mirandel, Ostvik, Brennick, Pardoe, Sallow };

// The stations in "statnum.txt". Photographs from one of them were never
// scanned: the gallery lists that station with nothing under it.
constexpr const char *Stations[] = {
    "01TR-017", "01TR-042", "01KB-103", "01KB-126", "02AM-009", "02AM-031", "02AM-118", "02JO-055",
    "02JO-077", "02HB-014", "02HB-062", "03LP-020", "03LP-048", "03TS-005", "03TS-091", "03TR-133",
};
// checkSubTypes() turns its test round for this entry: a photograph given this station is an
// error. The entry is compared exactly, including case, so it must be spelled as in Stations.
constexpr const char *UnmatchedStation = "02AM-118";

// Must agree with the terrane strings in Units, ignoring case, and each needs at least one
// photograph whose unit lies in it.
constexpr const char *Terranes[] = {"Korvin", "Ashby Arc", "Greyfold", "Tellin Overlap"};
// Compared with the whole of Shot::structure, so a photograph carries one structure at most. An
// entry that no photograph uses makes checkSubTypes() throw.
constexpr const char *Structures[] = {"fold",   "fault",     "bedding",    "pillows", "veins",
                                      "joints", "foliation", "shear zone", "cleavage"};
// Written in lower case here while the catalogue has both "Till" and "till"; the check ignores
// case, so either spelling in a Shot counts as a match.
constexpr const char *Surficials[] = {"till", "glaciofluvial", "glaciolacustrine", "colluvium", "alluvium", "organic"};

// How the index spells a file name; the disc's own name has mixed case.
enum class Spelling { AsOnDisc, Upper, Lower };

// One catalogue entry, the single source for the index line, the picture and its camera record.
// Its position in Shots matters too, since cameraRecord() derives the date, exposure and position
// offset from it. Absent text is an empty string, never a null pointer, because cameraRecord()
// builds a std::string from station.
struct Shot {
    const char *file; // under PhotoFolder, '\\' between folders, case as on the disc
    Spelling spelling;
    int width, height; // upright
    // Passed to the encoder and also written to the camera record when it is not 1, so both take
    // the same value from here. A file marked 6 or 8 is stored a quarter turn round.
    int orientation;   // EXIF orientation of the stored pixels; 1 upright
    bool progressive;
    Look look;
    // Empty for a photograph of no station. The two leading digits also set the year in the camera
    // record, and the whole string sets the position.
    const char *station;
    // A UnitIndex value, or NoUnit, which leaves the three unit columns of the index empty.
    int unit;
    // A Who value. It is used to index Photographers without a check, so there is no "none" value
    // here.
    int photographer;
    const char *description;
    bool scenery, camp, mineral;
    const char *structure;
    // The last column of the index line, and the one field that record() does not check for
    // separators or blanks.
    const char *surficial;
};

using S = Scene;
using R = Rock;
using D = Deposit;
// Short names that keep each catalogue row readable; they change only the index spelling, not the
// name written to the disc.
constexpr auto Up = Spelling::Upper;
constexpr auto Low = Spelling::Lower;
constexpr auto Same = Spelling::AsOnDisc;

// In index order. The first record is the first photograph of the first station.
const Shot Shots[] = {
    // Bedrock.
    {"Outcrop_Ridge07.jpg", Up, 1600, 1200, 1, false, {S::Outcrop, 101, Folds | Veins | Lichen | Hammer | Skyline, R::Argillite},
     "01TR-017", mPa, Tarrow, "Tight chevron folds in thin-bedded chert and argillite on the ridge crest north of camp",
     false, false, false, "fold", ""},
    {"chevron_fold_02.jpg", Same, 960, 1280, 6, false, {S::Outcrop, 102, Folds | Veins | Lichen | Skyline, R::Argillite},
     "01TR-017", mPa, Tarrow, "Hinge of a chevron fold with quartz saddle reefs, looking down plunge to the north-west",
     false, false, false, "fold", ""},
    {"Fault_Scarp_11.JPG", Up, 2000, 1500, 1, false, {S::Outcrop, 103, Fault | Joints | Lichen | Skyline, R::Conglomerate},
     "01TR-042", Ks, Tarrow, "Marrow Creek conglomerate cut by a steep brittle fault with a band of clay gouge",
     false, false, false, "fault", ""},
    {"conglomerate_04.jpg", Low, 1280, 960, 1, false, {S::Outcrop, 104, Lichen | Hammer, R::Conglomerate},
     "01TR-042", Ks, Tarrow, "Crudely bedded pebble conglomerate with rounded chert and granitoid clasts",
     false, false, false, "bedding", ""},
    {"Pillow_Basalt_05.Jpg", Same, 1800, 1200, 1, false, {S::Outcrop, 105, Lichen | Hammer, R::Basalt},
     "01KB-103", uTrb, Kelbeck, "Pillowed flows of the Tellin Lake basalt, tops to the south, hammer for scale",
     false, false, false, "pillows", ""},
    {"pillows_closeup.jpg", Same, 1200, 1200, 1, true, {S::Outcrop, 106, Lichen, R::Basalt},
     "01KB-103", uTrb, Kelbeck, "Glassy selvages and radial cooling cracks between closely packed pillows",
     false, false, false, "pillows", ""},
    {"Andesite_Breccia_08.jpg", Up, 1500, 1000, 1, false, {S::Outcrop, 107, Veins | Lichen, R::Andesite},
     "01KB-126", uTra, Kelbeck, "Monolithic andesite breccia cut by thin epidote and quartz veinlets",
     false, false, false, "veins", ""},
    {"GOSSAN_01KB126.jpg", Same, 1600, 1200, 1, false, {S::Outcrop, 108, Gossan | Joints | Skyline, R::Andesite},
     "01KB-126", uTra, Kelbeck, "Rusty gossan over disseminated pyrite in altered andesite at the Kelbeck showing",
     false, false, true, "joints", ""},
    {"Limestone_Cliff_03.jpg", Same, 2048, 1536, 1, false, {S::Outcrop, 109, Joints | Lichen | Skyline, R::Limestone},
     "02AM-009", Pgl, Mirandel, "Thick-bedded grey limestone in the cliffs below Greyfold Mountain",
     false, false, false, "joints", ""},
    {"greyfold_bedding.JPG", Low, 1200, 1600, 8, false, {S::Outcrop, 110, Lichen | Skyline, R::Limestone},
     "02AM-009", Pgl, Mirandel, "Bedding in the Greyfold limestone dipping gently east, with solution pits",
     false, false, false, "bedding", ""},
    {"Schist_Foliation_14.jpg", Same, 1600, 1067, 1, false, {S::Outcrop, 111, Veins | Lichen, R::Schist},
     "02AM-031", PPs, Mirandel, "Silvery muscovite schist with a strong foliation and quartz lenses",
     false, false, false, "foliation", ""},
    {"Shear_Zone_15.jpg", Same, 4000, 3000, 1, true, {S::Outcrop, 112, ShearZone | Veins | Gossan | Lichen, R::Schist},
     "02AM-031", PPs, Mirandel, "Rusty quartz-carbonate shear zone in the Orrin schist, channel sampled for gold",
     false, false, true, "shear zone", ""},
    {"crenulation_cleavage.jpg", Up, 1280, 960, 1, false, {S::Outcrop, 113, Folds | Hammer, R::Schist},
     "02AM-031", PPs, Mirandel, "Crenulation cleavage folding the older foliation of the schist",
     false, false, false, "cleavage", ""},
    {"Granodiorite_Joints_09.jpg", Same, 6000, 4000, 1, false, {S::Outcrop, 114, Joints | Lichen | Skyline, R::Granodiorite},
     "02JO-055", Jgd, Ostvik, "Blocky jointed Kessary granodiorite on the summit plateau, with orange and green lichen",
     false, false, false, "joints", ""},
    {"granodiorite_dyke.jpg", Same, 1500, 1000, 1, false, {S::Outcrop, 115, Veins | Joints | Lichen, R::Granodiorite},
     "02JO-055", Jgd, Ostvik, "Pale aplite dykes cutting medium-grained hornblende-biotite granodiorite",
     false, false, false, "veins", ""},
    {"Quartz_Vein_Malachite.jpg", Same, 1600, 1200, 1, false, {S::Outcrop, 116, Veins | Malachite | Lichen, R::Granodiorite},
     "02JO-077", Jgd, Ostvik, "Quartz vein with malachite and chalcopyrite near the margin of the pluton",
     false, false, true, "veins", ""},
    {"malachite_stain_02.JPG", Low, 1200, 900, 1, false, {S::Outcrop, 117, Veins | Malachite, R::Andesite},
     "02JO-077", uTra, Ostvik, "Green malachite staining on fractures in andesite beside the vein",
     false, false, true, "veins", ""},
    {"Gabbro_Outcrop_10.jpg", Same, 2000, 1333, 1, false, {S::Outcrop, 118, Joints | Lichen | Skyline, R::Gabbro},
     "02HB-014", Jgb, Brennick, "Coarse dark gabbro of Mont Bérard weathering into rounded blocks",
     false, false, false, "joints", ""},
    {"gabbro_layering.jpg", Up, 1600, 1200, 1, false, {S::Outcrop, 119, Layering | Lichen | Hammer, R::Gabbro},
     "02HB-014", Jgb, Brennick, "Modal layering in the Mont Bérard gabbro, the plagioclase-rich layers weather pale",
     false, false, false, "foliation", ""},
    {"field_2002\\Gossan_Zone_21.jpg", Up, 3264, 2448, 1, false, {S::Outcrop, 120, Gossan | Fault | Skyline, R::Argillite},
     "02HB-062", mPa, Brennick, "Gossan along a fault in black argillite, 300 m east of the Sallow Creek showing",
     false, false, true, "fault", ""},
    {"field_2002\\sulphide_boulder.JPG", Same, 1280, 960, 1, false, {S::Outcrop, 121, Gossan | Malachite | Veins, R::Gabbro},
     "02HB-062", Jgb, Brennick, "Frost-heaved block of gabbro with pyrrhotite and chalcopyrite stringers",
     false, false, true, "", ""},

    // Surficial geology.
    {"Till_Section_12.jpg", Same, 1600, 1200, 1, false, {S::Section, 122, Hammer, R::Argillite, D::Till},
     "03LP-020", NoUnit, Pardoe, "Massive grey basal till with striated clasts in a road cut, oxidised in its upper metre",
     false, false, false, "", "Till"},
    {"till_clasts_closeup.jpg", Low, 1280, 960, 3, false, {S::Section, 123, 0, R::Argillite, D::Till},
     "03LP-020", NoUnit, Pardoe, "Till sampled for gold grains, clasts of local argillite and far-travelled granodiorite",
     false, false, false, "", "Till"},
    {"Esker_Aerial_16.jpg", Same, 4896, 3264, 1, true, {S::Aerial, 124, Esker | Helicopter},
     "03LP-048", NoUnit, Pardoe, "The Tellin esker winding between kettle lakes, looking north from the helicopter",
     true, false, false, "", "Glaciofluvial"},
    {"gravel_pit_beds.jpg", Same, 1800, 1200, 1, false, {S::Section, 125, Crew, R::Argillite, D::Glaciofluvial},
     "03LP-048", NoUnit, Pardoe, "Cross-bedded sand and pebble gravel in a pit on the flank of the esker",
     false, false, false, "", "glaciofluvial"},
    {"Varved_Silt_13.jpg", Same, 1200, 900, 1, false, {S::Section, 126, 0, R::Argillite, D::Glaciolacustrine},
     "03TS-005", NoUnit, Sallow, "Rhythmically laminated silt and clay of glacial Lake Korvin with a dropstone",
     false, false, false, "", "Glaciolacustrine"},
    {"Talus_Apron_17.jpg", Same, 2000, 1500, 1, false, {S::Section, 127, Hammer, R::Argillite, D::Colluvium},
     "03TS-091", NoUnit, Sallow, "Angular colluvium on the lower slope below the limestone cliffs",
     false, false, false, "", "colluvium"},
    {"korvin_river_bank.jpg", Same, 1600, 1200, 1, false, {S::Section, 128, 0, R::Argillite, D::Alluvium},
     "03TS-091", NoUnit, Sallow, "Cut bank of the Korvin River in sand, silt and buried soils over gravel",
     false, false, false, "", "alluvium"},
    {"Peat_Plateau_18.jpg", Same, 1500, 1000, 1, false, {S::Section, 129, 0, R::Argillite, D::Organic},
     "03TR-133", NoUnit, Tarrow, "Frozen peat with ice lenses exposed in a thaw slump on the Marrow Creek peat plateau",
     false, false, false, "", "organic"},
    {"drumlin_field_aerial.jpg", Same, 2592, 1944, 1, false, {S::Aerial, 130, Drumlins | Helicopter},
     "", NoUnit, Pardoe, "Drumlinised till plain south of Tellin Lake, the ice flowed towards the camera",
     true, false, false, "", "Till"},

    // Scenery.
    {"Lake_VIEW_12.Jpg", Same, 2048, 1365, 1, false, {S::Landscape, 131, Lake | Snow | Forest},
     "", Pgl, Mirandel, "Tellin Lake from the south shore with Greyfold Mountain behind",
     true, false, false, "", ""},
    {"Greyfold_Mtn_06.jpg", Same, 1800, 1200, 1, false, {S::Landscape, 132, Snow | Tundra},
     "", Pgl, Mirandel, "Greyfold Mountain from the tundra plateau, limestone ridges under the first snow",
     true, false, false, "", ""},
    {"tundra_plateau.jpg", Up, 1600, 1067, 1, false, {S::Landscape, 133, Tundra},
     "", NoUnit, Pardoe, "Autumn colours on the till-covered plateau west of Ashby Ridge",
     true, false, false, "", "Till"},
    {"Korvin_Valley_19.JPG", Same, 2048, 1536, 1, true, {S::Landscape, 134, Forest | River},
     "", NoUnit, Sallow, "The braided Korvin River in its forested valley",
     true, false, false, "", "Alluvium"},
    {"ashby_ridge_evening.jpg", Same, 1600, 1200, 1, false, {S::Landscape, 135, Evening | Snow | Tundra},
     "", uTra, Kelbeck, "Evening light on the andesite peaks of Ashby Ridge above the camp",
     true, false, false, "", ""},
    {"Cloud_Shadows_20.jpg", Same, 1280, 853, 1, false, {S::Aerial, 136, 0},
     "", NoUnit, Ostvik, "Cloud shadows over the lake plateau east of the Korvin River",
     true, false, false, "", ""},
    {"Lake_Storm_22.jpg", Same, 1500, 1000, 1, false, {S::Landscape, 137, Overcast | Lake | Forest},
     "", NoUnit, Brennick, "A squall coming across Tellin Lake in late August",
     true, false, false, "", ""},
    {"FIRST_SNOW_23.jpg", Same, 1200, 1600, 1, false, {S::Landscape, 138, Snow | Forest},
     "", NoUnit, Ostvik, "First snow on the spruce forest below Greyfold Mountain",
     true, false, false, "", ""},

    // Camp and crew.
    {"camp_03.JPG", Same, 1600, 1200, 1, false, {S::Camp, 139, Tents | Lake | Crew | Canoe},
     "", NoUnit, Tarrow, "Main camp on the east shore of Tellin Lake",
     false, true, false, "", ""},
    {"Helicopter_Pad_24.jpg", Same, 1800, 1200, 1, false, {S::Camp, 140, Helicopter | Crew | Tents | Snow | Tundra},
     "", NoUnit, Kelbeck, "Helicopter set-out on the Ashby Ridge plateau",
     false, true, false, "", ""},
    {"canoe_traverse.jpg", Up, 1500, 1000, 1, false, {S::Camp, 141, Canoe | Lake | Crew},
     "", NoUnit, Ostvik, "Crew loading the canoe for the shoreline traverse",
     false, true, false, "", ""},
    {"Fly_Camp_25.Jpg", Same, 960, 1280, 6, false, {S::Camp, 142, Tents | Crew | Tundra},
     "", NoUnit, Brennick, "Fly camp of two tents on the gabbro plateau, the crew back from the day's traverse",
     false, true, false, "", ""},
    {"crew_lunch_ridge.jpg", Same, 1280, 960, 1, false, {S::Camp, 143, Crew | Snow | Tundra},
     "", NoUnit, Mirandel, "Lunch stop on the ridge above the Orrin schist belt",
     true, true, false, "", ""},
    {"Helicopter_Pickup_26.JPG", Same, 2000, 1500, 1, false, {S::Camp, 144, Helicopter | Flying | Crew | Tundra},
     "", NoUnit, Sallow, "The helicopter coming in for the afternoon pick-up",
     false, true, false, "", ""},
};

// The tables hold UTF-8, so they are decoded as such; reading them as Latin-1 would turn the é of
// "Hélène" into two characters.
QString text(const char *s) { return QString::fromUtf8(s); }

// Changes the case of the whole relative path, folder included: "field_2002\Gossan_Zone_21.jpg"
// with Up becomes "FIELD_2002\GOSSAN_ZONE_21.JPG". The picture itself is written under s.file, so
// the two names agree only when case is ignored.
QString indexName(const Shot &s)
{
    const QString name = text(s.file);
    switch (s.spelling) {
    case Spelling::Upper: return name.toUpper();
    case Spelling::Lower: return name.toLower();
    case Spelling::AsOnDisc: break;
    }
    return name;
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Builds one index line without its line end. The fields must stay in the order of the heading in
// writePhotoGallery(): eleven joined here, then the surficial unit as the twelfth. A photograph
// without a unit keeps its empty columns, for example "Esker_Aerial_16.jpg;03LP-048;;;;The Tellin
// esker...".
QString record(const Shot &s)
{
    // Worked out first so that Units is not indexed with -1.
    const bool unit = s.unit != NoUnit;
    const QStringList fields{
        indexName(s),
        text(s.station),
        unit ? text(Units[s.unit].code) : QString(),
        unit ? text(Units[s.unit].name) : QString(),
        unit ? text(Units[s.unit].terrane) : QString(),
        text(s.description),
        text(Photographers[s.photographer]),
        flag(s.scenery),
        flag(s.camp),
        flag(s.mineral),
        text(s.structure),
    };
    // The format has no quoting, so a semicolon inside a field would shift every later column.
    // Comparing with the trimmed copy catches blanks at either end, while blanks inside a
    // description pass.
    for (const QString &f : fields)
        if (f.contains(QLatin1Char(';')) || f != f.trimmed())
            throw std::runtime_error("photo index field with a separator or blanks: " + f.toStdString());
    // The surficial unit is the rest of the line, compared blanks and all.
    return fields.join(QLatin1Char(';')) + QLatin1Char(';') + text(s.surficial);
}

// Takes the array by reference so that its length N is deduced; the tables need no terminating
// entry and keep their order in the result.
template <std::size_t N>
QStringList list(const char *const (&entries)[N])
{
    QStringList out;
    for (const char *e : entries)
        out << text(e);
    return out;
}

// Every sub-type must select a photograph but the one station left empty on
// purpose; a catalogue edit that breaks this stops the build.
void checkSubTypes(const QStringList &entries, QString (*field)(const Shot &))
{
    // Checks in one direction only: each list entry is looked for among the photographs, not each
    // photograph's value in the list. The field is a plain function pointer, so the lambdas passed
    // in must capture nothing.
    for (const QString &entry : entries) {
        const bool matched = std::any_of(std::begin(Shots), std::end(Shots), [&](const Shot &s) {
            return field(s).compare(entry, Qt::CaseInsensitive) == 0;
        });
        // Throws when both sides are equal. True and true is the reserved station with a
        // photograph; false and false is an ordinary entry without one. The two permitted cases,
        // an ordinary entry that matches and the reserved one that does not, make the sides
        // differ.
        if (matched == (entry == text(UnmatchedStation)))
            throw std::runtime_error("photo gallery sub-type matches " + std::string(matched ? "" : "no ")
                                     + "photograph: " + entry.toStdString());
    }
}

// What the camera recorded of the photograph at `index` of Shots: invented, but as a
// field season's cameras would have it. The season's year comes from the station
// ("02AM-009": 2002; 2002 without one), the day and hour from the photograph's place in the index, the
// position from the station (all in one valley system of the field area, 58.1 to 58.9
// degrees north, 129.2 to 130.4 west, 850 to 2,150 m up). Two cameras among the
// geologists; every seventh photograph has no receiver fix, and the last one no record
// at all (a scanned slide), so that the gallery shows each case.
QByteArray cameraRecord(std::size_t index, const Shot &shot)
{
    // Tied to the position, not to a particular photograph: appending an entry to Shots makes the
    // new one the slide and gives the former last one a full record. A turned slide would still
    // get its orientation, since viewers need that to show it upright.
    if (index + 1 == std::size(Shots))
        return shot.orientation != 1 ? exifOrientation(shot.orientation) : QByteArray();
    ExifWriter exif;
    if (shot.orientation != 1)
        exif.SetShort(ExifWriter::Ifd0, 0x0112, quint16(shot.orientation));
    // Depends on the photographer alone, so a person keeps the same camera through the whole
    // gallery.
    const bool second = shot.photographer % 2 == 1;
    exif.SetAscii(ExifWriter::Ifd0, 0x010F, second ? "Halvard Imaging" : "Korvel Optics");
    exif.SetAscii(ExifWriter::Ifd0, 0x0110, second ? "HV-10 Field" : "KX-200");

    // Copied to a std::string so that the length can be tested before the first two characters are
    // read; a station that is empty or does not begin with two digits falls through to the fixed
    // year.
    const std::string station = shot.station;
    // A photograph of no station (an aerial view) is of the middle season.
    const bool dated = station.size() >= 2 && std::isdigit(static_cast<unsigned char>(station[0]))
                       && std::isdigit(static_cast<unsigned char>(station[1]));
    const int year = dated ? 2000 + (station[0] - '0') * 10 + (station[1] - '0') : 2002;
    // Stays within 1 to 28, so it is a valid day in any month. At index 28 it starts again at 1.
    const int day = 1 + int(index % 28);
    // Minutes since midnight, from 520 to 1059, that is 08:40 to 17:39. The factor 37 scatters
    // neighbours over the day: index 1 gives 557, or 09:17, and index 15 gives 555 % 540 = 15, so
    // 535, or 08:55.
    const int minutes = 8 * 60 + 40 + int(index * 37 % (9 * 60));
    char taken[32];
    // EXIF dates use colons in the date part as well. Odd positions fall in July and even ones in
    // August. Index 1 at station "01TR-017" gives "2001:07:02 09:17:13".
    std::snprintf(taken, sizeof taken, "%04d:%02d:%02d %02d:%02d:%02d", year, index % 2 ? 7 : 8, day, minutes / 60,
                  minutes % 60, int(index * 13 % 60));
    exif.SetAscii(ExifWriter::ExifIfd, 0x9003, taken);
    exif.SetAscii(ExifWriter::Ifd0, 0x0132, taken);
    // The tables are cycled by index. With lengths 5 and 4, shutter and aperture repeat as a pair
    // only after 20 photographs, whereas shutter and focal length, both 5 long, always go
    // together.
    static constexpr quint32 kShutter[] = {125, 250, 500, 60, 320};
    static constexpr quint32 kAperture[] = {56, 80, 110, 71};
    static constexpr quint32 kFocal[] = {18, 24, 35, 50, 28};
    // Each value is a numerator and denominator pair. Shutter entries are denominators, so 125
    // means 1/125; aperture entries are tenths, so 56 over 10 means 5.6; focal lengths are whole
    // numbers over 1.
    exif.SetRationals(ExifWriter::ExifIfd, 0x829A, {{1, kShutter[index % std::size(kShutter)]}});
    exif.SetRationals(ExifWriter::ExifIfd, 0x829D, {{kAperture[index % std::size(kAperture)], 10}});
    exif.SetRationals(ExifWriter::ExifIfd, 0x920A, {{kFocal[index % std::size(kFocal)], 1}});

    // Skips indices 6, 13, 20 and so on. The rest of the record is still written; only the
    // position is left out.
    if (index % 7 != 6) {
        // The station's place: its number spreads the stations over the area; each
        // photograph a few tens of metres from the next.
        unsigned hash = 2166136261u;
        // FNV-1a over the station's characters, relying on unsigned arithmetic wrapping round. The
        // same station always gives the same hash, which keeps its photographs together. The cast
        // stops a character above 127 from being sign-extended.
        for (const char c : station)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        // The hash contributes 0 to 0.7999 degrees in steps of 0.0001. The index adds at most
        // 0.0012, with 0.0003 of a degree being about 33 m on the ground.
        const double latitude = 58.1 + (hash % 8000) / 10000.0 + double(index % 5) * 0.0003;
        // Dividing by 8000 first drops the part of the hash already spent on latitude, so the two
        // do not move in step. West is negative, hence the sign, and the offset for the photograph
        // leads further west.
        const double longitude = -(129.2 + (hash / 8000 % 12000) / 10000.0) - double(index % 3) * 0.0004;
        const double altitude = 850 + double(hash / 96'000'000 % 1300);
        exif.SetPosition(latitude, longitude, altitude);
    }
    return exif.Block();
}

// Draws and compresses every photograph, the largest first, on all cores.
std::vector<QByteArray> renderAll()
{
    const std::size_t n = std::size(Shots);
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Starting with the largest keeps a long job from beginning last while the other threads stand
    // idle: 6000 x 4000 goes first, then 4896 x 3264, then 4000 x 3000. The products are taken in
    // long long so that a larger size could not overflow int.
    std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
        return static_cast<long long>(Shots[a].width) * Shots[a].height
               > static_cast<long long>(Shots[b].width) * Shots[b].height;
    });
    // Sized in full before any thread starts. Threads write to different elements and the vectors
    // never grow, so no lock is needed.
    std::vector<QByteArray> jpegs(n);
    std::vector<std::string> errors(n);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each position to exactly one thread. Every thread takes one
        // number past the end before it stops, so the counter finishes above n.
        for (std::size_t i = next++; i < n; i = next++) {
            const Shot &s = Shots[order[i]];
            // An exception that left a thread's function would end the program, so it is kept as
            // text and thrown again after the join. The thread then goes on with the next
            // photograph.
            try {
                const Photo photo(s.look, s.width, s.height);
                // Uses the catalogue index order[i], not the place i in the size order; otherwise
                // dates and positions would change whenever a picture's size did.
                jpegs[order[i]] = encodeJpeg(photo, {88, s.progressive, s.orientation, cameraRecord(order[i], s)});
            } catch (const std::exception &e) {
                errors[order[i]] = std::string(s.file) + ": " + e.what();
            }
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown, which the lower bound turns
    // into 1. The upper bound limits the work to four threads on larger machines.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread does a share itself through work() below; with one
    // thread the pool stays empty.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    // Must come before the results are read and before this function returns, since the threads
    // hold references to its local variables.
    for (std::thread &t : pool)
        t.join();
    // Scanned in catalogue order, so when several photographs fail the first in the index is
    // reported, however the threads were scheduled.
    for (const std::string &e : errors)
        if (!e.empty())
            throw std::runtime_error(e);
    return jpegs;
}

} // namespace

void writePhotoGallery(DiscWriter &disc)
{
    // The checks come before anything is handed to disc, so a catalogue that contradicts its lists
    // throws with no gallery file written by this function.
    checkSubTypes(list(Stations), [](const Shot &s) { return text(s.station); });
    // Gathered here because list() takes only arrays of strings; the same two lists then serve the
    // checks and the files.
    QStringList codes, names;
    for (const Unit &u : Units) {
        codes << text(u.code);
        names << text(u.name);
    }
    // An empty string for NoUnit avoids indexing Units with -1, and it matches none of the codes.
    checkSubTypes(codes, [](const Shot &s) { return s.unit == NoUnit ? QString() : text(Units[s.unit].code); });
    checkSubTypes(names, [](const Shot &s) { return s.unit == NoUnit ? QString() : text(Units[s.unit].name); });
    checkSubTypes(list(Terranes), [](const Shot &s) { return s.unit == NoUnit ? QString() : text(Units[s.unit].terrane); });
    checkSubTypes(list(Structures), [](const Shot &s) { return text(s.structure); });
    checkSubTypes(list(Surficials), [](const Shot &s) { return text(s.surficial); });

    // The column order is fixed by record(); a column added or moved here must be changed there
    // too.
    QString index = QStringLiteral("FILENAME;STATION;MAPUNIT;UNITNAME;TERRANE;DESCRIPTION;PHOTOGRAPHER;"
                                   "SCENERY;CAMPCREW;MINERALIZATION;STRUCTURE;SURFICIAL\n");
    for (const Shot &s : Shots) {
        const QString line = record(s);
        // Counts QString characters, without the line end added below, so 511 passes and 512
        // throws. An accented letter such as é counts once here although it takes two bytes in
        // UTF-8.
        if (line.size() > 511)
            throw std::runtime_error("photo index line over 511 characters: " + line.toStdString());
        index += line + QLatin1Char('\n');
    }
    disc.writeText(GalleryFolder + QStringLiteral("photo_gallery.txt"), index);

    // One entry to a line, with a line end after the last one as well, which join() alone would
    // not add.
    auto writeList = [&](const char *file, const QStringList &entries) {
        disc.writeText(GalleryFolder + QString::fromLatin1(file), entries.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    };
    // Includes the station that has no photographs, so it is still offered in the gallery.
    writeList("statnum.txt", list(Stations));
    // Both this file and the next follow the order of Units, so the same line in each refers to
    // the same unit.
    writeList("mapunit.txt", codes);
    writeList("unitnames.txt", names);
    writeList("terranes.txt", list(Terranes));
    writeList("structure.txt", list(Structures));
    writeList("surficial.txt", list(Surficials));
    writeList("photographers.txt", list(Photographers));

    // A failed photograph throws from here, after the index and the lists have been handed to disc
    // but before any picture has.
    const std::vector<QByteArray> jpegs = renderAll();
    // The vector runs parallel to Shots, so i selects both the picture and its name. The name is
    // the one from the catalogue, with its own case, and not the spelling used in the index.
    for (std::size_t i = 0; i < jpegs.size(); ++i)
        disc.write(PhotoFolder + text(Shots[i].file), jpegs[i]);
}
