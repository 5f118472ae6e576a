/*
 * Feeds small C++ sources to the text scanner and compares the texts and problems it finds with
 * exact lists. The forms tell the scanner which calls or brace lists carry a text and in which
 * sources, and the section sources tell it where a dialog names its section. The Scan helper runs
 * one scanner over a set of sources and flattens the result into strings, uses first and problems
 * after. The last test drives the scanner directly, because it also needs the check for helpers
 * that read nothing.
 */
#include "lang/text_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lang::kDialogSection;
using lang::TTextForm;
using lang::TTextScanner;
using lang::TTextSectionSource;

// A store of two functions and three helpers, as a program might have them.
constexpr TTextForm kForms[] = {
    {"GetCommonMessage", "*", "src/store.cpp", 2, 2, "Common", -1, 0, true, 1, true},
    {"GetMessageText", "*", "src/store.cpp", 3, 3, nullptr, 0, 1, false, 2, true},
    {"Caption", "src/a/*.cpp", "src/a/captions.cpp", 2, 3, "CommonSki", -1, 0, false, 1, false},
    {"{", "src/a/labels.cpp", "src/a/labels.cpp", 3, 3, "Common", -1, 1, true, 2, false},
    {"AddLabel", "src/d/*_dialog.cpp", "src/d/base_dialog.cpp", 3, 3, kDialogSection, -1, 1, false,
     2, false},
};
// A dialog's section is taken from its base constructor call: TBaseDialog(owner, "TShapeDialog")
// has 2 arguments, and the one at index 1, counted from 0, is the section.
constexpr TTextSectionSource kSections[] = {{"TBaseDialog", "src/d/*_dialog.cpp", 2, 1}};

// One source's texts as "section name French", then its problems.
std::vector<std::string> Scan(const std::vector<std::pair<std::string, std::string>>& sources) {
    // The sources are added before the single Scan, since the texts of a base dialog depend on
    // which other sources name a section.
    TTextScanner scanner(kForms, kSections);
    for (const auto& [path, text] : sources)
        scanner.AddSource(path, text);
    const lang::TTextScan scan = scanner.Scan();
    std::vector<std::string> found;
    for (const lang::TTextUse& use : scan.Uses)
        found.push_back(use.Section + " " + use.Name + " " + use.French);
    // Keeps a problem up to its second colon, so "src/x.cpp:1: ..." becomes "problem src/x.cpp:1"
    // and the tests do not depend on the wording. Without a second colon the whole string is kept.
    for (const std::string& problem : scan.Problems)
        found.push_back("problem " + problem.substr(0, problem.find(':', problem.find(':') + 1)));
    return found;
}

using TFound = std::vector<std::string>;

TEST(TextScanner, ReadsTheTextsOfEveryForm) {
    // Each case is one source whose path matters as much as its text, as it decides which forms
    // apply. Numbers are filled to three digits, so 7 becomes "007" while 1234 stays. In the table
    // of labels, {95, 677, u"En course"} has three items with the number at index 1, while {1, x,
    // 3} has three items but no text and must give nothing. A computed argument is a problem
    // except in the source where a helper passes on what its own callers gave it.
    const struct {
        const char* Name;
        const char* Path;
        const char* Source;
        TFound Expected;
    } cases[] = {
        {"numbered, three digits at least",
         "src/x.cpp",
         "a = GetCommonMessage(7, u\"sept\") + GetCommonMessage(1234, u\"beaucoup\");",
         {"Common 007 sept", "Common 1234 beaucoup"}},
        {"by section and name",
         "src/x.cpp",
         "return GetMessageText(\"CommonSki\", \"Gate\", u\"Porte\");",
         {"CommonSki Gate Porte"}},
        {"literals split over lines, escapes, UTF-8",
         "src/x.cpp",
         "f(GetCommonMessage(\n  802, u\"Les paramètres \"\n   u\"ont changé\\t\\u00e9\\x41\"));",
         {"Common 802 Les paramètres ont changé\téA"}},
        {"a k-constant of the source",
         "src/x.cpp",
         "constexpr char16_t kQuestion[] = u\"Créer ?\";\nconstexpr int kNumber = 64;\n"
         "g(GetMessageText(\"Main\", \"Ask\", kQuestion), GetCommonMessage(kNumber, u\"Q\"));",
         {"Main Ask Créer ?", "Common 064 Q"}},
        {"comments, preprocessor lines, characters and raw strings",
         "src/x.cpp",
         "#define X GetCommonMessage(9, u\"no\")\n// GetCommonMessage(10, u\"no\")\n"
         "/* GetCommonMessage(11, u\"no\") */ char c = ')'; auto r = R\"(GetCommonMessage(12, "
         "u\"no\"))\";\nGetCommonMessage(13, u\"yes\");",
         {"Common 013 yes"}},
        {"declarations and definitions are no calls",
         "src/x.h",
         "WideString GetCommonMessage(int32_t number, const WideString& text);\n"
         "WideString TStore::GetMessageText(const AnsiString& s, const AnsiString& n, "
         "const WideString& d) const;",
         {}},
        {"a helper, in every source of its glob",
         "src/a/one.cpp",
         "x = Caption(\"AlpinDis1\", u\"Descente\", u\" - USSA\");",
         {"CommonSki AlpinDis1 Descente"}},
        {"a helper's name elsewhere is no text",
         "src/b/one.cpp",
         "x = Caption(\"A\", u\"B\");",
         {}},
        {"brace lists of a table, but not blocks",
         "src/a/labels.cpp",
         "constexpr T k[] = {{95, 677, u\"En course\"}, {97, 609, u\"Départ\"}};\n"
         "void f() { g(1, 2, 3); }\nint h() { return {1, x, 3}; }",
         {"Common 677 En course", "Common 609 Départ"}},
        {"a computed store call outside any home",
         "src/x.cpp",
         "return GetCommonMessage(label.Message, label.Default);",
         {"problem src/x.cpp:1"}},
        {"a computed store call in a helper's home",
         "src/a/captions.cpp",
         "return GetMessageText(\"CommonSki\", caption.Name, caption.Text);",
         {}},
        {"a computed helper call outside its home",
         "src/a/two.cpp",
         "return Caption(name, u\"x\");",
         {"problem src/a/two.cpp:1"}},
        {"a quote in a name",
         "src/x.cpp",
         "GetMessageText(\"Co'mmon\", \"1\", u\"x\");",
         {"problem src/x.cpp:1"}},
    };
    // Every case gets a scanner of its own, so a constant or section of one case cannot help
    // another.
    for (const auto& c : cases)
        EXPECT_EQ(Scan({{c.Path, c.Source}}), c.Expected) << c.Name;
}

