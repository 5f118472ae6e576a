/*
 * Reads RTF bytes into a TRichDocument and writes such documents back as RTF; plain text passes
 * through the same document form. TRtfReader walks the bytes once with a stack of group states,
 * copied at an opening brace and dropped at the closing one. Text bytes gather in FPending and
 * take their format only when Flush runs, so a step that changes the state has to flush first.
 * TBuiltCounts is charged along the way and stops the work with ERichTextTooLarge once a bound is
 * passed. Writing takes two passes: TablesOf numbers the fonts and colours, then the runs refer to
 * those numbers.
 */
#include "unicode/controls/uc_rich_text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/plain_numbers.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_text_utils.h"

namespace {

// Groups whose content is no text of the document.
constexpr std::string_view kSkippedGroups[] = {
    "stylesheet",       "info",    "pict",      "header",       "footer",
    "headerl",          "headerr", "headerf",   "footerl",      "footerr",
    "footerf",          "object",  "themedata", "listtable",    "rsidtbl",
    "generator",        "pntext",  "xmlnstbl",  "latentstyles", "datastore",
    "filetbl",          "revtbl",  "footnote",  "annotation",   "fldinst",
    "listoverridetable"};

bool IsSkippedGroup(std::string_view word) {
    return std::find(std::begin(kSkippedGroups), std::end(kSkippedGroups), word) !=
           std::end(kSkippedGroups);
}

// The control words that stand for one character.
struct TSymbolWord {
    std::string_view Word;
    char16_t Unit;
};
constexpr TSymbolWord kSymbolWords[] = {
    {"tab", u'\t'},           {"lquote", u'\u2018'},    {"rquote", u'\u2019'},
    {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emdash", u'\u2014'},
    {"endash", u'\u2013'},    {"bullet", u'\u2022'},    {"emspace", u'\u2003'},
    {"enspace", u'\u2002'},   {"qmspace", u'\u2005'},   {"zwj", u'\u200D'},
    {"zwnj", u'\u200C'},
};

// Words that end a paragraph.
constexpr std::string_view kBreakWords[] = {"par", "line", "row", "page", "sect", "nestrow"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The stack holds the base state and up to 1000 open groups; deeper ones are only counted, in
// FOverflow.
constexpr size_t kMaxDepth = 1000;

// Refuses the document for the bound it passed, named in the message.
[[noreturn]] void Refuse(size_t bound, const char16_t* what) {
    throw ERichTextTooLarge(u"Le texte enrichi dépasse la taille permise (" +
                            rtl::IntToWide(static_cast<int64_t>(bound)) + u" " + what + u")");
}

// What a reader has built so far, against its bounds.
class TBuiltCounts {
public:
    explicit TBuiltCounts(const TRichTextBounds& bounds) : FBounds(bounds) {}
    // A paragraph begun after the first.
    void Paragraph(size_t paragraphs) {
        // The count includes the paragraph about to be added, so a bound of N admits exactly N.
        if (paragraphs > FBounds.Paragraphs) Refuse(FBounds.Paragraphs, u"paragraphes");
        FParagraphCharacters = 0;
    }
    // Text appended, and whether it began a run (of that many in its paragraph).
    void Text(size_t units, bool newRun, size_t runsInParagraph) {
        FCharacters += units;
        FParagraphCharacters += units;
        if (FCharacters > FBounds.Characters) Refuse(FBounds.Characters, u"caractères");
        if (FParagraphCharacters > FBounds.CharactersInParagraph)
            Refuse(FBounds.CharactersInParagraph, u"caractères dans un paragraphe");
        // Text that joined the run before it adds characters but no run.
        if (!newRun) return;
        if (++FRuns > FBounds.Runs) Refuse(FBounds.Runs, u"segments de format");
        if (runsInParagraph > FBounds.RunsInParagraph)
            Refuse(FBounds.RunsInParagraph, u"segments de format dans un paragraphe");
    }
    // Bytes of text not decoded yet: a byte gives a UTF-16 unit at most.
    void Pending(size_t bytes) const {
        // Checked while the bytes are still gathering, so the buffer cannot outgrow the bound:
        // with 90 characters of 100 used, the 11th pending byte is refused.
        if (FCharacters + bytes > FBounds.Characters) Refuse(FBounds.Characters, u"caractères");
        if (FParagraphCharacters + bytes > FBounds.CharactersInParagraph)
            Refuse(FBounds.CharactersInParagraph, u"caractères dans un paragraphe");
    }
    void TableEntries(size_t entries) const {
        if (entries > FBounds.TableEntries)
            Refuse(FBounds.TableEntries, u"polices ou couleurs dans une table");
    }
    void NameLength(size_t units) const {
        if (units > FBounds.NameLength)
            Refuse(FBounds.NameLength, u"caractères dans un nom de police");
    }
    // Counts symbols and \'hh escapes as well as words, since ControlSymbol calls it before
    // telling them apart.
    void ControlWord() {
        if (++FControlWords > FBounds.ControlWords)
            Refuse(FBounds.ControlWords, u"mots de contrôle");
    }

private:
    // Kept by reference, so the bounds must outlive the counter.
    const TRichTextBounds& FBounds;
    size_t FCharacters = 0;
    size_t FParagraphCharacters = 0;
    size_t FRuns = 0;
    size_t FControlWords = 0;
};

// Appends text to the document's last paragraph, counted.
void AppendCounted(TRichDocument& document, TBuiltCounts& counts, const WideString& text,
                   const TRichCharFormat& format) {
    if (text.empty()) return;
    const std::vector<TRichRun>& runs = document.Paragraphs.back().Runs;
    // Append may extend the last run or begin another; comparing the run count before and after
    // tells which.
    const size_t before = runs.size();
    document.Append(text, format);
    counts.Text(text.size(), runs.size() > before, runs.size());
}

// Where a group's text goes. dSkip and dNumbering both drop it, but in dNumbering the word for a
// bullet is still looked for.
enum class TDestination { dText, dSkip, dFontTable, dColorTable, dNumbering };

struct TFontEntry {
    WideString Name;
    // 0: the document's code page.
    unsigned CodePage = 0;
};

struct TGroupState {
    TDestination Destination = TDestination::dText;
    TRichCharFormat Char;
    int Font = -1;
    int Color = 0;
    TRichParaFormat Para;
    int Fallback = 1;
};

// Word points into the reader's bytes and lives no longer than they do. HasNumber tells \b from
// \b0, which both leave Number at 0.
struct TControlWord {
    std::string_view Word;
    bool HasNumber = false;
    long Number = 0;
};

class TRtfReader {
public:
    TRtfReader(const AnsiString& rtf, const TRichTextBounds& bounds) : FRtf(rtf), FCounts(bounds) {}
    TRichDocument Read();

private:
    TGroupState& State() { return FStack.back(); }
    void OpenGroup();
    void CloseGroup();
    void ControlSymbol();
    TControlWord ReadControlWord();
    void ControlWord(const TControlWord& word);
    bool CharacterWord(const TControlWord& word);
    bool ParagraphWord(const TControlWord& word);
    void TableWord(const TControlWord& word);
    void Byte(char c);
    void Put(char16_t c);
    // The tab after a cell, before the row's next text.
    void EndCell();
    void Flush();
    // The font entry's name so far.
    WideString FontName();
    void Break();
    unsigned CodePage();
    TRichCharFormat Format();

    const AnsiString& FRtf;
    TBuiltCounts FCounts;
    size_t FAt = 0;
    TRichDocument FDocument;
    // Begins with one state for text outside any group; CloseGroup never pops it, so State() has
    // something to return even after surplus closing braces.
    std::vector<TGroupState> FStack{1};
    // Groups opened past kMaxDepth, sharing the deepest state.
    size_t FOverflow = 0;
    // True only directly after an opening brace, where a word or \* can name the group's
    // destination.
    bool FGroupStart = false;
    // Bytes of text not yet decoded, in the code page of FPendingPage.
    AnsiString FPending;
    unsigned FPendingPage = 0;
    // Fallback characters of the last \uN still to drop.
    int FToDrop = 0;
    // A cell ended: a tab goes before the row's next text.
    bool FCellEnded = false;
    unsigned FDocumentPage = CP_WINDOWS_1252;
    int FDefaultFont = -1;
    std::map<int, TFontEntry> FFonts;
    int FFontEntry = -1;
    // The entry's name: bytes not yet decoded after the units so far.
    AnsiString FFontName;
    WideString FFontWide;
    std::vector<TColor> FColors;
    // -1 marks a component not given since the last entry ended.
    int FRed = -1, FGreen = -1, FBlue = -1;
};

TRichDocument TRtfReader::Read() {
    while (FAt < FRtf.size()) {
        const char c = FRtf[FAt++];
        if (c == '{') {
            OpenGroup();
        } else if (c == '}') {
            CloseGroup();
        } else if (c == '\\') {
            ControlSymbol();
            // ControlSymbol has already cleared FGroupStart, so the update at the loop's end is
            // not needed.
            continue;
        } else if (c == '\t') {
            Put(u'\t');
        } else if (c != '\r' && c != '\n' && c != 0) {
            Byte(c);
        }
        // Raw line breaks, NULs and ordinary bytes end the group's start too, not only control
        // words.
        FGroupStart = c == '{';
    }
    Flush();
    // A group left open: its paragraph's format as the bytes end.
    if (FStack.size() > 1 && State().Destination == TDestination::dText)
        FDocument.Paragraphs.back().Format = State().Para;
    return FDocument;
}

void TRtfReader::OpenGroup() {
    Flush();
    FToDrop = 0;
    // A group too deep gets no state of its own: format changes inside it stay in force until the
    // deepest stacked group closes.
    if (FStack.size() > kMaxDepth) {
        ++FOverflow;
        return;
    }
    FStack.push_back(State());
}

void TRtfReader::CloseGroup() {
    // Must come before the pop, because Format() reads the state that is about to go.
    Flush();
    FToDrop = 0;
    // The uncounted depth closes first, which keeps later closing braces matched to the states on
    // the stack.
    if (FOverflow > 0) {
        --FOverflow;
        return;
    }
    if (FStack.size() <= 1) return;
    // The document's last paragraph takes the format it has as its group ends.
    if (FStack.size() == 2 && State().Destination == TDestination::dText)
        FDocument.Paragraphs.back().Format = State().Para;
    FStack.pop_back();
}

// The page of the current or default font when its entry has one, else the document's; a CodePage
// of 0 counts as none.
unsigned TRtfReader::CodePage() {
    const int font = State().Font >= 0 ? State().Font : FDefaultFont;
    const auto found = FFonts.find(font);
    return found != FFonts.end() && found->second.CodePage ? found->second.CodePage : FDocumentPage;
}

TRichCharFormat TRtfReader::Format() {
    TRichCharFormat format = State().Char;
    const int font = State().Font >= 0 ? State().Font : FDefaultFont;
    if (const auto found = FFonts.find(font); found != FFonts.end())
        format.Name = found->second.Name;
    const int color = State().Color;
    // Entry 0 and numbers past the table leave the run's colour at its default.
    if (color > 0 && color < static_cast<int>(FColors.size())) format.Color = FColors[color];
    return format;
}

void TRtfReader::Byte(char c) {
    const TDestination destination = State().Destination;
    if (destination == TDestination::dFontTable) {
        if (FToDrop > 0) {
            --FToDrop;
            return;
        }
        if (c != ';') {
            // Counts decoded units, undecoded bytes and the byte about to be added.
            FCounts.NameLength(FFontWide.size() + FFontName.size() + 1);
            FFontName += c;
            return;
        }
        // The semicolon ends the entry. FontName also empties the byte buffer, so only the wide
        // part is left to clear below.
        WideString name = FontName();
        while (!name.empty() && name.back() == u' ')
            name.pop_back();
        // A name that came before any \f has no entry to go to and is dropped.
        if (FFontEntry >= 0) FFonts[FFontEntry].Name = name;
        FFontWide.clear();
        return;
    }
    if (destination == TDestination::dColorTable) {
        // Only the semicolon matters here; the components come as control words. An entry without
        // components becomes clDefault, as the usual empty first one does, which makes \cf1 the
        // first real colour.
        if (c != ';') return;
        FCounts.TableEntries(FColors.size() + 1);
        // Red lies in the low byte: red 255 and green 128 with no blue give 255 + 128 * 256 =
        // 33023.
        FColors.push_back(FRed < 0 && FGreen < 0 && FBlue < 0
                              ? clDefault
                              : static_cast<TColor>(std::max(FRed, 0) | std::max(FGreen, 0) << 8 |
                                                    std::max(FBlue, 0) << 16));
        FRed = FGreen = FBlue = -1;
        return;
    }
    if (destination != TDestination::dText) return;
    if (FToDrop > 0) {
        --FToDrop;
        return;
    }
    // The owed tab has to enter the document before this byte's text.
    EndCell();
    const unsigned page = CodePage();
    // The buffer is decoded in one go, so its bytes must share a code page. They are gathered
    // rather than decoded singly because a character may take two bytes, each perhaps its own
    // \'hh.
    if (!FPending.empty() && page != FPendingPage) Flush();
    FPendingPage = page;
    FCounts.Pending(FPending.size() + 1);
    FPending += c;
}

// A name's bytes are in its font's character set, else the document's.
WideString TRtfReader::FontName() {
    const auto entry = FFonts.find(FFontEntry);
    const unsigned page =
        entry != FFonts.end() && entry->second.CodePage ? entry->second.CodePage : FDocumentPage;
    WideString bytes;
    if (!WindowsCodePageToWide(FFontName, page, bytes))
        WindowsCodePageToWide(FFontName, CP_WINDOWS_1252, bytes);
    FFontName.clear();
    FFontWide += bytes;
    return FFontWide;
}

void TRtfReader::Flush() {
    if (FPending.empty()) return;
    WideString text;
    // Bytes their own page cannot convert are read as Windows-1252 instead.
    if (!WindowsCodePageToWide(FPending, FPendingPage, text))
        WindowsCodePageToWide(FPending, CP_WINDOWS_1252, text);
    FPending.clear();
    AppendCounted(FDocument, FCounts, text, Format());
}

// Takes a character that is already UTF-16, so it bypasses the byte buffer. A character still owed
// as fallback is dropped here just as in Byte.
void TRtfReader::Put(char16_t c) {
    if (State().Destination == TDestination::dFontTable) {
        if (FToDrop > 0) {
            --FToDrop;
            return;
        }
        // Decodes the name's earlier bytes first, so the new unit lands after them. A ';' arriving
        // this way is part of the name and does not end the entry.
        FontName();
        FCounts.NameLength(FFontWide.size() + 1);
        FFontWide += c;
        return;
    }
    if (State().Destination != TDestination::dText) return;
    if (FToDrop > 0) {
        --FToDrop;
        return;
    }
    EndCell();
    // Earlier bytes go in first, or this character would overtake them.
    Flush();
    AppendCounted(FDocument, FCounts, WideString(1, c), Format());
}

// The tab is written only when more text follows: A\cell B\cell\row gives A, tab, B with no tab at
// the end, because Break clears the flag.
void TRtfReader::EndCell() {
    if (!std::exchange(FCellEnded, false)) return;
    Flush();
    AppendCounted(FDocument, FCounts, u"\t", Format());
}

void TRtfReader::Break() {
    Flush();
    FToDrop = 0;
    FCellEnded = false;
    if (State().Destination != TDestination::dText) return;
    FCounts.Paragraph(FDocument.Paragraphs.size() + 1);
    // The paragraph that ends takes the format in force at its break, since paragraph words may
    // stand anywhere before it. The new one starts with the same format and gets its final one
    // when it ends.
    FDocument.Paragraphs.back().Format = State().Para;
    FDocument.Paragraphs.push_back({{}, State().Para});
}

void TRtfReader::ControlSymbol() {
    const bool groupStart = std::exchange(FGroupStart, false);
    // A lone backslash at the end of the bytes means nothing.
    if (FAt >= FRtf.size()) return;
    const char c = FRtf[FAt];
    FCounts.ControlWord();
    if (std::isalpha(static_cast<unsigned char>(c))) {
        const TControlWord word = ReadControlWord();
        // The same word further inside a group does not make it skipped.
        if (groupStart && IsSkippedGroup(word.Word)) State().Destination = TDestination::dSkip;
        ControlWord(word);
        return;
    }
    ++FAt;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Put(static_cast<char16_t>(c));
        break;
    case '~':
        Put(u'\u00A0');
        break;
    case '_':
        Put(u'-');
        break;
    case '*':
        // An ignorable destination: skipped unless it is one read here.
        if (groupStart) {
            const size_t at = FAt;
            // \*\pn is let through so that the bullet can be read; the test for a following letter
            // keeps longer words such as \pntext out.
            if (FRtf.compare(at, 3, "\\pn") == 0 &&
                (at + 3 >= FRtf.size() || !std::isalpha(static_cast<unsigned char>(FRtf[at + 3]))))
                return;
            State().Destination = TDestination::dSkip;
        }
        return;
    case '\'':
        // \'e9 gives 14 * 16 + 9 = 233. Without two hex digits only the escape itself is passed
        // over, and what follows is read as usual.
        if (FAt + 1 < FRtf.size() && HexDigit(FRtf[FAt]) >= 0 && HexDigit(FRtf[FAt + 1]) >= 0) {
            Byte(static_cast<char>(HexDigit(FRtf[FAt]) * 16 + HexDigit(FRtf[FAt + 1])));
            FAt += 2;
        }
        break;
    case '\r':
    case '\n':
        // A backslash before a raw line break acts as \par. Of a CR LF the LF is then skipped by
        // Read, so it makes one break.
        Break();
        break;
    default:
        break;
    }
}

// Reads letters, an optional signed number and one closing space: "\fs24 x" gives fs and 24 and
// leaves FAt on the x. A further space would be text.
TControlWord TRtfReader::ReadControlWord() {
    TControlWord word;
    const size_t start = FAt;
    while (FAt < FRtf.size() && FAt - start < 32 &&
           std::isalpha(static_cast<unsigned char>(FRtf[FAt])))
        ++FAt;
    word.Word = std::string_view(FRtf.data() + start, FAt - start);
    bool negative = false;
    if (FAt < FRtf.size() && FRtf[FAt] == '-') negative = true, ++FAt;
    for (int digits = 0; FAt < FRtf.size() && std::isdigit(static_cast<unsigned char>(FRtf[FAt]));
         ++FAt)
        if (++digits <= 9)
            word.Number = word.Number * 10 + (FRtf[FAt] - '0'), word.HasNumber = true;
    if (negative) word.Number = -word.Number;
    if (FAt < FRtf.size() && FRtf[FAt] == ' ') ++FAt;
    return word;
}

void TRtfReader::ControlWord(const TControlWord& w) {
    const std::string_view word = w.Word;
    if (word == "bin") {
        Flush();
        // Raw data may contain braces and backslashes, so it is jumped over unread; the count is
        // held between 0 and the bytes that remain.
        FAt += std::min(static_cast<size_t>(std::max(w.Number, 0L)), FRtf.size() - FAt);
        return;
    }
    if (word == "u" && w.HasNumber) {
        // Units from 0x8000 up are usually written as negative numbers; the mask restores them:
        // -3913 gives 61623, which is U+F0B7.
        Put(static_cast<char16_t>(w.Number & 0xFFFF));
        // Set after Put, which would otherwise drop the character itself as fallback.
        FToDrop = State().Fallback;
        return;
    }
    for (const TSymbolWord& symbol : kSymbolWords)
        if (word == symbol.Word) return Put(symbol.Unit);
    if (std::find(std::begin(kBreakWords), std::end(kBreakWords), word) != std::end(kBreakWords))
        return Break();
    // The words below change state or tables, so the text gathered so far must be appended under
    // the old ones.
    Flush();
    TGroupState& state = State();
    if (word == "uc" && w.HasNumber) {
        state.Fallback = static_cast<int>(std::clamp(w.Number, 0L, 8L));
    } else if (word == "ansicpg" && w.HasNumber) {
        WideString probe;
        // Converting nothing tests whether the page is known; an unknown one leaves the previous
        // page in force.
        if (WindowsCodePageToWide("", static_cast<unsigned>(std::max(w.Number, 0L)), probe))
            FDocumentPage = static_cast<unsigned>(w.Number);
    } else if (word == "deff" && w.HasNumber) {
        FDefaultFont = static_cast<int>(w.Number);
    } else if (word == "fonttbl") {
        state.Destination = TDestination::dFontTable;
    } else if (word == "colortbl") {
        state.Destination = TDestination::dColorTable;
    } else if (word == "pn") {
        // Only from text, so a numbering group inside a skipped one stays skipped.
        if (state.Destination == TDestination::dText) state.Destination = TDestination::dNumbering;
    } else if (state.Destination == TDestination::dFontTable) {
        if (word == "f" && w.HasNumber) {
            // Checked on each \f, also one that repeats a number, as if it added an entry.
            FCounts.TableEntries(FFonts.size() + 1);
            FFontEntry = static_cast<int>(w.Number);
            FFontName.clear();
            FFontWide.clear();
        }
        // Character set 0 is passed over, so such a font keeps using the document's page.
        if (word == "fcharset" && w.HasNumber && FFontEntry >= 0 && w.Number != 0) {
            try {
                // A character set without a code page raises EOSError, and the entry keeps the
                // page it had.
                FFonts[FFontEntry].CodePage = CharSetToCodePage(static_cast<unsigned>(w.Number));
            } catch (const EOSError&) {}
        }
    } else if (state.Destination == TDestination::dColorTable) {
        // Held to one byte each, so the components cannot run into one another when packed.
        const int value = static_cast<int>(std::clamp(w.Number, 0L, 255L));
        if (word == "red") FRed = value;
        if (word == "green") FGreen = value;
        if (word == "blue") FBlue = value;
    } else if (state.Destination == TDestination::dNumbering) {
        // The bullet belongs to the paragraph around the numbering group.
        if (word == "pnlvlblt" && FStack.size() >= 2)
            FStack[FStack.size() - 2].Para.Numbering = TNumberingStyle::nsBullet;
    } else if (!CharacterWord(w) && !ParagraphWord(w)) {
        TableWord(w);
    }
}

// Returns false for a word it does not handle, which lets ControlWord offer it to ParagraphWord
// and then TableWord; a word none of them knows has no effect.
bool TRtfReader::CharacterWord(const TControlWord& w) {
    TGroupState& state = State();
    const std::string_view word = w.Word;
    // \b and \b1 switch on, \b0 switches off.
    const bool on = !w.HasNumber || w.Number != 0;
    if (word == "plain") {
        state.Char = {};
        state.Font = -1;
        state.Color = 0;
    } else if (word == "b") {
        state.Char.Bold = on;
    } else if (word == "i") {
        state.Char.Italic = on;
    } else if (word == "strike") {
        state.Char.StrikeOut = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
               word == "uldash" || word == "ulth" || word == "ulwave") {
        state.Char.Underline = on;
    } else if (word == "ulnone") {
        state.Char.Underline = false;
    } else if (word == "fs" && w.HasNumber) {
        // RTF gives half-points: \fs24 is 12 points, and \fs25 is rounded down to 12. The largest
        // result is 1638.
        state.Char.Size = static_cast<int>(std::clamp(w.Number, 0L, 3276L) / 2);
    } else if (word == "f" && w.HasNumber) {
        state.Font = static_cast<int>(w.Number);
    } else if (word == "cf" && w.HasNumber) {
        state.Color = static_cast<int>(std::max(w.Number, 0L));
    } else {
        return false;
    }
    return true;
}

bool TRtfReader::ParagraphWord(const TControlWord& w) {
    TRichParaFormat& para = State().Para;
    const std::string_view word = w.Word;
    // RTF measures in twentieths of a point: \li720 gives 36 and \fi-360 gives -18. The limits
    // come to 1584 points either way, and a missing number gives 0.
    auto points = [&w] { return static_cast<int>(std::clamp(w.Number, -31680L, 31680L) / 20); };
    if (word == "pard") {
        // Clears the bullet along with alignment and indents.
        para = {};
    } else if (word == "ql" || word == "qj") {
        // Justified text is kept as left-aligned.
        para.Alignment = TAlignment::taLeftJustify;
    } else if (word == "qc") {
        para.Alignment = TAlignment::taCenter;
    } else if (word == "qr") {
        para.Alignment = TAlignment::taRightJustify;
    } else if (word == "fi") {
        para.FirstIndent = points();
    } else if (word == "li") {
        para.LeftIndent = points();
    } else if (word == "ri") {
        para.RightIndent = points();
    } else {
        return false;
    }
    return true;
}

void TRtfReader::TableWord(const TControlWord& w) {
    if ((w.Word == "cell" || w.Word == "nestcell") && State().Destination == TDestination::dText)
        FCellEnded = true;
}

// --- Writing

// A font's name also keeps its ';' apart from the one that ends it.
void WriteText(AnsiString& rtf, const WideString& text, bool fontName = false) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (fontName && c == u';') {
            // 59 is the semicolon's code; written bare it would end the font table entry early.
            // The reader takes it through Put, which adds it to the name.
            rtf += "\\u59?";
        } else if (c == u'\\' || c == u'{' || c == u'}') {
            rtf += '\\';
            rtf += static_cast<char>(c);
        } else if (c == u'\t') {
            // The space ends the control word and is not read back as text.
            rtf += "\\tab ";
        } else if (c >= 0x20 && c < 0x7F) {
            rtf += static_cast<char>(c);
        } else {
            rtf += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
        }
    }
}

