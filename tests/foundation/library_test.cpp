#include "foundation/library.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/tracer.h"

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
    EXPECT_EQ(TracerInstance(), nullptr);

    ReleaseLibrarySingletons();
    EXPECT_EQ(gReleased, "chooser;other;chooser;other;");
    EXPECT_EQ(TracerInstance(), nullptr);
}

} // namespace
