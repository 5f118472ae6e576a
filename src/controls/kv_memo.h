#pragma once
// TKVMemo: the library's memo, in its look (clWindow, clBtnFace when
// disabled, its text clWindowText again at each change of Enabled,
// "Microsoft Sans Serif" -11), wrapping its lines and holding at
// most MaxLine lines (2 by default): Enter is refused once the text has that
// many, and a longer text (pasted) is cut to them when the memo is left.
// MaxLine 0 or less sets no limit.
#include <cstdint>

#include "controls/kv_edit.h"

class TKVMemo : public TUcMemo, public TKVBinding {
public:
    explicit TKVMemo(TComponent* owner);
    WideString ClassName() const override { return u"TKVMemo"; }

    int32_t MaxLine = 2;

    // The first n characters (none for n <= 0).
    static WideString KVcut(const WideString& text, int n);
    // Lines of a text split at CR LF (0 for an empty text), and line n from 1.
    static int CountLines(const WideString& text);
    static WideString GetLine(const WideString& text, int n);

    void SetEnabled(bool enabled) override;
    // Enter comes as a key here (no typed character): refused at the limit.
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void DoExit() override;
};
