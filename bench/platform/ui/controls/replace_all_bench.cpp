// Replace all in a memo of 40,000 lines beside the same in one of 4,000: the
// time must grow with the text, not with the text times the matches. Each
// iteration sets the text (one match a line) and replaces every match
// through the replace action's dialog. Goal: ten times the text within
// thirty times the time (the view's tree of lines adds a logarithm and the
// caches their misses; a walk of the text per match would be a hundred).
#include <benchmark/benchmark.h>

#include "goals.h"
#include "peer.h"
#include "platform/ui/actions.h"
#include "platform/ui/controls/memo.h"
#include "platform/ui/controls/std_actions.h"
#include "platform/ui/form.h"

namespace {

// A form whose focused memo the replace action searches.
class TReplacedMemo {
public:
    explicit TReplacedMemo(int lines) : FForm(nullptr), FList(&FForm), FReplace(&FList) {
        for (int i = 0; i < lines; ++i)
            FText += u"Départ Zoë Müller\r\n";
        FMemo = new TMemo(&FForm);
        FMemo->SetParent(&FForm);
        FForm.SetActiveControl(FMemo);
        FReplace.Execute();
        TReplaceDialog& dialog = *FReplace.ReplaceDialog();
        dialog.FindText = u"zoë";
        dialog.ReplaceText = u"Léa";
    }
    void Replace() {
        FMemo->SetText(FText);
        TReplaceDialog& dialog = *FReplace.ReplaceDialog();
        dialog.Options = frDown | frReplaceAll;
        dialog.OnReplace(&dialog);
    }

private:
    TForm FForm;
    TActionList FList;
    TSearchReplace FReplace;
    TMemo* FMemo = nullptr;
    WideString FText;
};

void BM_ReplaceAll(benchmark::State& state) {
    benchsupport::GoalAtMost(state, "ratio", 30.0);
    TReplacedMemo many(40000), few(4000);
    benchsupport::RunAgainstPeer(
        state, [&] { many.Replace(); }, [&] { few.Replace(); });
}
BENCHMARK(BM_ReplaceAll)
    ->Name("ReplaceAll/40000_lines_beside_4000")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
