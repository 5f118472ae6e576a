/*
 * Gives the free dialog functions and the competitors filter dialog a common object form, so that
 * code holding a TKVDialogPrompts can ask through it. Most methods pass their arguments straight
 * on; InputChoice also settles the preselection and protects the caller's value.
 */
#include "dialogs/kv_dialog_prompts.h"

#include <memory>

#include "dialogs/kv_dialog_competitors_filter.h"
#include "dialogs/kv_dialog_competitors_select_field.h"
#include "dialogs/kv_dialog_edit.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_select.h"

// The leading :: is needed: without it the name would find this method again and recurse without
// end.
bool TKVDialogPrompts::ShowQuestion(const WideString& text) { return ::ShowQuestion(text); }

bool TKVDialogPrompts::ShowQuestionAttention(const WideString& text) {
    return ::ShowQuestionAttention(text);
}

void TKVDialogPrompts::ShowInformation(const WideString& text) { ::ShowInformation(text); }

void TKVDialogPrompts::ShowWarning(const WideString& text) { ::ShowWarning(text); }

void TKVDialogPrompts::ShowError(const WideString& text) { ::ShowError(text); }

bool TKVDialogPrompts::InputChoice(const WideString& prompt, const std::map<int, WideString>& items,
                                   int& value) {
    std::map<int32_t, WideString> choices(items.begin(), items.end());
    // A value that is no key shows the first item, as the prompt promises.
    const int32_t preselected =
        items.count(value) != 0 || items.empty() ? value : items.begin()->first;
    // A copy takes the answer, so the caller's value stays unchanged when the prompt is refused.
    int32_t chosen = value;
    if (!::InputChoice(chosen, prompt, preselected, choices)) return false;
    value = chosen;
    return true;
}

int TKVDialogPrompts::SelectFromList(const WideString& caption, const TKVList2<WideString>& titles,
                                     const TKVList2<int>& dates, int preselected) {
    return ::SelectFromList(caption, titles, dates, preselected);
}

bool TKVDialogPrompts::EditCompetitorsFilter(TKVCompetitorsFilter& filter, TKVDbCompetitors& table,
                                             bool showTitle) {
    const std::unique_ptr<TKVModalDialog> dialog(
        NewCompetitorsFilterDialog(filter, table, showTitle));
    // The dialog is freed on return, whatever the result; only mrOk counts as accepted.
    return dialog->ShowModal() == mrOk;
}

TKVModalDialog* TKVDialogPrompts::NewCompetitorsFilterDialog(TKVCompetitorsFilter& filter,
                                                             TKVDbCompetitors& table,
                                                             bool showTitle) {
    // Made without an owner, so the caller must delete it, as EditCompetitorsFilter does through
    // its unique_ptr.
    return new TKVDialogCompetitorsFilter(nullptr, table, filter, showTitle);
}

bool TKVDialogPrompts::SelectCompetitorsField(const WideString& prompt, TKVDbCompetitors& table,
                                              const TKVFieldChoiceOptions& options, int& field) {
    return ::SelectCompetitorsField(prompt, table, options, field);
}
