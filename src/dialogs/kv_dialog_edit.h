#pragma once
// TKVDialogEdit: a small borderless modal box asking for one value under a
// one-line prompt, placed at a screen point or centred, with an optional
// blinking red square beside the editor. InputNumber and InputInteger show it
// with its number editor: the value is an integer with implied decimals
// (12,5 with 1 decimal is 125), shown red while typed out of its bounds and
// clamped when read. InputChoice shows it with its list of numbered texts
// instead. The box also carries a memo, a date, a time and a text editor,
// hidden, for boxes that ask for those.
//
// The box is never wider than the screen: a prompt that does not fit then
// shows in a view of three wrapped lines that scrolls, and the box grows.
//
// Each function returns true and writes the value when the box ended with
// OK (the button or Enter); Esc or Cancel return false and leave it as it was.
#include <cstdint>
#include <map>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit_date.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_edit_time.h"
#include "controls/kv_memo.h"
#include "controls/kv_std_controls.h"
#include "unicode/controls/uc_controls.h"

class TApplicationEvents;
class TTimer;
struct TWMKey;

class TKVDialogEdit : public TUcForm {
public:
    explicit TKVDialogEdit(TComponent* owner);
    TKVDialogEdit(const TKVDialogEdit&) = delete;
    TKVDialogEdit& operator=(const TKVDialogEdit&) = delete;
    ~TKVDialogEdit() override;
    WideString ClassName() const override { return u"TKVDialogEdit"; }

    // The face of the box: the tool-tip colour in a single line and a
    // raised bevel.
    TPaintBox* Panel1;
    TUcLabel* Label;
    TShape* Shape;
    TKVMemo* Memo;
    TKVButton* BtnOk;
    TKVButton* BtnCancel;
    TKVEditNum* EditNum;
    TKVEditDate* EditDate;
    TKVEditTime* EditTime;
    TUcEdit* EditAlpha;
    TKVComboBox* CB;
    // The prompt, wrapped and scrolling, when the screen is too narrow for it.
    TUcMemo* PromptView;

    // Shows the number editor with its settings, then the value.
    void SetNumber(int32_t value, int32_t decimals, int32_t minimum, int32_t maximum);
    // The editor's value, clamped to the bounds.
    int32_t Number() const;
    // Turns the blinking marker on and narrows the editor beside it.
    void SetBlink();
    bool Blinking() const { return FBlink; }
    // Shows the list: the texts in ascending order of their values, the
    // preselected value's chosen (none for 0, the first item for a value not
    // in the list).
    void SetChoices(const std::map<int32_t, WideString>& items, int32_t preselected);
    // The chosen item's value, 0 when none is chosen.
    int32_t Choice() const;
    // Width from the prompt (and the list's texts) within the screen's, then
    // centred (0, 0) or placed at the point, kept inside the screen.
    void Place(const WideString& prompt, int32_t left, int32_t top);

    // The visible editor takes the keys.
    void UcFormShow(TObject* sender);
    // Every 400 ms: the marker shows and hides while blinking.
    void TimerTimer(TObject* sender);

private:
    void ApplicationEventsShortCut(TWMKey& message, bool& handled);
    // Makes one of the editors at the editors' place, hidden.
    template <typename T> T* MakeEditor(int width);
    // Ok and Cancel at those widths, at the right edge: each caption clear
    // of its picture and its frame in any language.
    void FitButtons(int okWidth, int cancelWidth);
    // The prompt in the scrolling view; the rest of the box moves down.
    void ShowPromptView(const WideString& prompt);
    void PaintFace();

    TApplicationEvents* FApplicationEvents;
    TTimer* FTimer;
    bool FBlink = false;
};

// The field shows an initial 0 as empty, unless showZero.
bool InputNumber(int32_t& value, const WideString& prompt, int32_t initial, int32_t decimals,
                 int32_t minimum, int32_t maximum, int32_t left = 0, int32_t top = 0,
                 bool blink = false, bool showZero = false);
// InputNumber with no decimals and the bounds -9999999 and 9999999.
bool InputInteger(int32_t& value, const WideString& prompt, int32_t initial, int32_t left = 0,
                  int32_t top = 0, bool blink = false, bool showZero = false);
// InputInteger with the box in the middle of a window (the board's, which a
// person is looking at) rather than of the screen.
bool InputIntegerOver(const TControl& window, int32_t& value, const WideString& prompt,
                      int32_t initial);
// A choice among the items (value to text); true and the chosen value (0
// when none was chosen) on OK.
bool InputChoice(int32_t& value, const WideString& prompt, int32_t preselected,
                 const std::map<int32_t, WideString>& items, int32_t left = 0, int32_t top = 0);
