#include "unicode/controls/uc_tree_strings.h"

#include <vector>

#include "unicode/text/wide_format.h"

int TUcTreeStrings::SkipIndent(const WideString& line, WideString& text) {
    const size_t indent = line.find_first_not_of(u'\t');
    const size_t level = indent == WideString::npos ? line.size() : indent;
    text = line.substr(level);
    return static_cast<int>(std::min<size_t>(level, INT32_MAX));
}

void TUcTreeStrings::ReadTree(TUcTreeNodes& nodes) const {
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
