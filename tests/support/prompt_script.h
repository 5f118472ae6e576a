#pragma once
// A scripted user for the data layer's prompts: answers each prompt from a
// queue of expected steps (kind, text, answer) while it lives. A prompt of
// another kind or text than the next step, a prompt with no step left, and a
// step still unused when the script ends each fail the running test.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/kv_list.h"
#include "platform/rtl/utf.h"
#include "racedb/kv_prompts.h"

namespace testsupport {

class PromptScript : public TKVPrompts {
public:
    using TFilterEdit = std::function<bool(TKVCompetitorsFilter&)>;

    PromptScript() : FGuard(this) {}
    PromptScript(const PromptScript&) = delete;
    PromptScript& operator=(const PromptScript&) = delete;
    ~PromptScript() override {
        for (const Step& step : FSteps)
            ADD_FAILURE() << "prompt never asked: " << rtl::Utf16ToUtf8(step.Text);
    }

    PromptScript& ExpectQuestion(const WideString& text, bool yes) {
        return Add(TKVPromptKind::Question, text, yes ? 1 : 0);
    }
    PromptScript& ExpectQuestionAttention(const WideString& text, bool yes) {
        return Add(TKVPromptKind::QuestionAttention, text, yes ? 1 : 0);
    }
    PromptScript& ExpectInformation(const WideString& text) {
        return Add(TKVPromptKind::Information, text, 0);
    }
    PromptScript& ExpectWarning(const WideString& text) {
        return Add(TKVPromptKind::Warning, text, 0);
    }
    PromptScript& ExpectError(const WideString& text) { return Add(TKVPromptKind::Error, text, 0); }
    // The chosen key, or cancel when empty.
    PromptScript& ExpectChoice(const WideString& prompt, std::optional<int> value) {
        return Add(TKVPromptKind::Choice, prompt, value);
    }
    // The chosen position, 0 to cancel.
    PromptScript& ExpectSelect(const WideString& caption, int item) {
        return Add(TKVPromptKind::SelectFromList, caption, item);
    }
    // The chosen field, or cancel when empty.
    PromptScript& ExpectField(const WideString& prompt, std::optional<int> field) {
        return Add(TKVPromptKind::CompetitorsField, prompt, field);
    }
    // The edit changes the filter and answers OK (true) or cancel.
    PromptScript& ExpectFilter(TFilterEdit edit) {
        Add(TKVPromptKind::CompetitorsFilter, u"", 0);
        FSteps.back().Edit = std::move(edit);
        return *this;
    }

    // Every prompt text in the order asked, the unexpected ones included.
    const std::vector<WideString>& Asked() const { return FAsked; }
    // What the last selection list showed: its rows and the preselected one.
    struct Selection {
        std::vector<WideString> Titles;
        std::vector<int> Dates;
        int Preselected = 0;
    };
    const Selection& LastSelection() const { return FSelection; }
    // What the last field choice was asked with.
    struct FieldChoice {
        TKVFieldChoiceOptions Options;
        int Preselected = 0;
    };
    const FieldChoice& LastFieldChoice() const { return FFieldChoice; }

    bool ShowQuestion(const WideString& text) override {
        return Next(TKVPromptKind::Question, text).value_or(0) != 0;
    }
    bool ShowQuestionAttention(const WideString& text) override {
        return Next(TKVPromptKind::QuestionAttention, text).value_or(0) != 0;
    }
    void ShowInformation(const WideString& text) override {
        Next(TKVPromptKind::Information, text);
    }
    void ShowWarning(const WideString& text) override { Next(TKVPromptKind::Warning, text); }
    void ShowError(const WideString& text) override { Next(TKVPromptKind::Error, text); }
    bool InputChoice(const WideString& prompt, const std::map<int, WideString>&,
                     int& value) override {
        const std::optional<int> answer = Next(TKVPromptKind::Choice, prompt);
        if (!answer) return false;
        value = *answer;
        return true;
    }
    int SelectFromList(const WideString& caption, const TKVList2<WideString>& titles,
                       const TKVList2<int>& dates, int preselected) override {
        FSelection = {};
        for (int i = 1; i <= titles.Count(); ++i)
            FSelection.Titles.push_back(titles.Get(i));
        for (int i = 1; i <= dates.Count(); ++i)
            FSelection.Dates.push_back(dates.Get(i));
        FSelection.Preselected = preselected;
        return Next(TKVPromptKind::SelectFromList, caption).value_or(0);
    }
    bool SelectCompetitorsField(const WideString& prompt, TKVDbCompetitors&,
                                const TKVFieldChoiceOptions& options, int& field) override {
        FFieldChoice = {options, field};
        const std::optional<int> answer = Next(TKVPromptKind::CompetitorsField, prompt);
        if (!answer) return false;
        field = *answer;
        return true;
    }
    bool EditCompetitorsFilter(TKVCompetitorsFilter& filter, TKVDbCompetitors&, bool) override {
        TFilterEdit edit = FSteps.empty() ? nullptr : FSteps.front().Edit;
        if (!Next(TKVPromptKind::CompetitorsFilter, u"")) return false;
        return edit && edit(filter);
    }

private:
    struct Step {
        TKVPromptKind Kind;
        WideString Text;
        std::optional<int> Answer;
        TFilterEdit Edit;
    };

    PromptScript& Add(TKVPromptKind kind, const WideString& text, std::optional<int> answer) {
        FSteps.push_back({kind, text, answer, nullptr});
        return *this;
    }

    // The answer of the next step; none (No, cancel) when the prompt was not expected.
    std::optional<int> Next(TKVPromptKind kind, const WideString& text) {
        FAsked.push_back(text);
        if (FSteps.empty()) {
            ADD_FAILURE() << "unexpected prompt: " << rtl::Utf16ToUtf8(text);
            return std::nullopt;
        }
        const Step step = FSteps.front();
        FSteps.pop_front();
        if (step.Kind != kind || step.Text != text) {
            ADD_FAILURE() << "prompt " << static_cast<int>(kind) << " \"" << rtl::Utf16ToUtf8(text)
                          << "\" where the script expects " << static_cast<int>(step.Kind) << " \""
                          << rtl::Utf16ToUtf8(step.Text) << "\"";
            return std::nullopt;
        }
        if (kind == TKVPromptKind::CompetitorsFilter) return 1;
        return step.Answer;
    }

    std::deque<Step> FSteps;
    std::vector<WideString> FAsked;
    Selection FSelection;
    FieldChoice FFieldChoice;
    TScopedPrompts FGuard;
};

} // namespace testsupport
