#pragma once
// TModuleEditors: the parameters dialog of each module kind, by the kind's
// type code (DISPLAY_MODULE_TEXT...). A module opens its dialog through its
// host's table (TDisplayModule::Edit), which the window layer fills with the
// editors' dialogs: the modules name no dialog.
#include <functional>
#include <map>

class TDisplayModule;

class TModuleEditors {
public:
    // Opens the dialog of the module modally and returns when it closes.
    using TEditor = std::function<void(TDisplayModule& module)>;

    // The editor of modules of that type code (an empty one removes it).
    void Set(int typeCode, TEditor editor);
    // Opens the editor of the module's kind; false, with nothing opened, when
    // the table has none for it.
    bool Edit(TDisplayModule& module) const;

private:
    std::map<int, TEditor> FEditors;
};
