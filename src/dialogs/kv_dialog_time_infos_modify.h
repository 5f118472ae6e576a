#pragma once
// The time-info editor: the values of one competitor at a time in a
// time-infos table. TKVDialogCustomTimeInfosModify holds the competitor
// selector and binds every editor of the form to the table column its
// DBIndex names (captions, limits, load, compare, collect);
// TKVDialogTimeInfosModify adds the editors of the 30 standard columns and
// the time calculator. A competitor's changes are written when another
// competitor is selected and when the dialog closes: only the columns whose
// editor differs from the stored value, so a column left alone keeps its
// stored value to the millisecond. A failed write keeps that competitor
// selected with the edits (the dialog stays open when closing).
#include <cstdint>
#include <map>
#include <vector>

#include "controls/kv_button.h"
#include "controls/kv_combo_box.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_edit_time.h"
#include "controls/kv_label_info.h"
#include "controls/kv_std_controls.h"
#include "dialogs/kv_dialog.h"
#include "racedb/time_infos_dialog.h"

class TKVDbCompetitors;
class TKVDbCustomTimeInfos;

class TKVDialogCustomTimeInfosModify : public TKVDialog, public TKVTimeInfosDialog {
public:
    // Bibs from 1 to this are selected and saved.
    static constexpr int32_t kMaxBib = 99999;

    TKVDialogCustomTimeInfosModify(TComponent* owner, TKVDbCustomTimeInfos& timeInfos,
                                   TKVDbCompetitors* competitors);
    WideString ClassName() const override { return u"TKVDialogCustomTimeInfosModify"; }

    // Page Up: the listed bib before; Page Down: the one after.
    void DoShortCut(uint16_t key, bool& handled) override;
    virtual void LoadCompetitor();
    // False when the write failed (the error was shown).
    virtual bool SaveCompetitor();
    virtual bool HasChanged();
    virtual void SetRestricted();
    virtual void SetBibs(const std::vector<int>& bibs);
    virtual void AddBibs(const std::vector<int>& bibs);
    virtual void SetBib(int bib);
    virtual void BuildInterface();

    // The data layer's seam.
    void Lock() override { SetRestricted(); }
    void SelectBib(int bib) override { SetBib(bib); }
    void Prepare() override { BuildInterface(); }

    const std::vector<int>& Bibs() const { return FBibs; }
    int CurrentBib() const { return FCurrentBib; }

    void EditNumChange();
    void UDNumUp();
    void UDNumDown();
    void BtnCancelClick() { LoadCompetitor(); }
    void BtnCloseClick() { Close(); }

    TKVGroupBox* GroupBox1;
    TKVLabelInfo* LabelInfo;
    TKVLabel* LabelNum;
    TKVEditNum* EditNum;
    TKVUpDown* UDNum;
    TKVButton* BtnCancelEdits;
    TKVButton* BtnClose;

protected:
    TKVDbCustomTimeInfos& TimeInfos() const { return *FTimeInfos; }

private:
    // Keep (also done by Load): each editor's value taken as the one shown,
    // what Compare and Collect measure changes against.
    enum class TBinding { Describe, Restrict, Load, Keep, Compare, Collect };
    using TCollected = std::map<int, AnsiString>;
    // One walk over the children of a container; true when Compare found a
    // change.
    bool Bind(TWinControl& container, TBinding operation, TCollected* collected);
    bool BindControl(TControl& control, TBinding operation, TCollected* collected);
    // The editor's value as the column's stored text; compared with what
    // it showed after the load or the last save.
    AnsiString EditorText(TControl& control) const;
    AnsiString LoadedText(TControl& control, int column) const;
    void FormClose(TCloseAction& action);
    void SelectNumber(int bib);

    // What each editor showed: a column is written only when its editor
    // changed, never for a stored value the editor cannot show as it
    // stands, nor over a value the timing program wrote meanwhile.
    std::map<const TControl*, AnsiString> FShown;
    bool FInterfaceBuilt = false;
    std::vector<int> FBibs;
    bool FReady = false;
    int32_t FCurrentBib = 0;
    bool FRestricted = false;
    TKVDbCompetitors* FCompetitors;
    TKVDbCustomTimeInfos* FTimeInfos;
};

class TKVDialogTimeInfosModify : public TKVDialogCustomTimeInfosModify {
public:
    TKVDialogTimeInfosModify(TComponent* owner, bool penaltyIsNumber,
                             TKVDbCustomTimeInfos& timeInfos, TKVDbCompetitors* competitors);
    WideString ClassName() const override { return u"TKVDialogTimeInfosModify"; }
    void SetRestricted() override;
    void BtnComputeTimeClick();

    TKVGroupBox* GBInfos;
    TKVComboBox* EditStatus;
    TKVEditTime* KVEditTime1;
    TKVEditNum* EditPenalty;
    TKVEditTime* EditPenaltyTime;
    std::vector<TKVEditTime*> Inters; // KVEditTime3 ... KVEditTime11
    std::vector<TKVEditNum*> Speeds;  // KVEditNum1 ... KVEditNum9
    TKVEditAlpha* EditReason;
    TKVSpeedButton* BtnComputeTime;

private:
    TKVLabel* MakeLabel(int column, int left, int top);
    template <typename T> T* MakeEditor(int column, int left, int top, int width);
};

// Installs the editor as the maker of every time-infos table's edit dialog.
void InstallTimeInfosDialog();
