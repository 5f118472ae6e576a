#pragma once
// The common dialogs: open and save a file, choose a folder, a colour, a
// font. Execute shows the dialog modally and says whether the person
// accepted. With a modal hook installed (tests) the hook answers instead:
// it fills the dialog's fields and calls Accept.
#include <vector>

#include "platform/graphics/font.h"
#include "platform/rtl/component.h"

class TCommonDialog : public TComponent {
public:
    explicit TCommonDialog(TComponent* owner) : TComponent(owner) {}
    WideString ClassName() const override { return u"TCommonDialog"; }
    bool Execute();
    // For the hook: the person accepted what the fields hold.
    void Accept() { FAccepted = true; }
    WideString Title;

protected:
    // Shows the real dialog; true when accepted (the fields then hold the answer).
    virtual bool ShowDialog() = 0;

private:
    bool FAccepted = false;
};

// One entry of a filter text "description|pattern;pattern|...".
struct TFileFilter {
    WideString Description;
    std::vector<WideString> Patterns;
};
std::vector<TFileFilter> ParseFileFilter(const WideString& filter);
// Wildcards * and ?, without regard to case ("*.dis" matches "A.DIS").
bool MatchesFilePattern(const WideString& fileName, const WideString& pattern);

enum TOpenOption : uint32_t {
    ofOverwritePrompt = 1 << 0,
    ofFileMustExist = 1 << 1,
    ofPathMustExist = 1 << 2,
    ofHideReadOnly = 1 << 3,
};

class TOpenDialog : public TCommonDialog {
public:
    explicit TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}
    WideString ClassName() const override { return u"TOpenDialog"; }
    WideString Filter;
    int FilterIndex = 1; // 1-based
    WideString InitialDir;
    WideString FileName;
    WideString DefaultExt;
    uint32_t Options = 0;
    // Whether a name fits the filter chosen by FilterIndex.
    bool MatchesFilter(const WideString& fileName) const;

protected:
    bool ShowDialog() override;
    virtual bool Saving() const { return false; }
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}
    WideString ClassName() const override { return u"TSaveDialog"; }

protected:
    bool Saving() const override { return true; }
};

class TColorDialog : public TCommonDialog {
public:
    explicit TColorDialog(TComponent* owner) : TCommonDialog(owner) {}
    WideString ClassName() const override { return u"TColorDialog"; }
    TColor Color = clBlack;

protected:
    bool ShowDialog() override;
};

// The font dialog's options: fdEffects offers the effects, the colour among
// them (a button that opens the colour dialog).
inline constexpr uint32_t fdEffects = 0x1;

class TFontDialog : public TCommonDialog {
public:
    explicit TFontDialog(TComponent* owner) : TCommonDialog(owner) {}
    WideString ClassName() const override { return u"TFontDialog"; }
    TFont& Font() { return FFont; }
    uint32_t Options = fdEffects;

protected:
    bool ShowDialog() override;

private:
    TFont FFont;
};

// The folder chooser behind rtl::ChooseDirectory (installed by
// Application->Initialize): Directory in and out.
class TFolderDialog : public TCommonDialog {
public:
    explicit TFolderDialog(TComponent* owner) : TCommonDialog(owner) {}
    WideString ClassName() const override { return u"TFolderDialog"; }
    WideString Directory;

protected:
    bool ShowDialog() override;
};
