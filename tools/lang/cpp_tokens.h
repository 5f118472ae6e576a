#pragma once
// The tokens of a C++ source as far as finding texts needs them: names,
// numbers, string literals (adjacent ones joined, escapes decoded, held as
// UTF-8) and punctuation. Comments, preprocessor lines and character
// literals are dropped; "->" and "::" are one token each.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lang {

struct TCppToken {
    enum class TKind : uint8_t { Name, Number, String, Punct };
    TKind Kind;
    std::string Text; // the name, the number's spelling, the punctuation or the decoded string
    int Line;         // from 1

    bool Is(TKind kind, std::string_view text) const { return Kind == kind && Text == text; }
    bool IsPunct(std::string_view text) const { return Is(TKind::Punct, text); }
};

std::vector<TCppToken> TokenizeCpp(std::string_view source);

} // namespace lang
