#pragma once
// TRankingChoice: what the mediator needs of the F5 ranking dialog, so that
// the dialog (built with the dialogs) stays out of the mediator: the code
// chosen, the filter switch and text, and the values it is given before it
// is shown. Without an installed factory the mediator gets the F5 window
// (TDialogRankingParameters); tests install a factory of their own.
#include <functional>
#include <map>
#include <memory>

#include "platform/rtl/string_types.h"

class TKVDbCompetitors;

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
};

using TRankingChoiceFactory = std::function<std::unique_ptr<TRankingChoice>()>;

// Installs the factory the next mediator takes its dialog from; an empty
// function puts the F5 window back.
void SetRankingChoiceFactory(TRankingChoiceFactory factory);
std::unique_ptr<TRankingChoice> NewRankingChoice();
