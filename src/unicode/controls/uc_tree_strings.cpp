/*
 * Turns lines into tree nodes and back, with one leading tab per level. Loading and reading check
 * the sizes first, so input over a limit raises before the lines or the nodes are touched. Only a
 * level error comes up while nodes are being built, and it leaves a partial tree. Reading takes
 * the tabs off with SkipIndent; writing puts the same number back.
 */
#include "unicode/controls/uc_tree_strings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "unicode/text/wide_format.h"

int TUcTreeStrings::SkipIndent(const WideString& line, WideString& text) {
    // A line of tabs alone has no other character, so its whole length is the level and its text
    // is empty. Two tabs and "Ana" give level 2 and "Ana".
    const size_t indent = line.find_first_not_of(u'\t');
    const size_t level = indent == WideString::npos ? line.size() : indent;
    text = line.substr(level);
    return static_cast<int>(std::min<size_t>(level, INT32_MAX));
}

namespace {

[[noreturn]] void Refuse(const char16_t* text, std::initializer_list<TVarRec> args) {
    throw ETreeViewError(WideFormat(text, args));
}

int Shown(size_t limit) { return static_cast<int>(std::min<size_t>(limit, INT32_MAX)); }

} // namespace

void TUcTreeStrings::LoadFromStream_BOM(TStream& stream, bool withBOM) {
    const int64_t rest = stream.Size() - stream.Position();
    if (rest > 0 && static_cast<uint64_t>(rest) > Limits.FileBytes)
        Refuse(kTreeFileSizeErrorText, {Shown(Limits.FileBytes)});
    TUcStringList::LoadFromStream_BOM(stream, withBOM);
}

void TUcTreeStrings::ReadTree(TUcTreeNodes& nodes) const {
    if (static_cast<size_t>(GetCount()) > Limits.Lines)
        Refuse(kTreeLineCountErrorText, {Shown(Limits.Lines)});
    for (int i = 0; i < GetCount(); ++i) {
        const WideString& line = Get(i);
        const size_t indent = std::min(line.find_first_not_of(u'\t'), line.size());
        if (line.size() - indent > Limits.TextLength)
            Refuse(kTreeTextLengthErrorText, {Shown(Limits.TextLength), i + 1});
    }
    nodes.BeginUpdate();
    try {
        nodes.Clear();
        std::vector<TUcTreeNode*> path; // the last node read at each level
        for (int i = 0; i < GetCount(); ++i) {
            WideString text;
            int level = SkipIndent(Get(i), text);
            if (path.empty()) {
                level = 0;
            } else if (level > static_cast<int>(path.size())) {
                throw ETreeViewError(WideFormat(kTreeLevelErrorText, {level, text}));
            }
            // With levels 0 to 2 in path, a line at level 1 takes path[0] as parent; the path is
            // then cut to one entry and the new node becomes path[1].
            TUcTreeNode* parent = level == 0 ? nullptr : path[static_cast<size_t>(level) - 1];
            path.resize(static_cast<size_t>(level));
            path.push_back(nodes.AddChild(parent, text));
        }
    } catch (...) {
        nodes.EndUpdate();
        throw;
    }
    nodes.EndUpdate();
}

void TUcTreeStrings::WriteTree(const TUcTreeNodes& nodes) {
    BeginUpdate();
    Clear();
    nodes.ForEach([this](TUcTreeNode& node, int level) {
        Add(WideString(static_cast<size_t>(level), u'\t') + node.Text());
    });
    EndUpdate();
}