// The fonts and colours of the runs in the order of their first use, each
// with its number in its table (a colour's from 1: 0 is the default).
struct TTables {
    std::vector<WideString> Fonts;
    std::vector<TColor> Colors;
    std::map<WideString, int> FontNumbers;
    std::map<TColor, int> ColorNumbers;
    // Throws for a name the tables lack, so a run must be written with the tables of its own
    // document.
    int FontOf(const WideString& name) const { return FontNumbers.at(name); }
    int ColorOf(TColor color) const { return ColorNumbers.at(color); }
};

TTables TablesOf(const TRichDocument& document) {
    TTables tables;
    for (const TRichParagraph& paragraph : document.Paragraphs)
        for (const TRichRun& run : paragraph.Runs) {
            const TRichCharFormat& f = run.Format;
            // emplace succeeds only at the first sight of a name, and the size before the push is
            // the index it is about to get. Colours work the same way, one higher.
            if (!f.Name.empty() &&
                tables.FontNumbers.emplace(f.Name, static_cast<int>(tables.Fonts.size())).second)
                tables.Fonts.push_back(f.Name);
            if (f.Color != clDefault &&
                tables.ColorNumbers.emplace(f.Color, static_cast<int>(tables.Colors.size()) + 1)
                    .second)
                tables.Colors.push_back(f.Color);
        }
    return tables;
}

