/*
 * Hands callers the installed prompts, or a built-in set that writes each request to the trace and
 * declines it. The installed pointer is not owned: whoever sets it keeps the object alive until
 * another is set. A filter dialog made by the base class leads back to the prompts that made it,
 * so a set that overrides only EditCompetitorsFilter also serves callers who want a dialog object.
 */
#include "racedb/kv_prompts.h"

#include "foundation/tracer.h"

namespace {

TKVPrompts* gPrompts = nullptr;

void TracePrompt(TTraceLevel level, const WideString& operation, const WideString& text) {
    TraceText(MakeTraceText(u"TKVPrompts", level, operation, text));
}

} // namespace

TKVPrompts& GetPrompts() {
    // Built on the first call, so prompts can be asked for even while other globals are still
    // being constructed.
    static TKVHeadlessPrompts headless;
    return gPrompts ? *gPrompts : headless;
}

TKVPrompts* SetPrompts(TKVPrompts* prompts) {
    TKVPrompts* previous = gPrompts;
    gPrompts = prompts;
    return previous;
}

bool TKVHeadlessPrompts::ShowQuestion(const WideString& text) {
    TracePrompt(TTraceLevel::Information, u"ShowQuestion", text);
    return false;
}

bool TKVHeadlessPrompts::ShowQuestionAttention(const WideString& text) {
    TracePrompt(TTraceLevel::Information, u"ShowQuestionAttention", text);
    return false;
}

void TKVHeadlessPrompts::ShowInformation(const WideString& text) {
    TracePrompt(TTraceLevel::Information, u"ShowInformation", text);
}

void TKVHeadlessPrompts::ShowWarning(const WideString& text) {
    TracePrompt(TTraceLevel::Warning, u"ShowWarning", text);
}

void TKVHeadlessPrompts::ShowError(const WideString& text) {
    TracePrompt(TTraceLevel::Error, u"ShowError", text);
}

// The value parameter stays unnamed because a cancel must leave the caller's value as it was.
bool TKVHeadlessPrompts::InputChoice(const WideString& prompt, const std::map<int, WideString>&,
                                     int&) {
    TracePrompt(TTraceLevel::Information, u"InputChoice", prompt);
    return false;
}

int TKVHeadlessPrompts::SelectFromList(const WideString& caption, const TKVList2<WideString>&,
                                       const TKVList2<int>&, int) {
    TracePrompt(TTraceLevel::Information, u"SelectFromList", caption);
    return 0;
}

namespace {

// The filter edit of a set of prompts, shown as a dialog.
class TKVPromptedFilterDialog : public TKVModalDialog {
public:
    TKVPromptedFilterDialog(TKVPrompts& prompts, TKVCompetitorsFilter& filter,
                            TKVDbCompetitors& table, bool showTitle)
        : FPrompts(prompts), FFilter(filter), FTable(table), FShowTitle(showTitle) {}
    int ShowModal() override {
        // Only 1 means OK to the caller; 2 reads as cancelled.
        return FPrompts.EditCompetitorsFilter(FFilter, FTable, FShowTitle) ? 1 : 2;
    }

private:
    // References, not copies: the prompts, filter and table must outlive the dialog. Installing
    // other prompts before ShowModal does not redirect it.
    TKVPrompts& FPrompts;
    TKVCompetitorsFilter& FFilter;
    TKVDbCompetitors& FTable;
    bool FShowTitle;
};

} // namespace

TKVModalDialog* TKVPrompts::NewCompetitorsFilterDialog(TKVCompetitorsFilter& filter,
                                                       TKVDbCompetitors& table, bool showTitle) {
    return new TKVPromptedFilterDialog(*this, filter, table, showTitle);
}

bool TKVHeadlessPrompts::EditCompetitorsFilter(TKVCompetitorsFilter&, TKVDbCompetitors&, bool) {
    // No prompt text comes in here, so a fixed word is traced in its place.
    TracePrompt(TTraceLevel::Information, u"EditCompetitorsFilter", u"cancelled");
    return false;
}

bool TKVHeadlessPrompts::SelectCompetitorsField(const WideString& prompt, TKVDbCompetitors&,
                                                const TKVFieldChoiceOptions&, int&) {
    TracePrompt(TTraceLevel::Information, u"SelectCompetitorsField", prompt);
    return false;
}
