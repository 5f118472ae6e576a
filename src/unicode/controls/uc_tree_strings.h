#pragma once
// TUcTreeStrings: a tree as the lines of a text file, one line per node in
// traversal order, each the node's text after one tab per level. Reading
// counts the leading tabs as the level; blanks after them are the text's,
// so a tree written reads back the same, texts led by blanks included. A
// file indented by hand with spaces therefore reads as nodes whose texts
// begin with those spaces, at the level of their tabs (top level without).
#include <cstddef>

#include "unicode/controls/uc_tree_nodes.h"
#include "unicode/text/uc_string_list.h"

// What a tree text holds at most: a file of 50 MB on one line held the one
// thread 16 s and took 2 GB for one node. A tree of a race's categories and
// names stays far below: 100,000 nodes, a text of 4,096 characters (a view
// shows a few dozen; a node's stream record keeps 255 bytes of it), a file
// of 4 MiB. Within them a view loads in about a second.
struct TTreeTextLimits {
    size_t FileBytes = size_t{4} << 20;
    size_t Lines = 100'000;
    // UTF-16 units of a node's text, its indent left out.
    size_t TextLength = 4'096;
};

class TUcTreeStrings : public TUcStringList {
public:
    WideString ClassName() const override { return u"TUcTreeStrings"; }
    // Replaces the nodes with the lines' tree. The first line is a top-level
    // node whatever its indent; a line more than one level deeper than the
    // one before raises ETreeViewError "Niveau incorrect (%d) pour l'élément
    // "%s"" and the nodes read so far stay. More lines than the limits take,
    // or a longer text, raise ETreeViewError before anything changes ("Trop
    // d'éléments pour l'arbre (plus de %d)", "Texte trop long (plus de %d
    // caractères) pour l'élément %d", the line's number from 1).
    void ReadTree(TUcTreeNodes& nodes) const;
    // A stream whose rest passes the limits' bytes raises ETreeViewError
    // "Fichier trop grand pour l'arbre (plus de %d octets)" unread; the
    // lines stay as they were.
    void LoadFromStream_BOM(TStream& stream, bool withBOM) override;
    TTreeTextLimits Limits;
    void WriteTree(const TUcTreeNodes& nodes);
    // The level of a line (its leading tabs) and the rest as text.
    static int SkipIndent(const WideString& line, WideString& text);
};
