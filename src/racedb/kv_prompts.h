#pragma once
// TKVPrompts: every question, choice and message box that the data layer and
// the layers above it put to the user, behind one interface, so that code
// below the dialog library can ask without knowing any window.
//
// Until the dialog library installs its dialogs, the headless default answers
// every prompt: it shows nothing, answers No or cancel, and traces the text.
// Tests install a scripted responder for the life of a guard.
#include <cstdint>
#include <map>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

template <typename T> class TKVList2;
class TKVCompetitorsFilter;
class TKVDbCompetitors;

enum class TKVPromptKind : uint8_t {
    Question,
    QuestionAttention,
    Information,
    Warning,
    Error,
    Choice,
    SelectFromList,
    CompetitorsFilter,
    CompetitorsField,
};

// What the list of a competitor field choice holds: the table's index field
// (the bib) and its "last name first name" pseudo-field when asked, only the
// fields of a kind other than text when asked, and the identifying fields
// other than the index field marked as recommended when asked.
struct TKVFieldChoiceOptions {
    bool WithIndexField = false;
    bool WithNameField = false;
    bool OnlyNonText = false;
    bool MarkRecommended = false;
};

// A dialog made for one caller, who shows it modally and then deletes it;
// ShowModal answers 1 (OK) or another result (cancelled).
class TKVModalDialog {
public:
    TKVModalDialog() = default;
    TKVModalDialog(const TKVModalDialog&) = delete;
    TKVModalDialog& operator=(const TKVModalDialog&) = delete;
    virtual ~TKVModalDialog() = default;
    virtual int ShowModal() = 0;
};

class TKVPrompts {
public:
    TKVPrompts() = default;
    TKVPrompts(const TKVPrompts&) = delete;
    TKVPrompts& operator=(const TKVPrompts&) = delete;
    virtual ~TKVPrompts() = default;

    // Yes and No; true for Yes. The attention form has the focus on No.
    virtual bool ShowQuestion(const WideString& text) = 0;
    virtual bool ShowQuestionAttention(const WideString& text) = 0;
    // One OK button.
    virtual void ShowInformation(const WideString& text) = 0;
    virtual void ShowWarning(const WideString& text) = 0;
    virtual void ShowError(const WideString& text) = 0;
    // One of the items; true and its key in value on OK, value unchanged on
    // cancel. A value that is not a key shows the first item.
    virtual bool InputChoice(const WideString& prompt, const std::map<int, WideString>& items,
                             int& value) = 0;
    // One entry of a list of titles with an optional date (day number) each;
    // the entry's 1-based position, 0 when cancelled.
    virtual int SelectFromList(const WideString& caption, const TKVList2<WideString>& titles,
                               const TKVList2<int>& dates, int preselected) = 0;
    // Edits the filter of the table in place; true on OK. The title field is
    // shown when asked.
    virtual bool EditCompetitorsFilter(TKVCompetitorsFilter& filter, TKVDbCompetitors& table,
                                       bool showTitle) = 0;
    // The dialog that edits the filter in place, owned by the caller. Here
    // one that, when shown, asks these prompts' EditCompetitorsFilter; the
    // dialog library makes its filter dialog.
    virtual TKVModalDialog* NewCompetitorsFilterDialog(TKVCompetitorsFilter& filter,
                                                       TKVDbCompetitors& table, bool showTitle);
    // One field of the table, after a first entry "none" (0); field comes in
    // as the one preselected. True and the field on OK, field unchanged on
    // cancel.
    virtual bool SelectCompetitorsField(const WideString& prompt, TKVDbCompetitors& table,
                                        const TKVFieldChoiceOptions& options, int& field) = 0;
};

// The prompts installed now; the headless default when none is.
TKVPrompts& GetPrompts();
// Installs prompts (nullptr restores the headless default); returns the
// previous ones, nullptr for the default.
TKVPrompts* SetPrompts(TKVPrompts* prompts);

// Installs prompts for the life of the guard.
using TScopedPrompts = rtl::TScopedHandler<TKVPrompts*, &SetPrompts>;

// The prompts that ask nothing: No, cancel, and a trace of each text as
// "TKVPrompts <level> (<operation>) : <text>".
class TKVHeadlessPrompts : public TKVPrompts {
public:
    bool ShowQuestion(const WideString& text) override;
    bool ShowQuestionAttention(const WideString& text) override;
    void ShowInformation(const WideString& text) override;
    void ShowWarning(const WideString& text) override;
    void ShowError(const WideString& text) override;
    bool InputChoice(const WideString& prompt, const std::map<int, WideString>& items,
                     int& value) override;
    int SelectFromList(const WideString& caption, const TKVList2<WideString>& titles,
                       const TKVList2<int>& dates, int preselected) override;
    bool EditCompetitorsFilter(TKVCompetitorsFilter& filter, TKVDbCompetitors& table,
                               bool showTitle) override;
    bool SelectCompetitorsField(const WideString& prompt, TKVDbCompetitors& table,
                                const TKVFieldChoiceOptions& options, int& field) override;
};
