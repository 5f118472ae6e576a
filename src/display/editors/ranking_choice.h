#pragma once
// TRankingChoice: the F5 window as the key that opens it sees it: the code
// chosen, the filter switch and text, and the values it is given before it
// is shown. NewRankingChoice gives the F5 window (TDialogRankingParameters);
// tests give one of their own.
//
// ShowRankingParametersDialog fills it from the mediator, shows it and hands
// the choice to the mediator as a value, at each change and at its close; the
// window keeps the choice and the filter between openings.
#include <functional>
#include <map>
#include <memory>

#include "platform/rtl/string_types.h"

class TKVDbCompetitors;
class TMediator;

class TRankingChoice {
public:
    TRankingChoice() = default;
    TRankingChoice(const TRankingChoice&) = delete;
    TRankingChoice& operator=(const TRankingChoice&) = delete;
    virtual ~TRankingChoice() = default;

    // The code selected in the list; 0 = follow the timing program.
    virtual int GetSelectedCode() const = 0;
    virtual bool IsFilterActive() const = 0;
    virtual WideString GetFilterText() const = 0;
    // The table the filter editor works on (not owned).
    virtual void SetCompetitorTable(TKVDbCompetitors* table) = 0;
    // Fills the list; the selected code stays when it is still offered.
    virtual void SetChoices(const std::map<int, WideString>& choices) = 0;
    virtual void SetCaption(const WideString& caption) = 0;
    // Modal; the result is not looked at.
    virtual void Show() = 0;

    // Called after each change of the code, the filter switch or the filter
    // (the operator's, or the list's when it is filled).
    std::function<void()> OnChange;

protected:
    void Changed() const {
        if (OnChange) OnChange();
    }
};

// The F5 window, made when it is first given something (a board that never
// opens F5 makes no form).
std::unique_ptr<TRankingChoice> NewRankingChoice();

// F5: nothing unless the mediator can choose now; else the window is given
// the competitors table, the choices and its caption ("Classement (F5)") and
// shown. While it is open, each change is handed to the mediator at once, so
// that a rebuild behind it shows the selection so far; once it is closed, its
// choice is made the mediator's (page 1, rebuilt).
void ShowRankingParametersDialog(TMediator& mediator, TRankingChoice& choice);
