/*
 * Finds the texts a program asks for by matching the tokens of its C++ sources against a table of
 * forms, without parsing the language. ScanProgramSources feeds the files to a TTextScanner, whose
 * Scan first learns the section of each dialog and then runs a TSourceScan over each source.
 * Arguments are resolved only when they are one literal or one constant of the same source; a call
 * that cannot be resolved becomes a problem unless it stands in a helper's home. Uses and problems
 * gather in one TTextScan, in the order the sources were added.
 */
#include "lang/text_scanner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "platform/rtl/utf.h"
#include "platform/rtl/wildcard.h"

namespace lang {

namespace {

using TTokens = std::vector<TCppToken>;
using TKind = TCppToken::TKind;

// Tokens [Begin, End) of one argument.
struct TRange {
    // Positions in the token vector of the source; Begin equals End for an empty argument.
    size_t Begin;
    size_t End;
};

// The value of an argument as far as the source spells it out; None stands for anything else, such
// as an expression or a variable.
struct TValue {
    enum class TType : uint8_t { None, String, Number };
    TType Type = TType::None;
    std::string Text;
    int Number = 0;
};

using TConstants = std::map<std::string, TValue>;

// Hands each unit back unchanged, so no case folding is added when a path is matched with a glob.
char16_t SameUnit(char16_t unit) { return unit; }

bool Matches(const char* glob, const std::string& path) {
    return rtl::MatchesWildcard(rtl::Utf8ToUtf16(glob), rtl::Utf8ToUtf16(path), SameUnit);
}

bool IsOpening(const TCppToken& token) {
    return token.IsPunct("(") || token.IsPunct("[") || token.IsPunct("{");
}

bool IsClosing(const TCppToken& token) {
    return token.IsPunct(")") || token.IsPunct("]") || token.IsPunct("}");
}

// The arguments of the list opening at `open` ("(" or "{"); false when it
// is not closed, or when a brace list holds a statement.
bool SplitList(const TTokens& tokens, size_t open, std::vector<TRange>& items) {
    // Only a brace list can turn out to be a block of code, so only there does a semicolon end the
    // attempt.
    const bool braces = tokens[open].IsPunct("{");
    items.clear();
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = open + 1; i < tokens.size(); ++i) {
        const TCppToken& token = tokens[i];
        if (IsOpening(token)) {
            ++depth;
        } else if (IsClosing(token)) {
            // A closing token above depth 0 ends a nested list; at depth 0 it ends the list
            // itself. In "f(a, g(b, c))" the inner comma is at depth 1, so f has two arguments.
            if (depth-- > 0) continue;
            // An empty list "()" gives no items, but once a comma was seen the last item is added
            // even when empty: "{a, }" counts as two values.
            if (i > start || !items.empty()) items.push_back({start, i});
            return true;
        } else if (depth == 0 && token.IsPunct(",")) {
            items.push_back({start, i});
            start = i + 1;
        } else if (depth == 0 && braces && token.IsPunct(";")) {
            return false;
        }
    }
    return false;
}

bool IsConstantName(const std::string& name) {
    return name.size() > 1 && name[0] == 'k' && name[1] >= 'A' && name[1] <= 'Z';
}

// Accepts plain decimal digits only: a sign, a suffix, a hexadecimal prefix or a tenth digit
// leaves the value None. The limit of nine digits keeps std::stoi in range.
TValue Literal(const TCppToken& token) {
    TValue value;
    if (token.Kind == TKind::String) {
        value.Type = TValue::TType::String;
        value.Text = token.Text;
    } else if (token.Kind == TKind::Number && token.Text.size() <= 9 &&
               std::all_of(token.Text.begin(), token.Text.end(),
                           [](char c) { return c >= '0' && c <= '9'; })) {
        value.Type = TValue::TType::Number;
        value.Number = std::stoi(token.Text);
    }
    return value;
}

// The source's constants "kName = literal;" and "kName[] = literal;"; a name
// given two different values is left out.
TConstants CollectConstants(const TTokens& tokens) {
    TConstants constants;
    std::set<std::string> ambiguous;
    for (size_t i = 0; i + 3 < tokens.size(); ++i) {
        if (tokens[i].Kind != TKind::Name || !IsConstantName(tokens[i].Text)) continue;
        size_t at = i + 1;
        if (tokens[at].IsPunct("[") && tokens[at + 1].IsPunct("]")) at += 2;
        // The semicolon must follow the single token after "=", so "kWidth = 2 + 3;" is not taken
        // as 2. The size is tested again because the brackets may have moved the position by two.
        if (at + 2 >= tokens.size() || !tokens[at].IsPunct("=") || !tokens[at + 2].IsPunct(";"))
            continue;
        const TValue value = Literal(tokens[at + 1]);
        if (value.Type == TValue::TType::None) continue;
        const auto [found, added] = constants.emplace(tokens[i].Text, value);
        if (!added && (found->second.Text != value.Text || found->second.Number != value.Number))
            ambiguous.insert(tokens[i].Text);
    }
    // Erased only after the loop: a name erased at its second value would be added again by a
    // third occurrence and pass as unambiguous.
    for (const std::string& name : ambiguous)
        constants.erase(name);
    return constants;
}

TValue ValueOf(const TTokens& tokens, TRange range, const TConstants& constants) {
    // One token exactly: an empty argument or an expression such as "a + b" is not written out.
    if (range.End != range.Begin + 1) return {};
    const TCppToken& token = tokens[range.Begin];
    if (token.Kind != TKind::Name) return Literal(token);
    const auto found = constants.find(token.Text);
    return found == constants.end() ? TValue{} : found->second;
}

// Words that can stand directly before a call. Without them "return GetText(" would look like a
// type followed by the function it declares.
bool IsKeyword(const std::string& name) {
    static const std::set<std::string> kKeywords = {"return",    "case",     "throw", "else",  "do",
                                                    "co_return", "co_yield", "new",   "delete"};
    return kKeywords.count(name) != 0;
}

// A declaration or definition of the function rather than a call: a type
// (or "*", "&", ">" ending one) before its possibly qualified name.
bool IsDeclaration(const TTokens& tokens, size_t callee) {
    // Steps back over the qualifiers first: in "string lang::GetText(" the position moves from
    // GetText to lang, and the token looked at is "string". After "." or "=" the same name is a
    // call.
    size_t at = callee;
    while (at >= 2 && tokens[at - 1].IsPunct("::") && tokens[at - 2].Kind == TKind::Name)
        at -= 2;
    if (at == 0) return false;
    const TCppToken& before = tokens[at - 1];
    if (before.Kind == TKind::Name) return !IsKeyword(before.Text);
    return before.IsPunct("*") || before.IsPunct("&") || before.IsPunct(">");
}

// Pads to at least three digits and cuts nothing: 7 gives "007" and 1234 stays "1234". Literal
// allows nine digits at most, which fit the buffer.
std::string ThreeDigits(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d", number);
    return name;
}

// A section or name goes into the store's SQL as it stands and is one
// field of the tables.
bool IsPlainName(const std::string& name) {
    // The cast matters for UTF-8: where char is signed, bytes above 127 are negative and would
    // count as control characters.
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return c == '\'' || static_cast<unsigned char>(c) <= ' ';
    });
}

