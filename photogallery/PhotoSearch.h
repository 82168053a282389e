#pragma once
// Finding photographs by their words: a record matches a query when every word of the
// query is found in one of its searched fields (the file name, station, map unit, unit
// name, terrane, description, photographer, structure and surficial unit), without
// regard to case (the disc's Windows-1252 rules) and, when asked, without regard to
// accents. A word may be found inside a longer one ("vein" in "veins"); a word never
// spans two fields.

#include "PhotoIndex.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class PhotoSearch
{
public:
    // The words of every record of `records`, made ready once; `records` must outlive
    // the search only while it is being made.
    PhotoSearch(const PhotoCatalogue &records, bool ignoreAccents);

    // The records (by index, in the index's order) that match `query`, a Windows-1252
    // text of words separated by blanks. An empty query matches nothing.
    std::vector<std::size_t> Find(std::string_view query) const;

    // Find for a query that narrows the one `previous` was found for, as typing adds to a
    // query: each of the earlier query's words is part of a word of this one, so its
    // matches are among `previous`, and only those are searched.
    std::vector<std::size_t> Narrow(std::string_view query, const std::vector<std::size_t> &previous) const;

    bool IgnoresAccents() const { return m_ignoreAccents; }
    std::size_t RecordCount() const { return m_starts.size(); }

    // `text` as the search compares it: upper-cased, and with its accents taken off when
    // `ignoreAccents` ("Côte" and "COTE" compare equal).
    static std::string Folded(std::string_view text, bool ignoreAccents);

private:
    std::vector<std::string> Words(std::string_view query) const;
    bool Matches(std::size_t record, const std::vector<std::string> &words) const;

    bool m_ignoreAccents;
    std::string m_text;               // every record's fields, folded, each field ended by '\n'
    std::vector<std::size_t> m_starts; // where each record's fields begin in m_text
};
