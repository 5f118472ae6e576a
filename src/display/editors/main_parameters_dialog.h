#pragma once
// TDialogMainFormParameters: the operator's settings window (F1, and once at
// every start). It holds no copy of the settings: it reads them from the main
// window and the mediator when it is built and writes every change straight
// back, while the board keeps ticking behind its modal loop. Closing it saves
// the board to lumeno.ini of the start directory. It opens with the keys on
// its Ok button, so the board's keys pressed while it is in front change no
// setting, and Return or Esc closes it.
//
// The same window holds the layout editor: the module list, the window size
// and colour and the Save button appear in an editing mode that Ctrl+Alt+E
// switches on (it doubles the window's width); loading a model, rescaling the
// board and the grids' font steps are always offered.
//
// A model that cannot be written (read-only directory, full disk) is said in
// one error box naming the file, and the old file stays whole.
#include <array>

#include "dialogs/kv_dialog_parameters.h"

class TSettingsHost;
class TKVButton;
class TKVCheckBox;
class TKVComboBox;
class TKVEditColor;
class TKVEditNum;
class TKVEditTime;
class TKVGroupBox;
class TKVLabel;
class TKVLabelInfo;
class TKVStringGrid;
class TKVUpDown;
class TKVActionList;
class TUcAction;
class TUcEdit;

class TDialogMainFormParameters : public TKVDialogParameters {
public:
    // The designed client area; the editing mode doubles the width.
    static constexpr int kDesignedWidth = 451;
    static constexpr int kDesignedHeight = 504;
    // Rows of the module list after its title row.
    static constexpr int kListedModules = 99;

    TDialogMainFormParameters(TComponent* owner, TSettingsHost& host);
    WideString ClassName() const override { return u"TDialogMainFormParameters"; }

    // Runs after the dialog's texts were translated again; nothing here.
    virtual void TranslatedHook() {}

    // The main window's model name, client size and colour, shown without
    // running the change handlers.
    void ShowWindowSettings();
    // Loads a model file (strict outside the editing mode, tolerant in it) and
    // names the model after the file; nothing when the file does not exist.
    void LoadModel(const WideString& fileName);
    bool EditingMode() const;

    TKVGroupBox* GBData;
    TKVComboBox* CBLangage;
    TKVGroupBox* GBWindow;
    TKVEditNum* EditWidth;
    TKVEditNum* EditHeight;
    TKVUpDown* UpDownWidth;
    TKVUpDown* UpDownHeight;
    TKVEditColor* EditColor;
    TKVGroupBox* GBDisplayModule;
    TKVStringGrid* Grid;
    TKVButton* BtnNew;
    TKVButton* BtnModify;
    TKVButton* BtnDelete;
    TKVButton* BtnUp;
    TKVButton* BtnDown;
    TKVButton* BtnCopy;
    TKVButton* BtnPaste;
    TKVButton* BtnMove;
    TKVButton* BtnFontSub1;
    TKVButton* BtnFontAdd1;
    TKVGroupBox* GBDisplay;
    TKVEditNum* EditX;
    TKVEditNum* EditY;
    TKVUpDown* UpDownX;
    TKVUpDown* UpDownY;
    TKVLabelInfo* LabelModelName;
    TKVCheckBox* CBBorder;
    TKVButton* BtnLoad;
    TKVButton* BtnResize;
    TKVButton* BtnFontSizeUp;
    TKVButton* BtnFontSizeDown;
    TKVButton* BtnSave;
    TKVGroupBox* GBLogos;
    std::array<TUcEdit*, 3> EditLogoUser;
    std::array<TKVButton*, 3> BtnLogo;
    std::array<TKVButton*, 3> BtnDeleteLogo;
    TKVEditTime* EditTimeLogo;
    TUcEdit* EditTextUser;
    TKVGroupBox* GBDirectory;
    TUcEdit* EditDirectory;
    TKVButton* BtnDirectory;
    TKVLabel* LabelServer;
    TUcEdit* EditServer;
    TKVGroupBox* GBRanking;
    TKVLabel* LabelRanking1;
    TKVLabel* LabelRanking2;
    TKVLabel* LabelRanking3;
    TKVEditNum* EditRankingNbrPage;
    TKVEditTime* EditRankingTimePage1;
    TKVEditTime* EditRankingTimePageX;
    TKVCheckBox* CBScrollbar;
    TKVLabelInfo* LabelModelEdit;
    TKVActionList* ActionList;
    TUcAction* ActionEdit;

    // Handlers, public so that the form's keys and tests reach them.
    void CBLangageSelect();
    void EditDirectoryChange();
    void CBBorderClick();
    void CBScrollbarClick();
    void EditRankingChange();
    void ActionEditExecute();
    void BtnNewClick();
    void BtnModifyClick();
    void BtnDeleteClick();
    void BtnUpClick();
    void BtnDownClick();
    void BtnCopyClick();
    void BtnPasteClick();
    void BtnMoveClick();
    void BtnResizeClick();
    void BtnLoadClick();
    void BtnSaveClick();

private:
    void MakeSettingsSide();
    void MakeDisplayGroup();
    void MakeLogosGroup();
    void MakeDirectoryGroup();
    void MakeRankingGroup();
    void MakeEditorSide();
    void MakeModuleList();
    void FillSettings();
    void HookSettings();
    void HookWindowSettings(bool hooked);
    void HookEditorButtons();
    void EnablePagingEditors();
    void Translate();
    void SetSelection(int top, int bottom);
    void RepaintList();
    // Writes the board to the file; false, after one error box naming the
    // file, when it could not be written.
    bool SaveModel(const WideString& fileName);

    TSettingsHost& FHost;
};

// Makes the settings dialog for the board's window, captions it, shows it
// modally and deletes it.
void ShowMainParametersDialog(TSettingsHost& host);
