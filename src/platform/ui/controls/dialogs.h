#pragma once
// The common dialogs: open and save a file, choose a folder, a colour, a
// font. Execute shows the dialog modally and says whether the person
// accepted (the find dialogs, not modal, only show: find_dialog.h). With a
// modal hook installed (tests) the hook answers instead:
// it fills the dialog's fields and calls Accept; a close check that refuses
// the answer asks the hook again, as the dialog stays open for a person.
#include <functional>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/rtl/component.h"
#include "platform/ui/form.h"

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
    // Whether the answer in the fields may close the dialog.
    virtual bool CanClose() { return true; }
    // Before the dialog shows: clears what an answer brings.
    virtual void Starting() {}
    // The answer was taken: what it changes beyond the dialog's fields.
    virtual void Accepted() {}
    // A dialog that stays open beside its form (find, replace) shows and
    // returns at once; the modal hook never answers it.
    virtual bool Modal() const { return true; }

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
    // Several files may be chosen (Files).
    ofAllowMultiSelect = 1 << 4,
    // Returned: the chosen name's extension is not DefaultExt.
    ofExtensionDifferent = 1 << 5,
    // Returned: the file is to be opened read-only (never, here: the
    // dialog offers no such box).
    ofReadOnly = 1 << 6,
};

// Whether a file or folder the dialog would list shows (path in full).
using TIncludeItemEvent =
    std::function<void(TObject* sender, const WideString& path, bool& include)>;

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
    // The chosen files in full, the first one also in FileName (one file
    // unless ofAllowMultiSelect).
    std::vector<WideString> Files;
    // Asked when the person confirms, with FileName and Files set: false
    // keeps the dialog open.
    TCloseQueryEvent OnCanClose;
    // Asked for every item the dialog lists.
    TIncludeItemEvent OnIncludeItem;
    // Whether a name fits the filter chosen by FilterIndex.
    bool MatchesFilter(const WideString& fileName) const;
    // OnIncludeItem's answer (true without it).
    bool DoIncludeItem(const WideString& path);
    // The close check of a confirmed choice: Files from FileName when the
    // answer gave only a name, FileName the first of Files, then OnCanClose.
    bool CanClose() override;

protected:
    bool ShowDialog() override;
    void Starting() override { Files.clear(); }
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

// A folder chosen in the platform's file dialog: Directory in and out. A
// Root makes the top of the tree: the dialog stays inside it and takes no
// folder outside it.
class TFolderDialog : public TCommonDialog {
public:
    explicit TFolderDialog(TComponent* owner) : TCommonDialog(owner) {}
    WideString ClassName() const override { return u"TFolderDialog"; }
    WideString Directory;
    WideString Root;
    // Directory is the root or lies inside it (always, without a root).
    bool CanClose() override;

protected:
    bool ShowDialog() override;
};