// True when the source is the home of one of the helpers.
bool IsHelperHome(std::span<const TTextForm> forms, const std::string& path) {
    // Forms of the store's own functions are left out, so the store's source does not become a
    // helper home through them.
    return std::any_of(forms.begin(), forms.end(),
                       [&](const TTextForm& form) { return !form.Store && path == form.Home; });
}

// Reads one source through the forms that apply to it. Path, tokens, sections and result are held
// by reference and must outlive the object; Scan uses it as a temporary within one statement.
class TSourceScan {
public:
    TSourceScan(const std::string& path, const TTokens& tokens, bool helperHome,
                const std::vector<std::string>& dialogSections, TTextScan& out)
        : FPath(path), FTokens(tokens), FHelperHome(helperHome), FDialogSections(dialogSections),
          FOut(out), FConstants(CollectConstants(tokens)) {}

    void Run(std::span<const TTextForm> forms) {
        std::vector<const TTextForm*> here;
        // The globs depend only on the path, so they are matched once here instead of at each
        // token.
        for (const TTextForm& form : forms)
            if (Matches(form.Files, FPath)) here.push_back(&form);
        for (size_t i = 0; i + 1 < FTokens.size(); ++i) {
            const bool call = FTokens[i].Kind == TKind::Name && FTokens[i + 1].IsPunct("(");
            const bool braces = FTokens[i].IsPunct("{");
            if (!call && !braces) continue;
            // The loop does not stop at a match, since two forms may read the same braces: a
            // caption row of field_profiles.cpp gives one text from values 1 and 3 and another
            // from 5 and 6. Nested calls and lists are met later as tokens of their own.
            for (const TTextForm* form : here) {
                if (call && FTokens[i].Text == form->Callee) Call(*form, i);
                if (braces && std::string_view(form->Callee) == "{") Braces(*form, i);
            }
        }
    }

private:
    // The order of the tests decides what is reported: declarations and calls with another number
    // of arguments are passed over as different functions, and only a fitting call that Read
    // cannot resolve may become a problem.
    void Call(const TTextForm& form, size_t callee) {
        if (IsDeclaration(FTokens, callee)) return;
        std::vector<TRange> args;
        if (!SplitList(FTokens, callee + 1, args) || !Fits(form, args)) return;
        if (Read(form, args, FTokens[callee].Line)) return;
        // In its own home a helper passes its parameters on, so computed arguments are expected
        // there; a store call is excused in the home of any helper.
        if (FPath == form.Home || (form.Store && FHelperHome)) return;
        Problem(FTokens[callee].Line,
                std::string(form.Callee) +
                    " asks the translation store with a section, name or French text that is not "
                    "written out: write them as literals (or a kName constant of this source), or "
                    "declare the helper that carries them in tools/lang/text_forms.cpp");
    }

