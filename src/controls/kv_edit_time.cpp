#include "controls/kv_edit_time.h"

TKVEditTime::TKVEditTime(TComponent* owner) : TKVCustomEdit(owner) {}
void TKVEditTime::SetTimeFormat(const std::string& format) { FTimeFormat = format; }
int32_t TKVEditTime::GetValue() const { return 0; }
void TKVEditTime::SetValue(int32_t milliseconds) { (void)milliseconds; }
int64_t TKVEditTime::GetValue64() const { return 0; }
void TKVEditTime::SetValue64(int64_t microseconds) { (void)microseconds; }
int64_t TKVEditTime::GetCurrentValue() const { return 0; }
std::string TKVEditTime::TimeToString64(int64_t value, const std::string& format,
                                        bool blankIfZero) {
    (void)value;
    (void)blankIfZero;
    return format;
}
int64_t TKVEditTime::StringToTime64(const std::string& text, const std::string& format) {
    (void)text;
    (void)format;
    return 0;
}
TKVEditTime::TTimeParts TKVEditTime::DecodeTime64(int64_t value) {
    (void)value;
    return {};
}
int64_t TKVEditTime::MakeTime64(int64_t hours, int64_t minutes, int64_t seconds,
                                int64_t milliseconds, int64_t microseconds) {
    return (((hours * 3600 + minutes * 60 + seconds) * 1000) + milliseconds) * 1000 + microseconds;
}
TKVEditTime::TTimeParts TKVEditTime::DecodeTime(int32_t milliseconds) {
    return DecodeTime64(TimeToTime64(milliseconds));
}
int32_t TKVEditTime::MakeTime(int32_t hours, int32_t minutes, int32_t seconds,
                              int32_t milliseconds) {
    return Time64ToTime(MakeTime64(hours, minutes, seconds, milliseconds, 0));
}
void TKVEditTime::SetDefaultTimeSeparator(const std::string& separators) { (void)separators; }
const std::string& TKVEditTime::DefaultTimeSeparator() {
    static const std::string separators = "h:.";
    return separators;
}
void TKVEditTime::KeyDown(uint16_t& key, TShiftState shift) { TKVCustomEdit::KeyDown(key, shift); }
void TKVEditTime::KeyPress(char16_t& key) { TKVCustomEdit::KeyPress(key); }
void TKVEditTime::DoEnter() { TKVCustomEdit::DoEnter(); }
void TKVEditTime::DoExit() { TKVCustomEdit::DoExit(); }
std::string TKVEditTime::TextA() const { return {}; }
void TKVEditTime::PutChar(int position, char c) {
    (void)position;
    (void)c;
}
