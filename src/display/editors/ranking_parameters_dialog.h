#pragma once
// TDialogRankingParameters: the F5 window where the operator chooses the
// classification that the ranking grids show (0 follows the timing program,
// 1 the heat, 2 the event, 2 + n intermediate n) and whether a competitor
// filter applies to it. It decides nothing itself: it holds a choice code, a
// tick and a filter, kept between openings for the mediator to read.
//
// Esc does nothing here: the dialog's shortcut handling is off, so only OK
// or the close box end it.
#include <map>

#include "dialogs/kv_dialog.h"
#include "foundation/smart_ptr.h"

class TKVCheckBox;
class TKVComboBox;
class TKVCompetitorsFilter;
class TKVDbCompetitors;
class TKVGroupBox;

class TDialogRankingParameters : public TKVDialog {
public:
    explicit TDialogRankingParameters(TComponent* owner);
    TDialogRankingParameters(const TDialogRankingParameters&) = delete;
    TDialogRankingParameters& operator=(const TDialogRankingParameters&) = delete;
    ~TDialogRankingParameters() override;
    WideString ClassName() const override { return u"TDialogRankingParameters"; }

    // The table the filter editor works on (not owned; may be null). The
    // first table given makes the filter, which then stays for good.
    void SetCompetitorTable(TKVDbCompetitors* table);
    // Fills the list in code order; the code chosen before stays selected
    // when it is still offered, 0 otherwise.
    void SetClassificationChoices(const std::map<int, WideString>& choices);
    // The code selected; 0 when nothing is.
    int GetClassification() const;
    bool IsFilterActive() const;
    // The filter's CR-LF text form; empty without a filter.
    WideString GetFilterText() const;

    void UcFormShow(TObject* sender);
    void CBClassificationSelect(TObject* sender);
    void CBClassificationFilterClick(TObject* sender);

    TKVGroupBox* GB;
    TKVComboBox* CBClassification;
    TKVCheckBox* CBClassificationFilter;
    TKVDbCompetitors* CompetitorTable = nullptr;
    SmartPtr<TKVCompetitorsFilter> Filter;
};