    // Any brace of the source may arrive here, code blocks included, so a list that does not fit
    // or cannot be read is passed over without a problem. A form that matches nothing at all is
    // caught by ReportHelpersWithoutTexts.
    void Braces(const TTextForm& form, size_t open) {
        std::vector<TRange> values;
        if (SplitList(FTokens, open, values) && Fits(form, values))
            Read(form, values, FTokens[open].Line);
    }

    static bool Fits(const TTextForm& form, const std::vector<TRange>& args) {
        // Read indexes the arguments without a further test, so each argument position a form uses
        // must be below its MinArity.
        const int count = static_cast<int>(args.size());
        return count >= form.MinArity && count <= form.MaxArity;
    }

    // False when an argument it needs is not written out.
    bool Read(const TTextForm& form, const std::vector<TRange>& args, int line) {
        const TValue name = ValueOf(FTokens, args[static_cast<size_t>(form.NameArg)], FConstants);
        const TValue french =
            ValueOf(FTokens, args[static_cast<size_t>(form.FrenchArg)], FConstants);
        // The kind of the name has to agree with the form: a numbered one refuses a string, and a
        // named one refuses a number.
        const TValue::TType nameType =
            form.Numbered ? TValue::TType::Number : TValue::TType::String;
        if (name.Type != nameType || french.Type != TValue::TType::String) return false;
        std::vector<std::string> sections;
        // A null section means that an argument holds it. Otherwise the section is either fixed
        // or, when equal to kDialogSection, stands for the sections found for this source.
        if (!form.Section) {
            const TValue section =
                ValueOf(FTokens, args[static_cast<size_t>(form.SectionArg)], FConstants);
            if (section.Type != TValue::TType::String) return false;
            sections.push_back(section.Text);
        } else if (std::string_view(form.Section) == kDialogSection) {
            // A source with several sections yields one use per section for the same call, which
            // is how a text of the base dialog reaches each derived one.
            sections = FDialogSections;
            if (sections.empty()) Problem(line, "a dialog text outside any dialog's section");
        } else {
            sections.emplace_back(form.Section);
        }
        const std::string key = form.Numbered ? ThreeDigits(name.Number) : name.Text;
        for (const std::string& section : sections) {
            // One unfit section is reported and skipped while the others are still recorded.
            if (!IsPlainName(section) || !IsPlainName(key))
                Problem(line, "the section \"" + section + "\" or name \"" + key +
                                  "\" holds a blank, a control character or a quote");
            else
                FOut.Uses.push_back({section, key, french.Text, Where(line), &form});
        }
        // True as well when a problem was added above: the arguments were readable, and Call must
        // not report the same line a second time.
        return true;
    }

    std::string Where(int line) const { return FPath + ":" + std::to_string(line); }
    void Problem(int line, const std::string& what) {
        FOut.Problems.push_back(Where(line) + ": " + what);
    }

