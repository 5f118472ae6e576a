#pragma once
// ModalScript: answers the modal forms, message boxes, common dialogs and
// popup menus of a test in order. Each modal takes the next step: a function
// given the form (it may close it, or leave it open for the form's own
// timers), a result that closes it, a function that answers a dialog, or
// one given the open popup menu (Choose: the item of that caption). A modal without a step
// fails the test and is closed; a form left open by its step is closed with a
// failure after 10 s; steps left over fail the test. Nothing waits forever.
//
//   testsupport::ModalScript script;
//   script.Result(mrOk).Form([](TForm& f) { f.SetModalResult(mrNo); });
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

#include "platform/rtl/utf.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"
#include "platform/ui/modal_hook.h"
#include "platform/ui/timer.h"

class TCommonDialog;

namespace testsupport {

class ModalScript {
public:
    ModalScript() : FHook([this](TModalRequest& request) { Take(request); }) {}
    ~ModalScript() { EXPECT_TRUE(FSteps.empty()) << FSteps.size() << " modal step(s) not taken"; }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    ModalScript& Form(std::function<void(TForm&)> step) {
        FSteps.push_back(Step{std::move(step), nullptr, nullptr});
        return *this;
    }
    ModalScript& Result(TModalResult result) {
        return Form([result](TForm& form) { form.SetModalResult(result); });
    }
    ModalScript& Dialog(std::function<void(TCommonDialog&)> step) {
        FSteps.push_back(Step{nullptr, std::move(step), nullptr});
        return *this;
    }
    ModalScript& Menu(std::function<void(TMenu&)> step) {
        FSteps.push_back(Step{nullptr, nullptr, std::move(step)});
        return *this;
    }
    ModalScript& Choose(const WideString& caption) {
        return Menu([caption](TMenu& menu) {
            EXPECT_TRUE(menu.ChooseItem(caption)) << "no item " << rtl::Utf16ToUtf8(caption);
        });
    }
    size_t Remaining() const { return FSteps.size(); }
    int Taken() const { return FTaken; }

private:
    struct Step {
        std::function<void(TForm&)> OnForm;
        std::function<void(TCommonDialog&)> OnDialog;
        std::function<void(TMenu&)> OnMenu;
        bool Answers(const TModalRequest& request) const {
            return request.Form ? bool(OnForm) : request.Menu ? bool(OnMenu) : bool(OnDialog);
        }
    };

    static const char* KindOf(const TModalRequest& request) {
        return request.Form ? "form" : request.Menu ? "popup menu" : "dialog";
    }

    void Take(TModalRequest& request) {
        if (FSteps.empty() || !FSteps.front().Answers(request)) {
            ADD_FAILURE() << "unexpected modal " << KindOf(request);
            if (request.Form) request.Form->CancelModal();
            return;
        }
        Step step = std::move(FSteps.front());
        FSteps.pop_front();
        ++FTaken;
        if (request.Menu) return step.OnMenu(*request.Menu);
        if (!request.Form) return step.OnDialog(*request.Dialog);
        TForm& form = *request.Form;
        step.OnForm(form);
        if (Exists(form) && form.Modal() && form.ModalResult() == mrNone) Watch(form);
    }

    static bool Exists(const TForm& form) {
        const auto& forms = ui::Forms();
        return std::find(forms.begin(), forms.end(), &form) != forms.end();
    }

    // A form left open must close by itself within 10 s.
    void Watch(TForm& form) {
        auto watchdog = std::make_shared<TTimer>(nullptr);
        watchdog->SetInterval(10000);
        watchdog->OnTimer = [&form, weak = std::weak_ptr<TTimer>(watchdog)](TObject*) {
            if (auto timer = weak.lock()) timer->SetEnabled(false);
            if (!Exists(form) || !form.Modal()) return; // closed meanwhile
            ADD_FAILURE() << "a modal form stayed open 10 s";
            form.CancelModal();
        };
        FWatchdogs.push_back(watchdog);
    }

    rtl::TScopedHandler<TModalHook, &ui::SetModalHook> FHook;
    std::deque<Step> FSteps;
    std::deque<std::shared_ptr<TTimer>> FWatchdogs;
    int FTaken = 0;
};

// Outside any script, a modal fails the test and closes, in every test
// program that includes this header.
class UnscriptedModalsFail : public ::testing::Environment {
public:
    void SetUp() override {
        ui::SetModalHook([](TModalRequest& request) {
            ADD_FAILURE() << "a modal "
                          << (request.Form   ? "form"
                              : request.Menu ? "popup menu"
                                             : "dialog")
                          << " without a script";
            if (request.Form) request.Form->CancelModal();
        });
    }
};
inline ::testing::Environment* const kUnscriptedModalsFail =
    ::testing::AddGlobalTestEnvironment(new UnscriptedModalsFail);

} // namespace testsupport
