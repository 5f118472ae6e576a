/*
 * These tests drive the file, memory and resource streams through real files in temporary
 * directories and compare sizes, positions, bytes and French error messages. The file streams are
 * checked for open modes, for sharing between two streams of one process and for errors that give
 * the full path of a name passed as relative. Tests using relative names change the working
 * directory of the whole process and put it back at their end. The resource tests read entries
 * that are registered during static initialisation, before any test body runs.
 */
#include "unicode/text/uc_streams.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "support/temp_dir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Other readers are let in beside this mode, while writers are refused.
constexpr uint16_t kReadShared = fmOpenRead | fmShareDenyWrite;

TEST(UcFileStream, CreateEmptiesAndOpenReads) {
    TempDir dir;
    WriteBytes(dir.Path() / "f", "old content");
    {
        TUcFileStream stream(dir.Wide("f"), fmCreate);
        EXPECT_EQ(stream.Size(), 0);
        stream.WriteBuffer("new", 3);
    }
    EXPECT_EQ(ReadBytes(dir.Path() / "f"), "new");

    TUcFileStream stream(dir.Wide("f"), kReadShared);
    stream.Seek(0, TSeekOrigin::soEnd);
    EXPECT_EQ(stream.Position(), 3);
    stream.SetPosition(1);
    // The buffer is larger than what remains: from position 1 of the three bytes only "ew" is
    // left, so Read returns 2 instead of raising.
    char buffer[63] = {};
    EXPECT_EQ(stream.Read(buffer, 63), 2);
    EXPECT_EQ(std::string(buffer, 2), "ew");
}

TEST(UcFileStream, FailuresNameTheFullPath) {
    TempDir dir;
    // The names below are relative so that the expected messages prove the stream expanded them
    // against the working directory.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    try {
        TUcFileStream stream(u"missing.ini", kReadShared);
        FAIL() << "opened a missing file";
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), u"Impossible d'ouvrir le fichier " + dir.Wide("missing.ini"));
    }
    try {
        TUcFileStream stream(u"nofolder/new.ini", fmCreate);
        FAIL() << "created a file in a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), u"Impossible de créer le fichier " + dir.Wide("nofolder/new.ini"));
    }
    EXPECT_THROW(TUcFileStream(dir.Wide(""), kReadShared), EFOpenError); // a directory
    std::filesystem::current_path(previous);
}

TEST(UcFileStream, WholeFileSavesNameTheFullPathWhenTheyFail) {
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Both ways of saving a whole file must report the same text, with the absolute path.
    const WideString message = u"Impossible de créer le fichier " + dir.Wide("nofolder/new.ini");
    try {
        WriteWholeFile(u"nofolder/new.ini", [](TStream& out) { out.WriteBuffer("x", 1); });
        // ADD_FAILURE does not return, so the second check and the restoring of the working
        // directory still run.
        ADD_FAILURE() << "created a file in a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    TUcMemoryStream memory;
    try {
        memory.SaveToFile(u"nofolder/new.ini");
        ADD_FAILURE() << "created a file in a missing folder";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    std::filesystem::current_path(previous);
}

TEST(UcFileStream, SharingIsKeptWithinTheProcess) {
    TempDir dir;
    WriteBytes(dir.Path() / "f", "data");
    const WideString name = dir.Wide("f");
    // The stream opened with `first` stays open while one with `second` is tried on the same file.
    struct Case {
        const char* label;
        uint16_t first, second;
        bool secondOpens;
    };
    // Sharing is judged both ways: the first stream must permit the access the second asks for,
    // and the second must tolerate the access the first already has. A reader denying writes
    // therefore fails beside an open writer, although that writer shares everything.
    const Case cases[] = {
        {"two readers letting others read", kReadShared, kReadShared, true},
        {"writer after a reader", kReadShared, fmOpenWrite | fmShareDenyNone, false},
        {"creator after a reader", kReadShared, fmCreate, false},
        {"reader after an exclusive reader", fmOpenRead | fmShareExclusive, kReadShared, false},
        {"writer beside a sharing writer", fmOpenReadWrite | fmShareDenyNone,
         fmOpenWrite | fmShareDenyNone, true},
        {"reader denying writes beside a writer", fmOpenReadWrite | fmShareDenyNone, kReadShared,
         false},
        {"reader after a creator", fmCreate, kReadShared, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The content is put back before each row, ahead of the first open, so that the later
        // check for "data" has a known start.
        WriteBytes(dir.Path() / "f", "data");
        TUcFileStream first(name, c.first);
        if (c.secondOpens) {
            EXPECT_NO_THROW(TUcFileStream(name, c.second));
        } else {
            EXPECT_THROW(TUcFileStream(name, c.second), EStreamError);
            // A first stream opened with fmCreate has emptied the file itself, so its content says
            // nothing about the refused second open.
            if (c.first != fmCreate) {
                EXPECT_EQ(ReadBytes(dir.Path() / "f"), "data"); // not emptied
            }
        }
    }
    TUcFileStream again(name, fmOpenWrite | fmShareExclusive); // every stream above is closed
}

TEST(UcMemoryStream, LoadsAndReplacesWholeFiles) {
    TempDir dir;
    WriteBytes(dir.Path() / "f", std::string("a\0b", 3));
    TUcMemoryStream stream;
    stream.LoadFromFile(dir.Wide("f"));
    EXPECT_EQ(stream.Size(), 3);
    // Loading leaves the position at 0, so this overwrites the first byte: a, NUL, b becomes c,
    // NUL, b and the size stays 3.
    stream.Write("c", 1);
    stream.SaveToFile(dir.Wide("g"));
    EXPECT_EQ(ReadBytes(dir.Path() / "g"), std::string("c\0b", 3));
    EXPECT_THROW(stream.LoadFromFile(dir.Wide("missing")), EFOpenError);
}

const char kLogo[] = "PNG bytes";
// The size leaves out the literal's terminating NUL, giving the 9 bytes expected below.
const bool kLogoRegistered = RegisterUcResource(u"RCDATA", u"LOGO", kLogo, sizeof kLogo - 1);
// The name "#101" is the text form of the integer identifier 101, which the test passes as a
// number.
const bool kNumberRegistered = RegisterUcResource(u"RCDATA", u"#101", kLogo, 3);

TEST(UcResourceStream, ReadsTheProgramsResourcesOnly) {
    ASSERT_TRUE(kLogoRegistered && kNumberRegistered);
    // Name and type were registered in capitals; finding them in small letters shows that the
    // lookup ignores case.
    TUcResourceStream stream(nullptr, u"logo", u"rcdata");
    EXPECT_EQ(stream.Size(), 9);
    char buffer[9];
    stream.ReadBuffer(buffer, 9);
    EXPECT_EQ(std::string(buffer, 9), "PNG bytes");
    EXPECT_THROW(stream.Write("x", 1), EStreamError);
    EXPECT_EQ(TUcResourceStream(nullptr, 101, u"RCDATA").Size(), 3);

    TempDir dir;
    // ReadBuffer has left the position at the end, yet all nine bytes are saved: SaveToFile does
    // not start from the position.
    stream.SaveToFile(dir.Wide("logo.png"));
    EXPECT_EQ(ReadBytes(dir.Path() / "logo.png"), "PNG bytes");
    try {
        TUcResourceStream missing(nullptr, u"NONE", u"RCDATA");
        FAIL() << "found a missing resource";
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), u"Ressource NONE non trouvée");
    }
}

} // namespace
