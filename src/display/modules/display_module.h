#pragma once
// TDisplayModule: one element of the board (a text, a shape, an image or a
// grid). Each module owns exactly one control, made without owner or parent,
// so the module alone decides when it shows and when it goes; it reads and
// writes its own keys in one section of a display model, moves and rescales
// with the layout editor, and is refreshed on every timer tick.
//
// A module is made for the board it shows (its host: the window it is
// attached to, the board state it reads, its kind's parameters dialog).
//
// The type codes are stored in display models and the copy buffer: 11, not
// 4, is the grid; 0 stands for no module. Each kind says its own code; its
// name and its maker are the table of kinds' (module_factory.h).
#include "platform/rtl/string_types.h"

class TControl;
class TDisplayHost;
class TFont;
class TKVDbParameters;
class TWinControl;

inline constexpr int DISPLAY_MODULE_NONE = 0;
inline constexpr int DISPLAY_MODULE_TEXT = 1;
inline constexpr int DISPLAY_MODULE_SHAPE = 2;
inline constexpr int DISPLAY_MODULE_IMAGE = 3;
inline constexpr int DISPLAY_MODULE_GRID = 11;

class TDisplayModule {
public:
    explicit TDisplayModule(TDisplayHost& host) : FHost(host) {}
    TDisplayModule(const TDisplayModule&) = delete;
    TDisplayModule& operator=(const TDisplayModule&) = delete;
    virtual ~TDisplayModule() = default;

    // The kind's type code (DISPLAY_MODULE_TEXT...).
    virtual int GetTypeCode() const = 0;
    // The kind's type name in the table of kinds ("TEXT"...); empty for a
    // code the table has not.
    WideString GetTypeName() const;
    // Tells this module apart in the layout editor's list.
    virtual WideString GetDescription() const = 0;
    // Attaches the control to the window (null detaches it).
    virtual void SetParent(TWinControl* parent) = 0;
    virtual void Show() = 0;
    // Opens the kind's parameters dialog modally (the one its host's table
    // of editors gives for the kind) and returns when it closes.
    virtual void Edit();
    // Reads the module's keys from one section and applies them.
    virtual void Load(TKVDbParameters& parameters) = 0;
    // Writes the module's keys; false when a write failed (the keys after
    // the failing one are not written).
    virtual bool Save(TKVDbParameters& parameters) = 0;
    virtual void Move(int dx, int dy) = 0;
    virtual void Rescale(int oldWidth, int newWidth, int oldHeight, int newHeight) = 0;
    virtual void SetFont(const TFont& /*font*/) {}
    // A step in points (the layout editor passes +1 or -1).
    virtual void ChangeFontSize(int /*step*/) {}
    // Brings the control up to date from the live data; every timer tick.
    virtual void Refresh() = 0;

    // The board the module was made for.
    TDisplayHost& GetHost() const { return FHost; }

private:
    TDisplayHost& FHost;
};

// The geometry every kind shares. LEFT, TOP, WIDTH and HEIGHT of the control,
// read before a kind's own keys (0 when absent) and written likewise.
void LoadModuleBounds(TKVDbParameters& parameters, TControl& control);
void SaveModuleBounds(TKVDbParameters& parameters, const TControl& control);
// Left + dx, Top + dy; the size stays.
void MoveModuleControl(TControl& control, int dx, int dy);
// Each coordinate times the new size divided by the old one, product first,
// truncated toward zero; an old size of 0 leaves that direction as it is.
void RescaleModuleControl(TControl& control, int oldWidth, int newWidth, int oldHeight,
                          int newHeight);
// value * newSize / oldSize as the board scales it; value when oldSize is 0.
int ScaleModuleValue(int value, int newSize, int oldSize);
// A font size on a rescaled board: the mean of its width and height scalings.
int ScaleModuleFontSize(int size, int oldWidth, int newWidth, int oldHeight, int newHeight);
