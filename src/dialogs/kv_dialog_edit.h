#pragma once
// TKVDialogEdit: a small borderless modal box asking for one value under a
// one-line prompt, placed at a screen point or centred, with an optional
// blinking red square beside the editor. InputNumber and InputInteger show it
// with its number editor: the value is an integer with implied decimals
// (12,5 with 1 decimal is 125), clamped to the bounds when read. InputChoice
// shows it with its list of numbered texts instead.
//
// Each function returns true and writes the value when the box ended with
// OK (the button or Enter); Esc or Cancel return false and leave it as it was.
#include <cstdint>
#include <map>
#include <vector>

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

    TUcLabel* Label;
    TShape* Shape;
    TUcEdit* EditNum;
    TUcComboBox* CB;
    TButton* BtnOk;
    TButton* BtnCancel;

    // The number editor's settings and value (implied decimals).
    void SetNumber(int32_t value, int32_t decimals, int32_t minimum, int32_t maximum);
    // The editor's text read as a number, clamped to the bounds.
    int32_t Number() const;
    // Turns the blinking marker on and narrows the editor beside it.
    void SetBlink();
    bool Blinking() const { return FBlink; }
    // Shows the list instead of the number editor: the texts in ascending
    // order of their values, the preselected value's chosen (none for 0 or
    // an absent value).
    void SetChoices(const std::map<int32_t, WideString>& items, int32_t preselected);
    // The chosen item's value, 0 when none is chosen.
    int32_t Choice() const;
    // Width from the prompt (and the list's texts), then centred (0, 0) or
    // placed at the point.
    void Place(const WideString& prompt, int32_t left, int32_t top);

    // Every 400 ms: the marker shows and hides while blinking.
    void TimerTimer(TObject* sender);

private:
    void ApplicationEventsShortCut(TWMKey& message, bool& handled);

    TApplicationEvents* FApplicationEvents;
    TTimer* FTimer;
    bool FBlink = false;
    int32_t FDecimals = 0;
    int32_t FMinimum = -9999999;
    int32_t FMaximum = 9999999;
    std::vector<int32_t> FChoiceValues; // the list's values, in its order
};

bool InputNumber(int32_t& value, const WideString& prompt, int32_t initial, int32_t decimals,
                 int32_t minimum, int32_t maximum, int32_t left = 0, int32_t top = 0,
                 bool blink = false);
// InputNumber with no decimals and the bounds -9999999 and 9999999.
bool InputInteger(int32_t& value, const WideString& prompt, int32_t initial, int32_t left = 0,
                  int32_t top = 0, bool blink = false);
// A choice among the items (value to text); true and the chosen value (0
// when none was chosen) on OK.
bool InputChoice(int32_t& value, const WideString& prompt, int32_t preselected,
                 const std::map<int32_t, WideString>& items, int32_t left = 0, int32_t top = 0);
