#pragma once
// How the program's sources ask the translation store for a text: the
// store's own functions, and the helpers and tables that carry a section,
// a name (or message number) and the French text to a store call written
// once. The scanner reads every text through these forms; a store call whose
// arguments are computed is accepted only in the home of a helper, whose own
// calls then carry the texts.
//
// Adding a helper: one line in kTextForms (text_forms.cpp) naming the
// function, the sources where its calls are read, its home, its arity and
// which argument holds what.
#include <span>

namespace lang {

// The section of a dialog whose texts take the name of its class: given by
// the argument of a call in the same source (TTextSectionSource); a text of
// the base dialog is asked under the section of every derived one.
inline constexpr const char* kDialogSection = "";

struct TTextForm {
    const char* Callee; // the function called, or "{" for the brace lists of a table
    const char* Files;  // the sources where it is read: a glob of the path from the project root
    const char*
        Home;     // the source of the helper (or of the store), whose computed calls are its own
    int MinArity; // arguments (or values of a brace list)
    int MaxArity;
    const char* Section; // a fixed section, kDialogSection, or null: the argument SectionArg
    int SectionArg;
    int NameArg;   // the argument holding the name, or the message number when Numbered
    bool Numbered; // the name is the number in three digits (section "Common")
    int FrenchArg; // the argument holding the French text
    bool Store;    // one of the store's own functions
};

// A call giving the section of the dialog whose texts its source asks.
struct TTextSectionSource {
    const char* Callee;
    const char* Files;
    int Arity;
    int Arg;
};

std::span<const TTextForm> TextForms();
std::span<const TTextSectionSource> TextSectionSources();

} // namespace lang
