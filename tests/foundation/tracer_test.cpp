/*
 * Checks that the tracer slot reads null before and after repeated deletions and the release of
 * the library's singletons, and that a guard lets exceptions pass.
 */
#include "foundation/tracer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/library.h"
#include "platform/rtl/exceptions.h"

namespace {

TEST(Tracer, TheSlotStaysEmptyThroughEveryDeletion) {
    EXPECT_EQ(TracerInstance(), nullptr);
    DeleteTracerInstance();
    DeleteTracerInstance();
    EXPECT_EQ(TracerInstance(), nullptr);
    ReleaseLibrarySingletons();
    EXPECT_EQ(TracerInstance(), nullptr);
}

TEST(Tracer, AnExceptionLeavesAGuardedScopeUnchanged) {
    // The auto parameter keeps the static type, so each error is thrown as its own class and not
    // cut down to a base.
    const auto guarded = [](auto error) {
        const TKVTracerGuard guard("LoadDisplay");
        throw error;
    };
    try {
        guarded(EConvertError(u"Ligne 3 : valeur incorrecte"));
        ADD_FAILURE() << "nothing thrown";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Ligne 3 : valeur incorrecte");
    }
    EXPECT_THROW(guarded(std::out_of_range("index")), std::out_of_range);
    { const TKVTracerGuard guard(AnsiString(1 << 16, 'x')); }
}

} // namespace
