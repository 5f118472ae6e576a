#include "display/editors/ranking_choice.h"

#include "display/editors/ranking_parameters_dialog.h"
#include "display/live/mediator.h"
#include "racedb/kv_message.h"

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
    }
    void SetCaption(const WideString& caption) override { Dialog().SetCaption(caption); }
    void Show() override { Dialog().ShowModal(); }

private:
    TDialogRankingParameters& Dialog() {
        if (!FDialog) FDialog = std::make_unique<TDialogRankingParameters>(nullptr);
        return *FDialog;
    }

    std::unique_ptr<TDialogRankingParameters> FDialog;
};

} // namespace

std::unique_ptr<TRankingChoice> NewRankingChoice() {
    return std::make_unique<TRankingDialogChoice>();
}

void ShowRankingParametersDialog(TMediator& mediator, TRankingChoice& choice) {
    if (!mediator.CanChooseClassification()) return;
    choice.SetCompetitorTable(mediator.GetBoard().Tables.CompetitorTable);
    choice.SetChoices(mediator.GetClassificationChoices());
    choice.SetCaption(GetCommonMessage(646, u"Classement") + u" (F5)");
    choice.Show();
    TClassificationChoice chosen;
    chosen.Code = choice.GetSelectedCode();
    chosen.FilterActive = choice.IsFilterActive();
    if (chosen.FilterActive) chosen.FilterText = choice.GetFilterText();
    mediator.ChooseClassification(chosen);
}
