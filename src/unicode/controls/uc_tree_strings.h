#pragma once
// TUcTreeStrings: a tree as the lines of a text file, one line per node in
// traversal order, each the node's text after one tab per level. Reading
// counts the leading tabs as the level; blanks after them are the text's,
// so a tree written reads back the same, texts led by blanks included. A
// file indented by hand with spaces therefore reads as nodes whose texts
// begin with those spaces, at the level of their tabs (top level without).
#include "unicode/controls/uc_tree_nodes.h"
#include "unicode/text/uc_string_list.h"

class TUcTreeStrings : public TUcStringList {
public:
    WideString ClassName() const override { return u"TUcTreeStrings"; }
    // Replaces the nodes with the lines' tree. The first line is a top-level
    // node whatever its indent; a line more than one level deeper than the
    // one before raises ETreeViewError "Niveau incorrect (%d) pour l'élément
    // "%s"" and the nodes read so far stay.
    void ReadTree(TUcTreeNodes& nodes) const;
    void WriteTree(const TUcTreeNodes& nodes);
    // The level of a line (its leading tabs) and the rest as text.
    static int SkipIndent(const WideString& line, WideString& text);
};
