// The node stream of the wide tree view ("Utf8Data") and its tab-indented
// tree text. Bit 0 of the first byte also reads the rest as a tree text.
// A stream is read whole or refused with EReadError, the nodes then as they
// were; one that is read holds no more nodes than its bytes can carry and
// writes back to a stream that reads to the same bytes again. A tree text is
// also read within small limits (from the first byte's other bits): past
// its bytes it is refused unread, past its lines or a text's length the
// nodes stay as they were, and within them it reads as without them.
#include <vector>

#include "fuzz_target.h"
#include "platform/rtl/streams.h"
#include "unicode/controls/uc_tree_nodes.h"
#include "unicode/controls/uc_tree_strings.h"

namespace {

std::string Written(const TUcTreeNodes& nodes) {
    TMemoryStream stream;
    nodes.WriteData(stream);
    stream.SetPosition(0);
    return ReadStreamRest(stream);
}

void ReadBytes(TUcTreeNodes& nodes, const std::string& bytes) {
    TMemoryStream stream;
    WriteStreamBytes(stream, bytes);
    stream.SetPosition(0);
    nodes.ReadData(stream);
}

std::vector<WideString> Outline(const TUcTreeNodes& nodes) {
    std::vector<WideString> lines;
    nodes.ForEach([&](TUcTreeNode& node, int level) {
        lines.push_back(WideString(static_cast<size_t>(level), u'\t') + node.Text());
    });
    return lines;
}

void CheckStream(const std::string& bytes) {
    TUcTreeNodes nodes;
    nodes.AddChild(nodes.Add(nullptr, u"before"), u"child");
    const std::string before = Written(nodes);
    try {
        ReadBytes(nodes, bytes);
    } catch (const EReadError&) {
        FUZZ_CHECK(Written(nodes) == before);
        return;
    }
    FUZZ_CHECK(static_cast<size_t>(nodes.Count()) * 29 + 4 <= bytes.size());
    const std::string written = Written(nodes);
    TUcTreeNodes again;
    ReadBytes(again, written);
    FUZZ_CHECK(again.Count() == nodes.Count());
    FUZZ_CHECK(Written(again) == written);
}

// Small limits from the bits of the first byte, so that short texts pass
// each of them.
TTreeTextLimits SmallLimits(uint8_t byte) {
    return TTreeTextLimits{size_t{16} << ((byte >> 1) & 7), size_t{1} + ((byte >> 4) & 15),
                           size_t{1} + ((byte >> 2) & 31)};
}

// Whether the lines pass the limits of their count or of a text's length.
bool PastLimits(const TUcTreeStrings& lines) {
    if (static_cast<size_t>(lines.GetCount()) > lines.Limits.Lines) return true;
    for (int i = 0; i < lines.GetCount(); ++i) {
        WideString text;
        TUcTreeStrings::SkipIndent(lines.Get(i), text);
        if (text.size() > lines.Limits.TextLength) return true;
    }
    return false;
}

void CheckTreeText(const std::string& bytes, uint8_t limitsByte) {
    TUcTreeStrings lines;
    TMemoryStream stream;
    WriteStreamBytes(stream, bytes);
    stream.SetPosition(0);
    lines.LoadFromStream(stream);
    // Read again within small limits: a file past its bytes is refused unread.
    TUcTreeStrings limited;
    limited.Limits = SmallLimits(limitsByte);
    stream.SetPosition(0);
    try {
        limited.LoadFromStream(stream);
        FUZZ_CHECK(bytes.size() <= limited.Limits.FileBytes);
        FUZZ_CHECK(limited.GetCount() == lines.GetCount());
    } catch (const ETreeViewError&) {
        FUZZ_CHECK(bytes.size() > limited.Limits.FileBytes);
        FUZZ_CHECK(limited.GetCount() == 0);
        limited.Assign(&lines);
    }
    TUcTreeNodes nodes;
    bool levelError = false;
    try {
        lines.ReadTree(nodes);
    } catch (const ETreeViewError&) {
        FUZZ_CHECK(nodes.Count() < lines.GetCount());
        levelError = true;
    }
    // Past the limits of lines or texts the tree is refused before any node
    // changes; within them it reads as without them.
    TUcTreeNodes limitedNodes;
    limitedNodes.Add(nullptr, u"before");
    const bool past = PastLimits(limited);
    try {
        limited.ReadTree(limitedNodes);
        FUZZ_CHECK(!past && !levelError);
        FUZZ_CHECK(static_cast<size_t>(limitedNodes.Count()) <= limited.Limits.Lines);
        FUZZ_CHECK(Outline(limitedNodes) == Outline(nodes));
    } catch (const ETreeViewError&) {
        FUZZ_CHECK(past || levelError);
        if (past) FUZZ_CHECK(Outline(limitedNodes) == std::vector<WideString>{u"before"});
    }
    if (levelError) return;
    FUZZ_CHECK(nodes.Count() == lines.GetCount());
    TUcTreeStrings written;
    written.WriteTree(nodes);
    TUcTreeNodes again;
    written.ReadTree(again);
    // Only tabs are levels, and a text read never starts with one: blanks
    // and all, the tree reads back the same.
    FUZZ_CHECK(Outline(again) == Outline(nodes));
}

std::string Int32(int32_t value) {
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
    return bytes;
}

std::string Record(const std::string& text, int32_t children) {
    return Int32(25 + static_cast<int32_t>(text.size())) + Int32(0) + Int32(1) + Int32(-1) +
           Int32(2) + Int32(7) + Int32(children) + static_cast<char>(text.size()) + text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckStream(bytes);
    if (data[0] & 1) CheckTreeText(bytes, data[0]);
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    const std::string mark = "\xEF\xBB\xBF";
    return {
        std::string(1, '\0') + Int32(2) + Record(mark + "Z\xC3\xBCrich", 2) + Record("Caf\xE9", 0) +
            Record(mark + "bad \xC3", 0) + Record(mark, 0),
        std::string(1, '\0') + Int32(1) + Record("a", 1) + Record("b", 1) + Record("c", 0),
        std::string(1, '\0') + Int32(1) + Int32(281) + std::string(281, 'x'),
        std::string(1, '\0') + Int32(3) + Record("a", 0),
        std::string(1, '\0') + Int32(1) + Record("a", 0x7FFFFFFF),
        std::string(1, '\0'),
        std::string(1, '\x01') + "Coupe\r\n\tDames\r\n  Super-G\r\n \tDescente\r\nMessieurs\r\n",
        std::string(1, '\x01') + "  first\r\n\t\t\ttoo deep\r\n",
        std::string(1, '\x01') + "\xFF\xFE" + fuzz::WideToBytes(u"a\r\n\tb\r\n  c"),
        // Limits of 2048 bytes, 16 lines and texts of 32; then of 1024, 4 and 16.
        std::string(1, '\xFF') + "Coupe\r\n\tDames\r\n\t\tSlalom\r\nMessieurs\r\n",
        std::string(1, '\x3D') + "Coupe\r\n\tDames\r\n\t\tSlalom\r\nMessieurs\r\n",
    };
}

std::vector<std::string> FuzzDictionary() {
    return {"\xEF\xBB\xBF", std::string("\x19\0\0\0", 4), std::string("\x18\x01\0\0", 4),
            "\xFF\xFF\xFF\xFF", "\t"};
}
