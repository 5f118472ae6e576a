#pragma once
// What a grid column shows: its content code, the value of LUMENO_ZONE<n> in
// the event's timing parameters. The numbers are stored there and in the
// models, so they never change. "I" below is the event's intermediate count.
//
//   1 .. 99          the competitor field of that id (the bib field: the bib)
//   200 + k          intermediate time k (k = 1 .. I)
//   400 + k          sector time k (k = 1 .. I + 1, the last ends at the finish)
//   600 + k          speed k (k = 1 .. I)
//   900 + h          the result of heat h in an event ranking (h = 1 .. 9)
//   parallel only:   120 + r, 130 + r, 190 + r the time, difference and gap
//                    of run r; 200 + 10 r + j, 400 + 10 r + j intermediate
//                    and sector j of run r
enum TGridContent : int {
    gcNothing = 0,
    gcLastCompetitorField = 99,
    gcRank = 101, // the start order in a start list, a duel's or heat's result in a round
    gcTime = 102, // the result time (a speed in a speed ranking), the running time on course
    gcGap = 103,
    gcPenalty = 104,
    gcSkiTime = 121, // the time without penalty; in a parallel heat run 1's time
    gcShots = 122,
    gcMedal = 131,
    gcTimeSeconds = 141, // gcTime written as whole seconds ("HHMMSS")
    gcGapSeconds = 142,
    gcCategoryRank = 161,
    gcSexRank = 162,
    gcInterBase = 200,
    gcSectorBase = 400,
    gcSpeedBase = 600,
    gcHeatBase = 900,
    gcRunTimeBase = 120,
    gcRunDifferenceBase = 130,
    gcRunGapBase = 190,
};

// The status of a competitor's time infos (column 1): 0 none.
enum TCompetitorStatus : int {
    csNone = 0,
    csAbsent = 1,
    csAbandon = 2,
    csDisqualified = 3,
};
