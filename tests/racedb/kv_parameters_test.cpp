/*
 * Checks what TKVParameters answers when a program overrides nothing but GetProgramParameters. The
 * calls go through a base reference, so an answer comes from the base class unless the small
 * program here replaces it. The last test follows the registered settings object, a state shared
 * across tests that a scoped guard sets and takes back.
 */
#include "racedb/kv_parameters.h"

#include <gtest/gtest.h>

#include <vector>

#include "racedb/kvdb_parameters.h"

namespace {

// A program that provides nothing but its parameter table.
class TProgramParameters : public TKVParameters {
public:
    TKVDbParameters* GetProgramParameters() override { return &FTable; }

private:
    TKVDbParameters FTable{0, "", "Ski"};
};

TEST(KVParametersTest, WhatIsNotOverriddenProvidesNothing) {
    TProgramParameters program;
    TKVParameters& parameters = program;
    EXPECT_EQ(parameters.GetProgramParameters()->GetSectionName(), "Ski");
    EXPECT_EQ(parameters.SelectEvent(), 0);
    TKVIntList first, second, third;
    // One entry each in first and third, none in second: a default that added to or emptied a list
    // would move the total of 2 checked at the end.
    first.Add(3);
    third.Add(4);
    // Starts true so that a default writing false would show.
    bool runOwn = true;
    std::map<int, int> starts;
    for (int entry : {1, 19}) {
        EXPECT_FALSE(parameters.IsCustomStartList(entry));
        EXPECT_EQ(parameters.GetCustomStartListCaption(entry), u"");
        EXPECT_FALSE(parameters.MakeCustomStartList(entry, nullptr, first, second, third, runOwn));
    }
    for (int mode : {1, 9}) {
        EXPECT_FALSE(parameters.IsCustomStartTime(mode));
        EXPECT_EQ(parameters.GetCustomStartTimeCaption(mode), u"");
        EXPECT_EQ(parameters.MakeCustomStartTimes(mode, nullptr, first, starts), 0);
    }
    EXPECT_EQ(first.Count() + second.Count() + third.Count(), 2);
    EXPECT_TRUE(runOwn);
    EXPECT_TRUE(starts.empty());
}

TEST(KVParametersTest, TheOperationsThatNothingCallsAnswerZeroEmptyOrTwo) {
    TProgramParameters program;
    TKVParameters& p = program;
    const std::vector<int> zeros{p.Reserved01(), p.Reserved03(), p.Reserved05(), p.Reserved07(),
                                 p.Reserved10(), p.Reserved12(), p.Reserved13(), p.Reserved16(),
                                 p.Reserved18(), p.Reserved19(), p.Reserved21(), p.Reserved23(),
                                 p.Reserved25(), p.Reserved27(), p.Reserved29(), p.Reserved32(),
                                 p.Reserved35(), p.Reserved37()};
    // The comparison covers the length too, so a call added to the list above needs this 18 raised
    // with it.
    EXPECT_EQ(zeros, std::vector<int>(18, 0));
    // The joined text is empty only if each of the four parts is.
    EXPECT_EQ(p.Reserved08() + p.Reserved11() + p.Reserved14() + p.Reserved17(), u"");
    EXPECT_EQ(p.Reserved31(), 2);
    EXPECT_EQ(p.Reserved34(), 2);
    p.Reserved02();
    p.Reserved04();
    p.Reserved06();
    p.Reserved09();
    p.Reserved15();
    p.Reserved20();
    p.Reserved22();
    p.Reserved24();
    p.Reserved26();
    p.Reserved28();
    p.Reserved30();
    p.Reserved33();
    p.Reserved36();
    p.Reserved38();
}

TEST(KVParametersTest, TheProgramRegistersItsSettingsObject) {
    // Fails if an earlier test in the same process left an object registered.
    EXPECT_EQ(RegisteredParameters(), nullptr);
    TProgramParameters program;
    {
        // The inner block ends the registration while program still exists, so the registered
        // pointer never outlives its object.
        TScopedRegisteredParameters registered(&program);
        EXPECT_EQ(RegisteredParameters(), &program);
    }
    EXPECT_EQ(RegisteredParameters(), nullptr);
}

} // namespace
