#include "racedb/kv_parameters.h"

#include <gtest/gtest.h>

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
    first.Add(3);
    third.Add(4);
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

TEST(KVParametersTest, TheProgramRegistersItsSettingsObject) {
    EXPECT_EQ(RegisteredParameters(), nullptr);
    TProgramParameters program;
    SetRegisteredParameters(&program);
    EXPECT_EQ(RegisteredParameters(), &program);
    SetRegisteredParameters(nullptr);
    EXPECT_EQ(RegisteredParameters(), nullptr);
}

} // namespace
