#pragma once
// TFeedFields: the ";"-separated fields of one feed line, split in one pass
// with the results of GetField: the line is cut at its first carriage
// return, a missing field reads as empty, trailing blanks are trimmed, and a
// numeric field is its text as a decimal integer, 0 when it is none.
#include <string_view>
#include <vector>

struct TFeedFields {
    explicit TFeedFields(std::string_view line);

    int Count() const { return static_cast<int>(Fields.size()); }
    // Field n, counted from 1.
    std::string_view Text(int n) const {
        return n >= 1 && n <= Count() ? Fields[static_cast<size_t>(n - 1)] : std::string_view();
    }
    int Number(int n) const;

    std::vector<std::string_view> Fields;
};
