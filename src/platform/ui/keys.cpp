// Qt's keys and the virtual-key codes.
#include <array>
#include <utility>

#include "platform/ui/qt_view.h"

namespace {

// Read in both directions, and the first match wins, so order matters where a code appears twice:
// VK_RETURN goes back to Key_Return, not Key_Enter, and VK_TAB to Key_Tab, not Key_Backtab.
constexpr std::array<std::pair<int, uint16_t>, 24> kKeys{{
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},   {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},       {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},     {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Backtab, VK_TAB},   {Qt::Key_Plus, 0xBB},
    {Qt::Key_Minus, 0xBD},        {Qt::Key_Comma, 0xBC},       {Qt::Key_Period, 0xBE},
}};

// The keypad's own codes (with Num Lock on; off, its keys are the arrows and
// the others of the main block).
constexpr std::array<std::pair<int, uint16_t>, 6> kKeypadKeys{{
    {Qt::Key_Asterisk, VK_MULTIPLY},
    {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Slash, VK_DIVIDE},
}};

} // namespace

// The modifier tells the keypad's keys from the main block's: Key_Plus gives VK_ADD with it and
// 0xBB without.
uint16_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return static_cast<uint16_t>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
        for (const auto& [qt, vk] : kKeypadKeys)
            if (qt == qtKey) return vk;
    }
    // Keypad keys with no code of their own, such as Enter or the arrows, take the main block's.
    return VirtualKeyOf(qtKey);
}

bool IsKeypadKey(uint16_t virtualKey) {
    return virtualKey >= VK_NUMPAD0 && virtualKey <= VK_DIVIDE;
}

uint16_t VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint16_t>(qtKey); // the same codes
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    for (const auto& [qt, vk] : kKeys)
        if (qt == qtKey) return vk;
    return 0;
}

// The result does not say which block the key is in: VK_ADD and 0xBB both give Key_Plus. A caller
// that needs the difference asks IsKeypadKey and adds the keypad modifier itself, as SimulateKey
// does.
int QtKeyOf(uint16_t virtualKey) {
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return virtualKey;
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (virtualKey - VK_NUMPAD0);
    // VK_DECIMAL is listed twice, and Key_Period comes first.
    for (const auto& [qt, vk] : kKeypadKeys)
        if (vk == virtualKey) return qt;
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) return Qt::Key_F1 + (virtualKey - VK_F1);
    for (const auto& [qt, vk] : kKeys)
        if (vk == virtualKey) return qt;
    // 0 stands for a code with no key here, as it does in VirtualKeyOf.
    return 0;
}
