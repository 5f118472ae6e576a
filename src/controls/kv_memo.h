#pragma once
// TKVMemo: the library's memo, in its look (clWindow, clBtnFace when
// disabled, its text clWindowText again at each change of Enabled,
// "Microsoft Sans Serif" -11), wrapping its lines and meant for
// at most MaxLine lines (2 by default).
#include <cstdint>

#include "controls/kv_edit.h"

class TKVMemo : public TUcMemo, public TKVBinding {
public:
    explicit TKVMemo(TComponent* owner);
    WideString ClassName() const override { return u"TKVMemo"; }

    int32_t MaxLine = 2;

    void SetEnabled(bool enabled) override;
};
