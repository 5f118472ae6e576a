#pragma once
// The bounds the markup of a package's XML part keeps; a part past one is
// refused as soon as the reader meets it, before the work it would cost.
// Spreadsheet programs write parts a few tens of elements deep (rows in
// nested groups, a cell's rich text in spans within spans), elements of a
// few tens of attributes (a style's properties; a document's root declaring
// its forty namespaces); the bounds leave room many times over. They keep
// the XML parser's work linear: it keeps every open element, compares each
// attribute of an element with the others, and looks each prefix up among
// the namespaces declared in scope.
#include <cstddef>

namespace sheets {

// Elements open at once, the root counting one.
inline constexpr int kMaxXmlDepth = 256;
// Attributes of one element, namespace declarations included.
inline constexpr size_t kMaxXmlAttributes = 256;
// Namespaces declared by the elements open at once.
inline constexpr size_t kMaxXmlNamespaces = 256;

} // namespace sheets