void WriteTables(AnsiString& rtf, const TTables& tables) {
    rtf += "{\\fonttbl";
    for (size_t i = 0; i < tables.Fonts.size(); ++i) {
        rtf += "{\\f" + std::to_string(i) + "\\fnil ";
        WriteText(rtf, tables.Fonts[i], true);
        rtf += ";}";
    }
    // The bare semicolon fills entry 0, the default colour, so the first stored colour is number 1
    // as in TablesOf.
    rtf += "}\r\n{\\colortbl ;";
    for (const TColor color : tables.Colors)
        rtf += "\\red" + std::to_string(color & 0xFF) + "\\green" +
               std::to_string((color >> 8) & 0xFF) + "\\blue" +
               std::to_string((color >> 16) & 0xFF) + ";";
    rtf += "}\r\n";
}

void WriteParagraphFormat(AnsiString& rtf, const TRichParaFormat& f) {
    // Resets what the paragraph before left in force, so only values that differ from the default
    // need writing.
    rtf += "\\pard";
    if (f.Alignment == TAlignment::taCenter) rtf += "\\qc";
    if (f.Alignment == TAlignment::taRightJustify) rtf += "\\qr";
    // Points back to twentieths, the inverse of the reader's division: 36 becomes 720.
    if (f.FirstIndent) rtf += "\\fi" + std::to_string(f.FirstIndent * 20);
    if (f.LeftIndent) rtf += "\\li" + std::to_string(f.LeftIndent * 20);
    if (f.RightIndent) rtf += "\\ri" + std::to_string(f.RightIndent * 20);
    if (f.Numbering == TNumberingStyle::nsBullet)
        rtf += "{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\'B7}}";
}

