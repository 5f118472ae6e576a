/*
 * Runs timers on the real event loop, where a handler signals by changing a local that PumpUntil's
 * condition watches, and a wait that gives up fails the test.
 */
#include "platform/ui/timer.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/net/event_loop.h"
#include "platform/ui/application.h"

namespace {

TEST(Timer, FiresUntilDisabledAndMayFreeItselfInItsHandler) {
    int ticks = 0;
    auto timer = std::make_unique<TTimer>(nullptr);
    timer->SetInterval(1);
    timer->OnTimer = [&](TObject*) {
        // The reset destroys the timer from inside its own call, so nothing captured may be used
        // after it.
        if (++ticks == 3) timer.reset();
    };
    ASSERT_TRUE(net::PumpUntil([&] { return !timer; }, 5000));
    EXPECT_EQ(ticks, 3);
    TTimer stopped(nullptr);
    stopped.SetInterval(1);
    stopped.SetEnabled(false);
    stopped.OnTimer = [&](TObject*) { ++ticks; };
    TTimer zero(nullptr);
    zero.SetInterval(0); // stopped too
    zero.OnTimer = [&](TObject*) { ++ticks; };
    bool later = false;
    // Its interval of 30 leaves a timer of interval 1 ample time to raise ticks above 3 if it
    // still ran.
    TTimer marker(nullptr);
    marker.SetInterval(30);
    marker.OnTimer = [&](TObject*) { later = true; };
    ASSERT_TRUE(net::PumpUntil([&] { return later; }, 5000));
    EXPECT_EQ(ticks, 3);
}

TEST(Timer, WhatAHandlerThrowsGoesToOnException) {
    std::string seen;
    Application->OnException = [&](TObject*, const std::exception& e) { seen = e.what(); };
    TTimer timer(nullptr);
    timer.SetInterval(1);
    timer.OnTimer = [&](TObject*) {
        // Disabled before the throw, so one tick gives one exception.
        timer.SetEnabled(false);
        throw std::runtime_error("tick failed");
    };
    ASSERT_TRUE(net::PumpUntil([&] { return !seen.empty(); }, 5000));
    EXPECT_EQ(seen, "tick failed");
    Application->OnException = nullptr;
}

} // namespace
