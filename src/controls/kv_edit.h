#pragma once
// The library's look and binding key over the platform's controls:
// TKVCustomEdit, the base of every edit (colour clWindow when enabled,
// clBtnFace when disabled; Increment for the up-down), TKVEditAlpha (a text
// edit), and the binding key every bound control carries (TKVBinding).
#include <cstdint>
#include <string>

#include "unicode/controls/uc_controls.h"

// DBIndex: the key (at most 32 characters) a dialog ties a control to; the
// controls never read it. A longer key shows "setdbindex : value not permit"
// and keeps the old one.
class TKVBinding {
public:
    const std::string& DBIndex() const { return FDBIndex; }
    void SetDBIndex(const std::string& value);

private:
    std::string FDBIndex;
};

// The library's font: "Microsoft Sans Serif", height -11.
void SetKVFont(TFont& font);

class TKVCustomEdit : public TUcEdit, public TKVBinding {
public:
    explicit TKVCustomEdit(TComponent* owner);
    WideString ClassName() const override { return u"TKVCustomEdit"; }

    void SetEnabled(bool enabled) override;
    // Steps the value by delta; the base holds no value and does nothing.
    virtual void Increment(int32_t delta);
    virtual void SetFontColor(TColor color);

    // Whether the edit has the keys, as its enter and exit reported.
    bool HasFocus() const { return FHasFocus; }

    void DoEnter() override;
    void DoExit() override;

protected:
    bool FHasFocus = false;
};

class TKVEditAlpha : public TKVCustomEdit {
public:
    explicit TKVEditAlpha(TComponent* owner);
    WideString ClassName() const override { return u"TKVEditAlpha"; }
};
