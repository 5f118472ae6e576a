/*
 * Checks that registered release functions run in registration order, with duplicates and null
 * left out, by having each append its name to a shared string.
 */
#include "foundation/library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string gReleased;

void ReleaseChooser() { gReleased += "chooser;"; }

void ReleaseOther() { gReleased += "other;"; }

TEST(Library, ReleasesRunInOrderAndASecondCallIsHarmless) {
    RegisterLibraryRelease(&ReleaseChooser);
    RegisterLibraryRelease(&ReleaseOther);
    RegisterLibraryRelease(&ReleaseChooser); // kept once
    RegisterLibraryRelease(nullptr);

    gReleased.clear();
    ReleaseLibrarySingletons();
    EXPECT_EQ(gReleased, "chooser;other;");

    // The list survives a run, so both functions run again.
    ReleaseLibrarySingletons();
    EXPECT_EQ(gReleased, "chooser;other;chooser;other;");
}

} // namespace
