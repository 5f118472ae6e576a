#pragma once
// The small value types of the windowing layer: shift states, virtual-key
// codes and shortcuts, modal results, alignments and mouse buttons.
#include <cstdint>

// The keys held with a key or a click, the mouse buttons held (a press
// carries its own button, a release no longer does) and the mark of a double
// click's second press.
struct TShiftState {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Left = false;
    bool Right = false;
    bool Middle = false;
    bool Double = false;
    bool operator==(const TShiftState&) const = default;
};

// A key with its modifiers in one number: the virtual-key code in the low
// byte, Shift 0x2000, Ctrl 0x4000, Alt 0x8000 (Ctrl+Alt+E is 0xC045).
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut ShortCut(uint16_t key, TShiftState shift) {
    return static_cast<TShortCut>((key & 0xFF) | (shift.Shift ? scShift : 0) |
                                  (shift.Ctrl ? scCtrl : 0) | (shift.Alt ? scAlt : 0));
}

// Virtual-key codes; letters and digits are their upper-case ASCII codes.
inline constexpr uint16_t VK_BACK = 8;
inline constexpr uint16_t VK_TAB = 9;
inline constexpr uint16_t VK_RETURN = 13;
inline constexpr uint16_t VK_SHIFT = 16;
inline constexpr uint16_t VK_CONTROL = 17;
inline constexpr uint16_t VK_MENU = 18;
inline constexpr uint16_t VK_ESCAPE = 27;
inline constexpr uint16_t VK_SPACE = 32;
inline constexpr uint16_t VK_PRIOR = 33;
inline constexpr uint16_t VK_NEXT = 34;
inline constexpr uint16_t VK_END = 35;
inline constexpr uint16_t VK_HOME = 36;
inline constexpr uint16_t VK_LEFT = 37;
inline constexpr uint16_t VK_UP = 38;
inline constexpr uint16_t VK_RIGHT = 39;
inline constexpr uint16_t VK_DOWN = 40;
inline constexpr uint16_t VK_INSERT = 45;
inline constexpr uint16_t VK_DELETE = 46;
inline constexpr uint16_t VK_NUMPAD0 = 96; // to VK_NUMPAD9 = 105
inline constexpr uint16_t VK_MULTIPLY = 106;
inline constexpr uint16_t VK_ADD = 107;
inline constexpr uint16_t VK_SUBTRACT = 109;
inline constexpr uint16_t VK_DECIMAL = 110;
inline constexpr uint16_t VK_DIVIDE = 111;
inline constexpr uint16_t VK_F1 = 112;
inline constexpr uint16_t VK_F2 = 113;
inline constexpr uint16_t VK_F3 = 114;
inline constexpr uint16_t VK_F5 = 116;
inline constexpr uint16_t VK_F10 = 121;
inline constexpr uint16_t VK_F12 = 123;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Where a control lies in its parent: along an edge (alTop, alBottom,
// alLeft, alRight: the whole side, in that order, each after those already
// there), in what the others leave (alClient), or where it was put (alNone).
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// The parent's edges a control keeps its distance to when the parent's size
// changes: left and right both, it stretches; neither, it keeps its centre
// in proportion.
struct TAnchors {
    bool Left = true;
    bool Top = true;
    bool Right = false;
    bool Bottom = false;
    bool operator==(const TAnchors&) const = default;
};
// Bounds of a control's size; 0 is none.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
    bool operator==(const TSizeConstraints&) const = default;
};
// The scroll bars a control shows when its content overflows.
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
// A windowed control's frame: none or a single line.
enum class TBorderStyle { bsNone, bsSingle };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
// The mouse pointer's shapes, by the platform's numbers.
enum class TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crIBeam = -4,
    crSizeWE = -9,
    crHourGlass = -11,
    crHSplit = -14,
    crVSplit = -15,
    crHandPoint = -21,
};
