#include "display/editors/ranking_choice.h"

#include "controls/kv_combo_box.h"
#include "controls/kv_std_controls.h"
#include "display/editors/ranking_parameters_dialog.h"
#include "display/live/mediator.h"
#include "racedb/translation_store.h"

namespace {

// The F5 window behind the interface. The window is made when it is first
// given something (a table, the choices); until then it answers what a new
// window answers, so a board that never opens F5 makes no form.
class TRankingDialogChoice : public TRankingChoice {
public:
    int GetSelectedCode() const override { return FDialog ? FDialog->GetClassification() : 0; }
    bool IsFilterActive() const override { return FDialog && FDialog->IsFilterActive(); }
    WideString GetFilterText() const override {
        return FDialog ? FDialog->GetFilterText() : WideString();
    }
    void SetCompetitorTable(TKVDbCompetitors* table) override {
        Dialog().SetCompetitorTable(table);
    }
    void SetChoices(const std::map<int, WideString>& choices) override {
        Dialog().SetClassificationChoices(choices);
        Changed(); // the code falls back to 0 when it is no longer offered
    }
    void SetCaption(const WideString& caption) override { Dialog().SetCaption(caption); }
    void Show() override { Dialog().ShowModal(); }

private:
    TDialogRankingParameters& Dialog() {
        if (!FDialog) {
            FDialog = std::make_unique<TDialogRankingParameters>(nullptr);
            // The operator's changes: after the window's own handling (the
            // filter box follows the code, the filter editor has closed).
            TKVComboBox& codes = *FDialog->CBClassification;
            codes.OnSelect = [this, select = codes.OnSelect](TObject* sender) {
                if (select) select(sender);
                Changed();
            };
            TKVCheckBox& filter = *FDialog->CBClassificationFilter;
            filter.OnClick = [this, click = filter.OnClick](TObject* sender) {
                if (click) click(sender);
                Changed();
            };
        }
        return *FDialog;
    }

    std::unique_ptr<TDialogRankingParameters> FDialog;
};

} // namespace

std::unique_ptr<TRankingChoice> NewRankingChoice() {
    return std::make_unique<TRankingDialogChoice>();
}

namespace {

TClassificationChoice ChoiceOf(const TRankingChoice& choice) {
    TClassificationChoice chosen;
    chosen.Code = choice.GetSelectedCode();
    chosen.FilterActive = choice.IsFilterActive();
    if (chosen.FilterActive) chosen.FilterText = choice.GetFilterText();
    return chosen;
}

// Hands each change of the window to the mediator while it lives.
class TChoiceFollower {
public:
    TChoiceFollower(TMediator& mediator, TRankingChoice& choice) : FChoice(choice) {
        choice.OnChange = [&mediator, &choice] {
            mediator.SetChosenClassification(ChoiceOf(choice));
        };
    }
    TChoiceFollower(const TChoiceFollower&) = delete;
    TChoiceFollower& operator=(const TChoiceFollower&) = delete;
    ~TChoiceFollower() { FChoice.OnChange = nullptr; }

private:
    TRankingChoice& FChoice;
};

} // namespace

void ShowRankingParametersDialog(TMediator& mediator, TRankingChoice& choice) {
    if (!mediator.CanChooseClassification()) return;
    {
        // The board goes on behind the window: a rebuild there shows what the
        // window has selected so far.
        const TChoiceFollower follower(mediator, choice);
        choice.SetCompetitorTable(mediator.GetBoard().Tables.CompetitorTable);
        choice.SetChoices(mediator.GetClassificationChoices());
        choice.SetCaption(GetCommonMessage(646, u"Classement") + u" (F5)");
        choice.Show();
    }
    mediator.ChooseClassification(ChoiceOf(choice));
}
