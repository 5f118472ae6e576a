#pragma once
// A board for the module tests: a plain form as the window, the module list,
// the user text and logos, the built-in logo list, the modules' dialogs, and
// the mediator whose board the modules show (the one given, else one of its
// own on a parameters object of its own, made when first asked, with no live
// directory). The tests make their modules for it.
#include <array>
#include <memory>

#include "controls/kv_image_list.h"
#include "display/editors/module_dialogs.h"
#include "display/live/mediator.h"
#include "display/modules/board_logos.h"
#include "display/modules/display_host.h"
#include "display/modules/display_module.h"
#include "event/parameters.h"
#include "platform/rtl/clock.h"
#include "platform/ui/form.h"

namespace testsupport {

class TestBoard : public TDisplayHost {
public:
    explicit TestBoard(TMediator* mediator = nullptr) : Window(nullptr), FMediator(mediator) {
        Window.SetBounds(0, 0, 320, 200);
        AddBoardLogos(Logos);
        AddModuleEditors(GetModuleEditors());
    }
    TestBoard(const TestBoard&) = delete;
    TestBoard& operator=(const TestBoard&) = delete;
    ~TestBoard() override { ClearModules(); }

    TKVList2<TDisplayModule*>& GetModules() override { return Modules; }
    TWinControl& GetBoardWindow() override { return Window; }
    WideString GetUserText() const override { return UserText; }
    WideString GetUserLogo(int index) const override {
        return index >= 0 && index < 3 ? UserLogos[static_cast<size_t>(index)] : WideString();
    }
    int GetUserLogoDuration() const override { return UserLogoDuration; }
    TKVImageList* GetLogoList() override { return &Logos; }
    TMediator& GetMediator() override {
        if (!FMediator) {
            FOwnParameters = std::make_unique<TParameters>();
            FOwnMediator = std::make_unique<TMediator>(*FOwnParameters);
            FMediator = FOwnMediator.get();
        }
        return *FMediator;
    }

    TForm Window;
    TKVList2<TDisplayModule*> Modules;
    WideString UserText;
    std::array<WideString, 3> UserLogos;
    int UserLogoDuration = 0;
    TKVImageList Logos;

private:
    TMediator* FMediator;
    std::unique_ptr<TParameters> FOwnParameters;
    std::unique_ptr<TMediator> FOwnMediator;
};

// The fake clock's local time at hour:minute:00 on the race day.
inline void SetTimeOfDay(rtl::TFakeClock& clock, int hour, int minute) {
    TSystemTime time;
    time.Year = 2026;
    time.Month = 2;
    time.Day = 14;
    time.Hour = static_cast<uint16_t>(hour);
    time.Minute = static_cast<uint16_t>(minute);
    clock.SetLocalTime(time);
}

} // namespace testsupport
