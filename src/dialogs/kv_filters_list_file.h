#pragma once
// Filter-list files (".flts"): an ordered list of competitor filters in an
// ini file, section "Parameters", written as every settings file writes its
// values: "FILTERS_LIST_COUNT", the number of filters, then for each filter
// i the text of the filter (its CR LF lines) as the multi-line value
// "FILTERS_LIST_INDEX" + i ("_COUNT" and "_LINE" keys).
//
// A file replaces the one it is saved over whole or not at all. Reading is
// bounded by what the file holds: a count that is no number, is negative,
// or exceeds the filters the file could hold is no list, and a file larger
// than any list is not read.
#include <cstdint>

#include "racedb/kvdb_competitors.h"

enum class TKVFiltersListRead : uint8_t {
    Read,    // the filters of the file, appended
    NotRead, // missing, unreadable or too large
    NotAList // no count, or one the file cannot hold
};

// Appends to filters the file's filters, each made by the table (owned by
// the list's owner). Nothing is appended unless the file reads.
TKVFiltersListRead ReadFiltersList(const WideString& path, TKVDbCompetitors& competitors,
                                   TKVCompetitorsFilterList& filters);
// Writes the list; false, and why, when the file could not be written (the
// file saved before then stays as it was).
bool WriteFiltersList(const WideString& path, const TKVCompetitorsFilterList& filters,
                      WideString& why);

// The largest file read (far above a filter for each of 50,000 bibs) and
// the most filters a file may give.
inline constexpr uintmax_t kMaxFiltersListBytes = 64u << 20;
inline constexpr int kMaxFiltersListCount = 100000;
