#include "display/editors/ranking_choice.h"

#include "display/editors/ranking_parameters_dialog.h"

namespace {

TRankingChoiceFactory& Factory() {
    static TRankingChoiceFactory factory;
    return factory;
}

// The mediator's view of the F5 window. The window is made when the mediator
// first gives it something (a table, the choices); until then it would answer
// what a new window answers, so a board that never opens F5 makes no form.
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

void SetRankingChoiceFactory(TRankingChoiceFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TRankingChoice> NewRankingChoice() {
    if (Factory()) return Factory()();
    return std::make_unique<TRankingDialogChoice>();
}
