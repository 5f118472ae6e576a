#pragma once
// TUcApplication: the process-wide companion of the application, with its
// wide hint, title and program name, and the idle work that keeps the
// application's hint on the long part of the wide hint under the mouse.
// When the main form is not a wide form (whose UpdateActions does it), a
// small control on it carries a wide action whose update does that work.
//
// IsWideCharAccel: the accelerator test of every wide control with a caption.
#include "platform/ui/application.h"
#include "platform/ui/controls/graphic_controls.h"

class TUcAppIdleEventControl;

class TUcApplication : public TComponent {
public:
    TUcApplication();
    TUcApplication(const TUcApplication&) = delete;
    TUcApplication& operator=(const TUcApplication&) = delete;
    ~TUcApplication() override;
    WideString ClassName() const override { return u"TUcApplication"; }

    WideString GetHint() const;
    void SetHint(const WideString& hint);
    WideString GetTitle() const;
    void SetTitle(const WideString& title);
    // The program's full path.
    WideString GetExeName() const;
    // The application's hint := the long part of the hint under the mouse.
    void DoIdle();
    // The control doing the idle work on a main form that is not wide, or null.
    TUcAppIdleEventControl* IdleEventControl() const { return FIdleEventControl; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    // Once a main form exists: the idle control on it when it is not wide.
    void CheckMainForm();

    TApplicationEvents* FEvents;
    bool FMainFormChecked = false;
    TUcAppIdleEventControl* FIdleEventControl = nullptr;
};

// Made on the main form (which frees it); its wide action's update and
// execute run the application's idle work.
class TUcAppIdleEventControl : public TGraphicControl {
public:
    explicit TUcAppIdleEventControl(TComponent* owner);
    WideString ClassName() const override { return u"TUcAppIdleEventControl"; }
};

extern TUcApplication* UcApplication;

// True when the character is the caption's hot key, whatever the case; a
// caption without hot key never matches.
bool IsWideCharAccel(char16_t charCode, const WideString& caption);
