#pragma once
// TSettingsHost: the board's window as the settings dialog (F1) edits it:
// beyond what the modules need of it (TDisplayHost), the window as a form
// (position, border, client size, colour), the language of the texts, the
// model's name, and the user text and logos. The main window is one; the
// dialog names no window of its own.
#include <map>

#include "display/modules/display_host.h"

class TForm;

class TSettingsHost : public TDisplayHost {
public:
    // The board's window.
    virtual TForm& GetBoardForm() = 0;
    virtual int GetLanguage() const = 0;
    virtual void SetLanguage(int code) = 0;
    // The languages offered, by code: 0 "Français" always, the others whose
    // file is in the start directory.
    virtual std::map<int, WideString> GetLanguages() const = 0;
    virtual WideString GetModelName() const = 0;
    virtual void SetModelName(const WideString& name) = 0;
    virtual void SetUserText(const WideString& text) = 0;
    virtual void SetUserLogo(int index, const WideString& file) = 0;
    virtual void SetUserLogoDuration(int ms) = 0;
};