void WriteRun(AnsiString& rtf, const TRichRun& run, const TTables& tables) {
    const TRichCharFormat& f = run.Format;
    // The run's own group ends its format, so no words are needed to switch bold or colour off
    // again.
    rtf += '{';
    const size_t words = rtf.size();
    if (!f.Name.empty()) rtf += "\\f" + std::to_string(tables.FontOf(f.Name));
    if (f.Size > 0) rtf += "\\fs" + std::to_string(f.Size * 2);
    if (f.Bold) rtf += "\\b";
    if (f.Italic) rtf += "\\i";
    if (f.Underline) rtf += "\\ul";
    if (f.StrikeOut) rtf += "\\strike";
    if (f.Color != clDefault) rtf += "\\cf" + std::to_string(tables.ColorOf(f.Color));
    // The space only closes a control word; after a bare brace it would be read as part of the
    // text.
    if (rtf.size() > words) rtf += ' ';
    WriteText(rtf, run.Text);
    rtf += '}';
}

// The text's paragraphs, each one run; counted against the bounds when
// given (a text of the program's own is not).
TRichDocument PlainDocument(const WideString& text, const TRichTextBounds* bounds) {
    TRichDocument document;
    // A named object, because the counter keeps a reference to its bounds.
    const TRichTextBounds none{SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX,
                               SIZE_MAX, SIZE_MAX, SIZE_MAX, SIZE_MAX};
    TBuiltCounts counts(bounds ? *bounds : none);
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // One step past the end acts as a line break, which closes the last paragraph. "a"
        // followed by a line feed thus gives two paragraphs, the second empty.
        const char16_t c = i < text.size() ? text[i] : u'\n';
        if (c != u'\r' && c != u'\n') continue;
        AppendCounted(document, counts, text.substr(start, i - start), {});
        if (i == text.size()) break;
        // CR LF counts as one break, a lone CR or LF as one too.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        counts.Paragraph(document.Paragraphs.size() + 1);
        document.Paragraphs.emplace_back();
        start = i + 1;
    }
    return document;
}

} // namespace

