#pragma once
// TKVDialogCompetitorsFilter: edits one competitor filter of a table: up to
// three conditions (a field, an operator "=", "~" or "<>", and a value whose
// editor follows the field's kind), all of them or at least one to hold,
// and a title built from the conditions unless the user typed one. While
// the user edits, "Sélection : k/n" counts the competitors the filter
// selects. Filters load from and save to ".flt" files (the filter's text,
// UTF-16LE). The filter changes only when the dialog ends with OK.
//
// The controls are filled from the filter once, when the dialog first
// shows, so coming back from the file chooser or a message box keeps what
// the user did. A file that cannot be read or written is reported in an
// error box; saving replaces the file whole or not at all.
#include <array>
#include <cstdint>
#include <map>

#include "dialogs/kv_dialog.h"
#include "racedb/kv_prompts.h"

class TKVComboBox;
class TKVComboBoxText;
class TKVCompetitorsFilter;
class TKVDbCompetitors;
class TKVEditAlpha;
class TKVEditDate;
class TKVEditNum;
class TKVLabel;
class TKVLabelInfo;
class TKVRadioButton;

class TKVDialogCompetitorsFilter : public TKVDialog, public TKVModalDialog {
public:
    // The filter is edited in place; neither it nor the table is owned.
    TKVDialogCompetitorsFilter(TComponent* owner, TKVDbCompetitors& competitors,
                               TKVCompetitorsFilter& filter, bool showTitle);
    WideString ClassName() const override { return u"TKVDialogCompetitorsFilter"; }
    int ShowModal() override { return TKVDialog::ShowModal(); }

    // The controls of one condition.
    struct TRow {
        TKVComboBox* Field;
        TKVButton* Operator;
        TKVComboBox* Choice;
        TKVComboBoxText* Text;
        TKVLabel* FromLabel;
        TKVLabel* ToLabel;
        TKVEditNum* NumberFrom;
        TKVEditNum* NumberTo;
        TKVEditDate* DateFrom;
        TKVEditDate* DateTo;
        TKVCheckBox* Flag;
    };
    static constexpr int kRowCount = 3;

    void FormActivate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void LoadFromFilter(const TKVCompetitorsFilter& filter);
    void SaveToFilter(TKVCompetitorsFilter& filter) const;
    // Shows the value editors of the field's kind in a row (0 to 2).
    void ShowRowEditors(int row, int field, bool buildTitle, bool update);
    void BuildTitle();
    void UpdateSelection();

    void FieldChange(TObject* sender);
    void ValueChange(TObject* sender);
    void OperatorClick(TObject* sender);
    void CombinationClick(TObject* sender);
    void BtnLoadClick(TObject* sender);
    void BtnSaveClick(TObject* sender);

    TKVGroupBox* GB1;
    TKVRadioButton* RB1;
    TKVRadioButton* RB2;
    TKVLabelInfo* LabelInfoNumber;
    TKVLabel* LabelName;
    TKVEditAlpha* EditName;
    TKVButton* BtnLoad;
    TKVButton* BtnSave;
    std::array<TRow, kRowCount> Rows;

private:
    void MakeRow(int row, const std::map<int, WideString>& fields);
    void AttachHandlers(bool attach);
    void LoadCondition(int row, int field, int operation, const WideString& value);
    // Both number editors take the field's bounds and decimals.
    void SetNumberBounds(TRow& row, int field) const;
    WideString ConditionValue(const TRow& row, int field) const;
    WideString TitlePart(const TRow& row, int field) const;

    bool FShowTitle;
    WideString FTitle;
    TKVCompetitorsFilter* FFilter;
    TKVDbCompetitors* FCompetitors;
    // The controls hold the filter's state since the dialog was shown.
    bool FLoaded = false;
};
