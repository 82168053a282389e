// What the gallery will see on a disc, as JSON lines (quorrin-disc-check --records).

#include "DiscCheck.h"
#include "DiscRoot.h"

#include "AnsiText.h"
#include "MessageBoxes.h"
#include "PhotoIndex.h"

#include <array>
#include <stdexcept>

namespace {

QByteArray JsonString(std::string_view utf8)
{
    QByteArray out("\"");
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (u < 0x20)
                out += QByteArray("\\u00") + QByteArray::number(u, 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    return out + '"';
}

QByteArray JsonText(std::string_view ansi)
{
    return JsonString(AnsiToQString(ansi).toStdString());
}

} // namespace

int PrintDiscRecords(const std::string &discFolder, QByteArray &out, QByteArray &error)
{
    const std::string root = DiscRoot(discFolder);
    if (root.empty()) {
        error += "the disc folder is not a folder or cannot be read\n";
        return 2;
    }
    const DiscRootOverride disc(root);
    // The gallery's own order: the lookup lists, then the index.
    // A line that stops the reading: the records read before it are printed, then the
    // error as the gallery shows it.
    PhotoCatalogue catalogue;
    int status = 0;
    try {
        catalogue.LoadLookupLists();
    } catch (const std::exception &e) {
        error += ErrorBoxText(QString::fromLocal8Bit(e.what())).toUtf8() + '\n';
        return 1;
    }
    try {
        if (!catalogue.ReadPhotoIndex()) {
            error += "Cannot open file \"" + QByteArray(PhotoIndexFile) + "\"\n";
            return 1;
        }
    } catch (const std::exception &e) {
        error += ErrorBoxText(QString::fromLocal8Bit(e.what())).toUtf8() + '\n';
        status = 1;
    }
    static constexpr std::array<const char *, tagGEOSTRING::FieldCount> kNames{
        "FileName", "Station", "MapUnit", "UnitName", "Terrane", "Description", "Photographer",
        "Scenery", "CampCrew", "Mineralization", "Structure", "Surficial"};
    for (std::size_t i = 0; i < catalogue.RecordCount(); ++i) {
        const tagGEOSTRING record = catalogue.Record(i);
        QByteArray line("{");
        for (int field = 0; field < tagGEOSTRING::FieldCount; ++field) {
            if (field)
                line += ',';
            line += JsonString(kNames[std::size_t(field)]) + ':' + JsonText(record.Field(field));
        }
        out += line + "}\n";
    }
    for (int list = 0; list < PhotoCatalogue::ListCount; ++list) {
        QByteArray line = "{\"list\":" + JsonString(PhotoCatalogue::ListFiles[std::size_t(list)]) + ",\"entries\":[";
        const std::vector<std::string> &entries = catalogue.Lookup(PhotoCatalogue::List(list));
        for (std::size_t i = 0; i < entries.size(); ++i)
            line += (i ? "," : "") + JsonText(entries[i]);
        out += line + "]}\n";
    }
    return status;
}
