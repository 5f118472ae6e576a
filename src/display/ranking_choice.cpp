/*
 * Creates ranking choices through one process-wide factory; while none is set, callers receive a
 * null pointer.
 */
#include "display/ranking_choice.h"

namespace {

TRankingChoiceFactory& Factory() {
    static TRankingChoiceFactory factory;
    return factory;
}

} // namespace

void SetRankingChoiceFactory(TRankingChoiceFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<TRankingChoice> NewRankingChoice() { return Factory() ? Factory()() : nullptr; }
