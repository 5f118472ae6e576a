#pragma once
// The wide tab control and page control.
// TUcTabStrings: the tab control's tabs as a wide list. It keeps nothing of
// its own: count, objects, deleting and clearing are the control's, texts
// go to the control. A text reads back cut to 4,095 units (the tab text
// buffer, its terminator included). Reading or putting a tab that is not
// there, or inserting at a negative index, raises EListError and changes
// nothing.
// TUcTabSheet, TUcPageControl: a docked form gives its page its wide caption.
#include "platform/ui/controls/page_control.h"
#include "unicode/controls/uc_wide_control.h"
#include "unicode/text/uc_string_list.h"

class TUcTabStrings : public TUcStrings {
public:
    // The longest text read back, in UTF-16 units.
    static constexpr int kTextBufferLength = 4096 - 1;

    explicit TUcTabStrings(TCustomTabControl& tabControl) : FTabControl(tabControl) {}
    WideString ClassName() const override { return u"TUcTabStrings"; }

    WideString Get(int index) const override;
    int GetCount() const override { return FTabControl.TabCount(); }
    void* GetObject(int index) const override;
    void PutObject(int index, void* object) override;
    // The tab's image index is asked for this tab's own index.
    void Put(int index, const WideString& s) override;
    void Insert(int index, const WideString& s) override;
    void Delete(int index) override { FTabControl.DeleteTab(index); }
    void Clear() override { FTabControl.ClearTabs(); }

private:
    TCustomTabControl& FTabControl;
};

class TUcCustomTabControl : public TUcWideControl<TCustomTabControl> {
public:
    explicit TUcCustomTabControl(TComponent* owner)
        : TUcWideControl<TCustomTabControl>(owner), FWideTabs(*this) {}
    WideString ClassName() const override { return u"TUcCustomTabControl"; }
    TUcStrings& Tabs() { return FWideTabs; }
    void SetTabs(const TWideStrings& tabs) { FWideTabs.Assign(&tabs); }

private:
    TUcTabStrings FWideTabs;
};

class TUcTabControl : public TUcCustomTabControl {
public:
    using TUcCustomTabControl::TUcCustomTabControl;
    WideString ClassName() const override { return u"TUcTabControl"; }
};

class TUcTabSheet : public TUcWideControl<TTabSheet> {
public:
    using TUcWideControl<TTabSheet>::TUcWideControl;
    WideString ClassName() const override { return u"TUcTabSheet"; }
};

class TUcPageControl : public TUcWideControl<TPageControl> {
public:
    using TUcWideControl<TPageControl>::TUcWideControl;
    WideString ClassName() const override { return u"TUcPageControl"; }

protected:
    TTabSheet* NewDockSheet() override { return new TUcTabSheet(this); }
    // A docked form's wide caption.
    WideString DockCaption(TControl& client) override;
};
