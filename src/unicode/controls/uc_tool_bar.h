#pragma once
// The wide tool bar and tool button: a bar given a main menu makes one wide
// button per item. A wide button given a wide menu item takes its caption
// and hint; given a platform item it keeps its own.
#include <memory>

#include "platform/ui/controls/tool_bar.h"
#include "unicode/controls/uc_wide_control.h"

class TUcToolButton : public TUcWideControl<TToolButton> {
public:
    using TUcWideControl<TToolButton>::TUcWideControl;
    WideString ClassName() const override { return u"TUcToolButton"; }
    void SetMenuItem(TMenuItem* item) override;

protected:
    std::unique_ptr<TActionLink> CreateActionLink() override {
        return std::make_unique<TUcToolButtonActionLink>(this);
    }
};

class TUcToolBar : public TUcWideControl<TToolBar> {
public:
    using TUcWideControl<TToolBar>::TUcWideControl;
    WideString ClassName() const override { return u"TUcToolBar"; }

protected:
    TToolButton* NewMenuButton() override { return new TUcToolButton(this); }
};
