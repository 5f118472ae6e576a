#pragma once
// TKVTimeInfosDialog: what the time-infos tables need of the dialog that
// edits one bib's values, which the dialog library builds. The library
// installs its maker; until it does, no dialog is made.
#include <functional>
#include <memory>

class TKVDbCompetitors;
class TKVDbCustomTimeInfos;

class TKVTimeInfosDialog {
public:
    virtual ~TKVTimeInfosDialog() = default;
    // Leaves editable only the columns that stay editable when locked.
    virtual void Lock() = 0;
    virtual void SelectBib(int bib) = 0;
    // Sets the editors up from the column description and loads the values.
    virtual void Prepare() = 0;
};

using TKVTimeInfosDialogMaker = std::function<std::unique_ptr<TKVTimeInfosDialog>(
    bool penaltyAsNumber, TKVDbCustomTimeInfos& table, TKVDbCompetitors* competitors)>;

// Installs the maker (an empty one removes it); returns the previous one.
TKVTimeInfosDialogMaker SetTimeInfosDialogMaker(TKVTimeInfosDialogMaker maker);
// A new dialog, or null when no maker is installed.
std::unique_ptr<TKVTimeInfosDialog> MakeTimeInfosDialog(bool penaltyAsNumber,
                                                        TKVDbCustomTimeInfos& table,
                                                        TKVDbCompetitors* competitors);