TEST(TextScanner, ADialogsTextsTakeItsSectionAndTheBaseTextsGoToEveryDialog) {
    // The base source names no section for LabelX, which is therefore repeated for both sections
    // found: TTextDialog receives it though it adds no label itself. lost_dialog.cpp matches the
    // glob but calls no base constructor, so its label has no section and becomes a problem. The
    // computed call inside AddLabel is in the helper's home and is not reported.
    const TFound found = Scan({
        {"src/d/base_dialog.cpp",
         "TBaseDialog::TBaseDialog(TComponent* owner, AnsiString section) {\n"
         "  AddLabel(this, \"LabelX\", u\"X :\");\n}\n"
         "TLabel* TBaseDialog::AddLabel(TControl* parent, const AnsiString& name, const "
         "WideString& caption) {\n  label->SetCaption(GetMessageText(FSection, name, "
         "caption));\n}"},
        {"src/d/shape_dialog.cpp", ": TBaseDialog(owner, \"TShapeDialog\") {\n  AddLabel(this, "
                                   "\"LabelShape\", u\"Forme :\");"},
        {"src/d/text_dialog.cpp", ": TBaseDialog(owner, \"TTextDialog\") {}"},
        {"src/d/lost_dialog.cpp", "AddLabel(this, \"LabelLost\", u\"Perdu\");"},
    });
    EXPECT_EQ(found,
              (TFound{"TShapeDialog LabelX X :", "TTextDialog LabelX X :",
                      "TShapeDialog LabelShape Forme :", "problem src/d/lost_dialog.cpp:1"}));
}

// A table that took another shape, or a helper whose sources moved, would
// carry its texts past the scanner: a helper that reads none is reported.
TEST(TextScanner, AHelperThatReadsNoTextIsReported) {
    TTextScanner scanner(kForms, kSections);
    // This row has four items where the form for "{" asks for three, so it is passed over without
    // a problem of its own. Only the later check reveals that the form found nothing.
    scanner.AddSource("src/a/labels.cpp", "constexpr T k[] = {{95, 677, u\"En course\", true}};");
    scanner.AddSource("src/a/one.cpp", "x = Caption(\"AlpinDis1\", u\"Descente\");");
    scanner.AddSource("src/x.cpp", "GetCommonMessage(1, u\"Ok\");");
    lang::TTextScan scan = scanner.Scan();
    lang::ReportHelpersWithoutTexts(kForms, scan);
    // Caption read a text and is not reported. AddLabel is, as no added source matches its glob.
    // GetMessageText reads nothing here either but stays unreported: its row, like that of
    // GetCommonMessage, ends in true, and those of the helpers in false.
    ASSERT_EQ(scan.Problems.size(), 2u);
    EXPECT_EQ(scan.Problems[0].substr(0, scan.Problems[0].find(" there")),
              "src/a/labels.cpp: { reads no text");
    EXPECT_EQ(scan.Problems[1].substr(0, scan.Problems[1].find(" there")),
              "src/d/*_dialog.cpp: AddLabel reads no text");
}

} // namespace
