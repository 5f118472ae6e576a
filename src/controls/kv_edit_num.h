#pragma once
// TKVEditNum: the edit of whole numbers, or of fixed-point numbers held as
// integers (Decimal 2 shows 1234 as 12.34). It accepts only the keys that
// can form such a number, shows an entry outside Minimum..Maximum in red
// while it is typed and clamps it when the user leaves the field.
#include <string>

#include "controls/kv_edit.h"

class TKVEditNum : public TKVCustomEdit {
public:
    explicit TKVEditNum(TComponent* owner);
    WideString ClassName() const override { return u"TKVEditNum"; }

    int32_t Decimal() const { return FDecimal; }
    void SetDecimal(int32_t decimal);
    int32_t Minimum() const { return FMinimum; }
    void SetMinimum(int32_t minimum);
    int32_t Maximum() const { return FMaximum; }
    void SetMaximum(int32_t maximum);
    // False: the value 0 shows as an empty field. Takes effect at the next
    // SetValue.
    bool DisplayZero() const { return FDisplayZero; }
    void SetDisplayZero(bool displayZero) { FDisplayZero = displayZero; }

    // The value of the text clamped to Minimum..Maximum.
    int32_t GetValue() const;
    // Clamps the value and shows it (fires OnChange when the text changes).
    void SetValue(int32_t value);
    // The value of the text as typed, not clamped.
    int32_t GetCurrentValue() const;
    void Increment(int32_t delta) override;

    // The text with the first occurrence of oldText replaced.
    static std::string Replace(const std::string& text, const std::string& oldText,
                               const std::string& newText);
    // The decimal separator the edit shows and reads.
    static char16_t DecimalSeparator();

    void KeyPress(char16_t& key) override;
    void DoExit() override;

protected:
    void Change() override;

private:
    // MaxLength: room for the longer bound as shown.
    void UpdateMaxLength();
    // The text of a value: its digits, or with Decimal the fixed-point form.
    std::string ValueText(int32_t value) const;

    int32_t FDecimal = 0;
    int32_t FMinimum = 0;
    int32_t FMaximum = 99999;
    bool FDisplayZero = true;
};
