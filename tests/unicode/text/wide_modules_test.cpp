/*
 * Covers three things: how the running program and a loaded library are named, how a missing
 * library or package is reported, and how error codes become texts or exceptions. A missing
 * library gives a null handle, while a missing package throws, so the two are tested differently.
 * The error tests set the locale or errno first, because the outcome depends on that process-wide
 * state.
 */
#include "unicode/text/wide_modules.h"

#include <cerrno>
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "support/comma_locale.h"
#include "unicode/text/wide_paths.h"

namespace {

TEST(WideModules, ProgramAndLibraryNames) {
    EXPECT_EQ(WideExtractFileName(WideGetModuleFileName()), u"unicode_text_tests");
    HMODULE library = WideSafeLoadLibrary(u"libm.so.6");
    ASSERT_NE(library, nullptr);
    EXPECT_NE(WideGetModuleFileName(library).find(u"libm"), WideString::npos);
    EXPECT_EQ(WideSafeLoadLibrary(u"no-such-library.so"), nullptr);
    // The message has to be read, hence a try block. Searching backwards from position 0 can match
    // only there, so this is a prefix test and any text after the line break is left free.
    try {
        WideLoadPackage(u"no-such-package.so");
        FAIL() << "loaded a missing package";
    } catch (const EPackageError& e) {
        EXPECT_EQ(e.Message().rfind(u"Impossible de charger le paquet no-such-package.so.\r\n", 0),
                  0u);
    }
}

TEST(WideModules, ErrorTextsAndCheckedCalls) {
    // The system's texts follow the process's locale; an unknown code is told
    // the same in every one.
    {
        const testsupport::ScopedLocale english({"C"});
        EXPECT_EQ(WideSysErrorMessage(ENOENT), u"No such file or directory");
        EXPECT_EQ(WideLibraryErrorMessage(u"kvlib", nullptr, 99999),
                  u"Unspecified error (99999) from kvlib.");
    }
    {
        const testsupport::ScopedLocale french({"fr_FR.UTF-8"});
        // The French locale may not be installed, and its checks are then skipped. They compare
        // two functions with each other, so no French system text is spelled out.
        if (french.Active()) {
            EXPECT_EQ(WideLibraryErrorMessage(u"kvlib", nullptr, ENOENT),
                      WideSysErrorMessage(ENOENT));
            EXPECT_EQ(WideLibraryErrorMessage(u"kvlib", nullptr, 99999),
                      u"Unspecified error (99999) from kvlib.");
        }
    }
    EXPECT_TRUE(CheckWin32Version(5, 1));
    EXPECT_FALSE(CheckWin32Version(10));
    EXPECT_EQ(WinCheckH(7), 7u);
    // Zero is a valid file handle but a failed plain handle: WinCheckFileH returns 0 and rejects
    // -1, while WinCheckH throws on 0.
    EXPECT_EQ(WinCheckFileH(0), 0);
    int value = 0;
    EXPECT_EQ(WinCheckP(&value), &value);
    errno = EACCES;
    EXPECT_THROW(WinCheckH(0), EOSError);
    EXPECT_THROW(WinCheckFileH(-1), EOSError);
    EXPECT_THROW(WinCheckP(nullptr), EOSError);
}

} // namespace
