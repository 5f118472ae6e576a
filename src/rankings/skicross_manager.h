#pragma once
// TKVManageSkicross: one round of a ski-cross event (or of the other
// heat-of-N formats, disciplines 22 and 42), round 1 the final. Slot s of
// heat h is start-list line (h - 1) x N + s, N = SKICROSS_NUMBER_BY_SERIE;
// the round's time infos hold one row per heat (C_NUM the heat number) whose
// data column s is the result of slot s: 1..N the place, 11-13 the statuses
// 1-3 (status + 10), 0 none yet. Only slots 1-8 carry a result.
//
// With N of 0 or below no bib has a heat. Queries outside the heat and slot
// ranges answer 0, colour 0xFFFFFF or the empty text. Tables given as owned
// are deleted with the manager; Refresh brings their copies up to date.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/rtl/string_types.h"

class TDbCompetitors;
class TKVDbParameters;
class TKVDbStartList;
class TKVDbTimeInfos;
template <typename T> class TKVList2;

class TKVManageSkicross {
public:
    static constexpr int kResultSlots = 8;
    static constexpr TColor kNoColour = 0xFFFFFF;
    // The place of a bib without qualification place in colour mode 1.
    static constexpr int kNoQualifPlace = 999999;

    TKVManageSkicross();
    TKVManageSkicross(const TKVManageSkicross&) = delete;
    TKVManageSkicross& operator=(const TKVManageSkicross&) = delete;
    virtual ~TKVManageSkicross();

    virtual void SetRound(int round) { mRound = round; }
    virtual void SetParameters(TKVDbParameters* parameters) { mParameters = parameters; }
    virtual void SetCompetitors(TDbCompetitors* competitors) { mCompetitors = competitors; }
    virtual void SetStartList(TKVDbStartList* list, bool owned);
    virtual void SetTimeInfos(TKVDbTimeInfos* table, bool owned);
    // Bib -> place in the qualifying event's ranking; copied.
    virtual void SetQualifPlaces(const std::unordered_map<int, int>& places) {
        mQualifPlaces = places;
    }
    virtual void LoadSettings();
    virtual void Refresh();

    virtual TKVDbParameters* GetParameters() const { return mParameters; }
    virtual TDbCompetitors* GetCompetitors() const { return mCompetitors; }
    virtual TKVDbStartList* GetStartList() const { return mStartList; }
    virtual TKVDbTimeInfos* GetTimeInfos() const { return mTimeInfos; }
    // Opens the start-list editor on the round's list (heats of N, N x the
    // heat count rows when both are known, empty rows kept); its modal
    // result, 0 without a list, competitors or editor.
    virtual int EditStartList();
    virtual int GetRound() const { return mRound; }
    virtual int GetHeatCount() const { return mHeatCount; }
    virtual int GetPerHeat() const { return mPerHeat; }
    virtual int GetHeatOfBib(int bib) const;
    virtual int GetCompetitorAt(int heat, int slot) const;
    virtual int GetPlaceInHeat(int bib) const;
    virtual int GetCompetitorAtPlace(int heat, int place) const;
    virtual int GetStatusInHeat(int bib) const;
    virtual WideString GetPlaceText(int bib) const;
    virtual bool GetUseColour() const { return mUseColour; }
    virtual TColor GetColour(int bib) const;
    virtual AnsiString GetTextColour(int bib) const;
    // Each bib placed 1 to N / 2 in its heat, once, in start-list order.
    virtual void GetQualified(TKVList2<int>& list) const;

    // The bib's position among its heat's bibs by ascending bib, or by
    // qualification place (stable: equal places keep slot order); 0 without heat.
    int GetStartOrderInHeat(int bib) const;
    int GetQualifOrderInHeat(int bib) const;
    int GetQualifPlace(int bib) const;

private:
    // The bib's slot (1..N) and heat; false without heat.
    bool Locate(int bib, int& heat, int& slot) const;
    // The result stored for a slot: 0 beyond slot 8 or without a row.
    int ResultAt(int heat, int slot) const;
    int ResultOf(int bib) const;
    // The non-zero bibs of the heat in slot order, within the start list.
    std::vector<int> HeatBibs(int heat) const;
    int ColourIndex(int bib) const;

    int mRound = 0;
    int mHeatCount = 0;
    int mPerHeat = 0;
    bool mUseColour = false;
    int mColourMode = 0;
    std::vector<TColor> mColours;
    std::vector<WideString> mTextColours;
    TKVDbParameters* mParameters = nullptr;
    TDbCompetitors* mCompetitors = nullptr;
    TKVDbStartList* mStartList = nullptr;
    std::unique_ptr<TKVDbStartList> mOwnedStartList;
    TKVDbTimeInfos* mTimeInfos = nullptr;
    std::unique_ptr<TKVDbTimeInfos> mOwnedTimeInfos;
    std::unordered_map<int, int> mQualifPlaces;
};