// Six bytes are enough to tell rich text from plain. The size test for plain text allows two bytes
// per paragraph on top of the characters, the room a CR LF takes.
TRichDocument RichTextToDocument(const AnsiString& rtf, const TRichTextBounds& bounds) {
    if (IsRTF(FromDefaultCodePage(rtf.substr(0, 6)))) return TRtfReader(rtf, bounds).Read();
    // A byte gives a UTF-16 unit at most: no more is converted than may be kept.
    if (rtf.size() > bounds.Characters + bounds.Paragraphs * 2)
        Refuse(bounds.Characters, u"caractères");
    return PlainDocument(FromDefaultCodePage(rtf), &bounds);
}

WideString RichTextToText(const AnsiString& rtf, const TRichTextBounds& bounds) {
    if (IsRTF(FromDefaultCodePage(rtf.substr(0, 6))))
        return TRtfReader(rtf, bounds).Read().PlainText();
    if (rtf.size() > bounds.Characters + bounds.Paragraphs * 2)
        Refuse(bounds.Characters, u"caractères");
    // Plain text comes back with its line breaks as they were; only its size is tested, not its
    // paragraphs.
    return FromDefaultCodePage(rtf);
}

TRichDocument TextToDocument(const WideString& text, const TRichTextBounds& bounds) {
    // Refused before anything is built when it cannot fit.
    if (text.size() > bounds.Characters + bounds.Paragraphs * 2)
        Refuse(bounds.Characters, u"caractères");
    return PlainDocument(text, &bounds);
}

AnsiString DocumentToRichText(const TRichDocument& document) {
    const TTables tables = TablesOf(document);
    AnsiString rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1";
    WriteTables(rtf, tables);
    for (size_t i = 0; i < document.Paragraphs.size(); ++i) {
        const TRichParagraph& paragraph = document.Paragraphs[i];
        // Written between paragraphs, not after the last, which would read back as an extra empty
        // one; the last paragraph gets its format when the outer group closes.
        if (i > 0) rtf += "\\par\r\n";
        WriteParagraphFormat(rtf, paragraph.Format);
        for (const TRichRun& run : paragraph.Runs)
            WriteRun(rtf, run, tables);
    }
    return rtf + "}\r\n";
}

AnsiString TextToRichText(const WideString& text) {
    // Without bounds, so a long text is not refused here.
    return DocumentToRichText(PlainDocument(text, nullptr));
}
