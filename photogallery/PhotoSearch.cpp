/*
 * Joins the searched fields of a catalogue's records into one long folded text, once, and answers
 * queries by plain substring search in it. A query is split into words folded the same way, and a
 * record is found when its stretch of the text holds all of them. Nothing changes after
 * construction, so a search keeps no state between calls: to narrow a result, the caller passes it
 * back in.
 */
#include "PhotoSearch.h"

#include "AnsiText.h"

#include <algorithm>
#include <array>

namespace {

// The fields searched, by their index in a record.
constexpr std::array<int, 9> kSearched{0, 1, 2, 3, 4, 5, 6, 10, 11};

// Each Windows-1252 capital with an accent, mapped to its letter without it; other
// bytes stay. Only capitals: the text is upper-cased first.
constexpr std::array<unsigned char, 256> Unaccented()
{
    std::array<unsigned char, 256> map{};
    for (int c = 0; c < 256; ++c)
        map[std::size_t(c)] = static_cast<unsigned char>(c);
    // Both ends are included: 0xC9 falls in 0xC8 to 0xCB and becomes E, while 0xD7, the
    // multiplication sign, sits between two O ranges and stays itself.
    const auto set = [&map](int from, int to, char letter) {
        for (int c = from; c <= to; ++c)
            map[std::size_t(c)] = static_cast<unsigned char>(letter);
    };
    set(0xC0, 0xC5, 'A');
    set(0xC7, 0xC7, 'C');
    set(0xC8, 0xCB, 'E');
    set(0xCC, 0xCF, 'I');
    set(0xD1, 0xD1, 'N');
    set(0xD2, 0xD6, 'O');
    set(0xD8, 0xD8, 'O');
    set(0xD9, 0xDC, 'U');
    set(0xDD, 0xDD, 'Y');
    set(0x8A, 0x8A, 'S'); // S caron
    set(0x8E, 0x8E, 'Z'); // Z caron
    set(0x9F, 0x9F, 'Y'); // Y diaeresis
    return map;
}
constexpr std::array<unsigned char, 256> kUnaccented = Unaccented();

bool IsBlank(char c)
{
    // Without the cast, a signed char would make accented letters negative and so blanks that
    // split words. Line feeds count as blanks too, so no query word can hold the mark that ends a
    // field.
    return static_cast<unsigned char>(c) <= 0x20;
}

} // namespace

std::string PhotoSearch::Folded(std::string_view text, bool ignoreAccents)
{
    std::string folded = AnsiUpperCase(text);
    if (ignoreAccents)
        for (char &c : folded)
            c = static_cast<char>(kUnaccented[static_cast<unsigned char>(c)]);
    return folded;
}

PhotoSearch::PhotoSearch(const PhotoCatalogue &records, bool ignoreAccents)
    : m_ignoreAccents(ignoreAccents)
{
    m_starts.reserve(records.RecordCount());
    for (std::size_t i = 0; i < records.RecordCount(); ++i) {
        m_starts.push_back(m_text.size());
        const tagGEOSTRING record = records.Record(i);
        for (int field : kSearched) {
            // A line feed never occurs inside a field: it ends each, so no word spans two.
            m_text += Folded(record.Field(field), ignoreAccents);
            m_text += '\n';
        }
    }
}

std::vector<std::string> PhotoSearch::Words(std::string_view query) const
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < query.size()) {
        while (at < query.size() && IsBlank(query[at]))
            ++at;
        std::size_t end = at;
        while (end < query.size() && !IsBlank(query[end]))
            ++end;
        // Blanks at the end of the query leave nothing here; an empty word would be found in every
        // record.
        if (end > at)
            words.push_back(Folded(query.substr(at, end - at), m_ignoreAccents));
        at = end;
    }
    // The longest first: it is the rarest, so most records fail on it at once.
    std::sort(words.begin(), words.end(), [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    return words;
}

bool PhotoSearch::Matches(std::size_t record, const std::vector<std::string> &words) const
{
    // The last record has no next start, so it runs to the end of the text: with starts 0 and 40
    // and 90 characters, record 1 covers 40 to 90.
    const std::size_t end = record + 1 < m_starts.size() ? m_starts[record + 1] : m_text.size();
    const std::string_view fields(m_text.data() + m_starts[record], end - m_starts[record]);
    return std::all_of(words.begin(), words.end(),
                       [&fields](const std::string &word) { return fields.find(word) != std::string_view::npos; });
}

std::vector<std::size_t> PhotoSearch::Find(std::string_view query) const
{
    const std::vector<std::string> words = Words(query);
    std::vector<std::size_t> found;
    if (words.empty())
        return found;
    for (std::size_t record = 0; record < m_starts.size(); ++record)
        if (Matches(record, words))
            found.push_back(record);
    return found;
}

std::vector<std::size_t> PhotoSearch::Narrow(std::string_view query, const std::vector<std::size_t> &previous) const
{
    const std::vector<std::string> words = Words(query);
    std::vector<std::size_t> found;
    if (words.empty())
        return found;
    // Keeps the order of the previous result and passes over an index with no record, for which
    // there is no start to read.
    for (std::size_t record : previous)
        if (record < m_starts.size() && Matches(record, words))
            found.push_back(record);
    return found;
}