    const std::string& FPath;
    const TTokens& FTokens;
    bool FHelperHome; // the home of a helper, whose computed store calls carry its texts
    const std::vector<std::string>& FDialogSections;
    TTextScan& FOut;
    TConstants FConstants;
};

} // namespace

TTextScanner::TTextScanner(std::span<const TTextForm> forms,
                           std::span<const TTextSectionSource> sections)
    : FForms(forms), FSections(sections) {}

void TTextScanner::AddSource(std::string path, std::string_view text) {
    FSources.push_back({std::move(path), TokenizeCpp(text)});
}

// Works in three passes, because the base dialog needs the sections of sources that may come after
// it: gather the sections, hand them to the base, then read the texts.
TTextScan TTextScanner::Scan() const {
    // The section each source gives its dialog.
    std::map<std::string, std::vector<std::string>> sectionsOf;
    for (const TSource& source : FSources) {
        for (const TTextSectionSource& given : FSections) {
            if (!Matches(given.Files, source.Path)) continue;
            for (size_t i = 0; i + 1 < source.Tokens.size(); ++i) {
                std::vector<TRange> args;
                if (source.Tokens[i].Text != given.Callee || !source.Tokens[i + 1].IsPunct("(") ||
                    !SplitList(source.Tokens, i + 1, args) ||
                    static_cast<int>(args.size()) != given.Arity)
                    continue;
                // No constants are passed here, so the section has to be a literal in the call
                // itself; any other argument is left out.
                const TValue section =
                    ValueOf(source.Tokens, args[static_cast<size_t>(given.Arg)], {});
                if (section.Type == TValue::TType::String)
                    sectionsOf[source.Path].push_back(section.Text);
            }
        }
    }
    // The base dialog's texts are asked under the section of every dialog.
    for (const TTextForm& form : FForms) {
        if (!form.Section || std::string_view(form.Section) != kDialogSection) continue;
        // Indexing creates the entry when the home has none; references into a std::map stay valid
        // while other entries are added.
        std::vector<std::string>& base = sectionsOf[form.Home];
        // Several forms share one home. The first fills it and the others find it filled, so the
        // sections are not appended again.
        if (!base.empty()) continue;
        // Leaving out the home also keeps the vector from being inserted into itself.
        for (const auto& [path, sections] : sectionsOf)
            if (path != form.Home && Matches(form.Files, path))
                base.insert(base.end(), sections.begin(), sections.end());
    }
    TTextScan scan;
    for (const TSource& source : FSources) {
        // Indexing gives a source without a section an empty vector, which Read reports if that
        // source asks a dialog text.
        TSourceScan(source.Path, source.Tokens, IsHelperHome(FForms, source.Path),
                    sectionsOf[source.Path], scan)
            .Run(FForms);
    }
    return scan;
}

void ReportHelpersWithoutTexts(std::span<const TTextForm> forms, TTextScan& scan) {
    for (const TTextForm& form : forms) {
        // A use is traced to its form by address, not by content, so the forms given here must be
        // the very array the scanner read with.
        if (form.Store || std::any_of(scan.Uses.begin(), scan.Uses.end(),
                                      [&](const TTextUse& use) { return use.Form == &form; }))
            continue;
        scan.Problems.push_back(std::string(form.Files) + ": " + form.Callee +
                                " reads no text there: mend its line in tools/lang/text_forms.cpp "
                                "to the sources as they are, or remove it");
    }
}

TTextScan ScanProgramSources(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    // The iterator throws when root/src does not exist, so a wrong root does not pass for a
    // program without texts.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
        const std::filesystem::path& path = entry.path();
        if (entry.is_regular_file() && (path.extension() == ".cpp" || path.extension() == ".h"))
            files.push_back(path);
    }
    // Directory order is unspecified. Sorting makes the output repeatable and settles which use of
    // a key comes first, the one CollectTexts keeps.
    std::sort(files.begin(), files.end());
    TTextScanner scanner;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        // Paths are made relative to the root with forward slashes, the form in which the globs
        // and homes of the forms are written, on Windows too.
        scanner.AddSource(file.lexically_relative(root).generic_string(),
                          std::string(std::istreambuf_iterator<char>(in), {}));
    }
    TTextScan scan = scanner.Scan();
    ReportHelpersWithoutTexts(TextForms(), scan);
    return scan;
}

} // namespace lang
