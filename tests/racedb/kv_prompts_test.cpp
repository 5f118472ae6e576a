/*
 * Checks the two sides of GetPrompts: the headless default, which refuses and traces, and a
 * PromptScript, which takes its place for as long as the script object lives. A script is loaded
 * with expected prompts and their answers, then uses them up in the order the code asks. What does
 * not fit, or is left over at the end, becomes a test failure.
 */
#include "racedb/kv_prompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstddef>

#include "foundation/kv_list.h"
#include "support/prompt_script.h"
#include "support/trace_capture.h"

namespace {

// The filter and table are only passed through; this layer never looks inside.
alignas(std::max_align_t) char gOpaque[64];
// Only the address may be used. No filter is ever constructed in the buffer, so a script's filter
// callback must leave its argument alone.
TKVCompetitorsFilter& SomeFilter() { return reinterpret_cast<TKVCompetitorsFilter&>(gOpaque); }
TKVDbCompetitors& SomeTable() { return reinterpret_cast<TKVDbCompetitors&>(gOpaque); }

TEST(KVPromptsTest, TheHeadlessDefaultAsksNothingAnswersNoAndTraces) {
    // Must exist before the first prompt, because the captured texts are compared as a whole,
    // order included.
    testsupport::TraceCapture log;
    TKVPrompts& prompts = GetPrompts();
    // 7 is not the offered choice 0, so a refused prompt that still wrote its output would show.
    // The 6 in field does the same below.
    int value = 7;
    EXPECT_FALSE(prompts.ShowQuestion(u"Créer ?"));
    EXPECT_FALSE(prompts.ShowQuestionAttention(u"Convertir ?"));
    prompts.ShowInformation(u"info");
    prompts.ShowWarning(u"attention");
    prompts.ShowError(u"erreur");
    EXPECT_FALSE(prompts.InputChoice(u"Type : ", {{0, u"TEXT"}}, value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(prompts.SelectFromList(u"Epreuves", TKVWideStringList(), TKVIntList(), 1), 0);
    int field = 6;
    EXPECT_FALSE(prompts.SelectCompetitorsField(u"Champ ?", SomeTable(), {}, field));
    EXPECT_EQ(field, 6);
    EXPECT_EQ(log.Texts(), (std::vector<WideString>{
                               u"TKVPrompts Information (ShowQuestion) : Créer ?",
                               u"TKVPrompts Information (ShowQuestionAttention) : Convertir ?",
                               u"TKVPrompts Information (ShowInformation) : info",
                               u"TKVPrompts Warning (ShowWarning) : attention",
                               u"TKVPrompts Error (ShowError) : erreur",
                               u"TKVPrompts Information (InputChoice) : Type : ",
                               u"TKVPrompts Information (SelectFromList) : Epreuves",
                               u"TKVPrompts Information (SelectCompetitorsField) : Champ ?",
                           }));
}

TEST(KVPromptsTest, AScriptAnswersInOrderWhileItLives) {
    // Kept to prove later that the same object is back, not just another headless one.
    TKVPrompts* headless = &GetPrompts();
    {
        testsupport::PromptScript script;
        script.ExpectQuestion(u"Créer ?", true)
            .ExpectWarning(u"Doublon")
            .ExpectChoice(u"Type : ", 2)
            .ExpectSelect(u"Epreuves", 3)
            .ExpectFilter([](TKVCompetitorsFilter&) { return true; });
        // Starts at 0, so the 2 found afterwards can only come from the script.
        int value = 0;
        EXPECT_EQ(&GetPrompts(), &script);
        EXPECT_TRUE(GetPrompts().ShowQuestion(u"Créer ?"));
        GetPrompts().ShowWarning(u"Doublon");
        EXPECT_TRUE(GetPrompts().InputChoice(u"Type : ", {}, value));
        EXPECT_EQ(value, 2);
        EXPECT_EQ(GetPrompts().SelectFromList(u"Epreuves", {}, {}, 0), 3);
        EXPECT_TRUE(GetPrompts().EditCompetitorsFilter(SomeFilter(), SomeTable(), true));
    }
    // The script went out of scope with the block, which put the default back.
    EXPECT_EQ(&GetPrompts(), headless);
}

TEST(KVPromptsTest, AScriptFailsOnAPromptItDidNotExpectOrNeverSaw) {
    // The macro wants exactly one failure, raised inside its block, with a message containing the
    // given text. The script is therefore created inside the block, and the unexpected question
    // must still answer false, or a second failure would be counted.
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::PromptScript script;
            EXPECT_FALSE(GetPrompts().ShowQuestion(u"Supprimer ?"));
        },
        "unexpected prompt: Supprimer ?");
    // The text is the same but the kind of prompt differs, which is enough to fail. The
    // expectation must not be reported again as never asked, as that would make two failures.
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::PromptScript script;
            script.ExpectQuestion(u"Créer ?", true);
            EXPECT_FALSE(GetPrompts().ShowQuestionAttention(u"Créer ?"));
        },
        "where the script expects");
    // Nothing is asked here, so the failure comes from the script's destructor at the end of the
    // block.
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::PromptScript script;
            script.ExpectError(u"Bad model");
        },
        "prompt never asked: Bad model");
}

} // namespace
