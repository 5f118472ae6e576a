#pragma once
// TKVDialogPrompts: the library's dialogs behind the data layer's prompts:
// the message boxes, the choice box, the selection list and the competitor
// field choice, and the competitor filter dialog that the competitors
// tables' NewFilterDialog returns. The program installs them at start
// (TScopedPrompts); tests keep their scripted answers.
#include "racedb/kv_prompts.h"

class TKVDialogPrompts : public TKVPrompts {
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
    // A TKVDialogCompetitorsFilter.
    TKVModalDialog* NewCompetitorsFilterDialog(TKVCompetitorsFilter& filter,
                                               TKVDbCompetitors& table, bool showTitle) override;
    bool SelectCompetitorsField(const WideString& prompt, TKVDbCompetitors& table,
                                const TKVFieldChoiceOptions& options, int& field) override;
};
