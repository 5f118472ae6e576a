// The event selection list: the 200 places of the event directory, the
// remembered choice, and opening the chosen event.
#include <gtest/gtest.h>

#include <string>

#include "event/parameters.h"
#include "event/start_directory.h"
#include "fixtures/event_directory.h"
#include "support/prompt_script.h"
#include "support/temp_dir.h"

namespace {

// Drives the event choice of TParameters against a temporary start directory, with a PromptScript
// that queues the user's answers and keeps what the last selection showed. The fixture writes the
// ini file and the events before it makes the parameters object, and each test then calls
// SelectEvent or OpenEvent. Places are numbered from 1, so 0 can stand for no choice.
const WideString kCaption = u"Sélection de l'épreuve";
// Shown for a place without a readable event; the titles read from an event end in +BITMAP0
// instead.
const WideString kEmpty = u"N.C.+BITMAP2";

class EventSelection : public testing::Test {
protected:
    EventSelection() {
        Start.WriteIni("Ski.ini", {u"[Parameters]", u"EVENT_DIRECTORY=" + Start.Wide() + u"Events",
                                   u"SOFTWARE_VERSION=2.22"});
        std::filesystem::create_directory(Start.Events());
        fixtures::WriteEventDirectory(Start.Events());
        Parameters = std::make_unique<TParameters>();
    }

    // Declared before Parameters so that it is destroyed after it.
    testsupport::StartDirectory Start;
    std::unique_ptr<TParameters> Parameters;
};

TEST_F(EventSelection, TheListShowsTwoHundredPlacesWithTheEventsTitles) {
    // Names in another case are found all the same.
    std::filesystem::rename(Start.Events() / "Event012.kvdb", Start.Events() / "EVENT012.KVDB");
    // Bytes taken before the list is built, to check that reading titles changes neither a
    // database nor a file that is none.
    const std::string event3 = testsupport::ReadBytes(Start.Events() / "Event003.kvdb");
    const std::string notDatabase = testsupport::ReadBytes(Start.Events() / "Event005.kvdb");
    testsupport::PromptScript user;
    user.ExpectSelect(kCaption, 3);
    EXPECT_EQ(Parameters->SelectEvent(u""), 3);
    EXPECT_EQ(testsupport::ReadBytes(Start.Events() / "Event003.kvdb"), event3);
    EXPECT_EQ(testsupport::ReadBytes(Start.Events() / "Event005.kvdb"), notDatabase);
    const auto& shown = user.LastSelection();
    ASSERT_EQ(shown.Titles.size(), 200u);
    ASSERT_EQ(shown.Dates.size(), 200u);
    EXPECT_EQ(shown.Titles[0], u"Coupe des Écrins\r\nSlalom géant de l'Eychauda+BITMAP0");
    // Dates count days: 46067 is 14 February 2026, so 46070 below is the 17th.
    EXPECT_EQ(shown.Dates[0], 46067);
    EXPECT_EQ(shown.Titles[2], u"Slalom / Nocturne+BITMAP0");
    EXPECT_EQ(shown.Dates[2], 46070);
    // Index 11 is place 12, the file renamed to upper case above.
    EXPECT_EQ(shown.Titles[11], u"Super-G\r\nEntraînement / non officiel+BITMAP0");
    EXPECT_EQ(shown.Dates[11], 46100);
    for (size_t i = 0; i < 200; ++i) {
        if (i == 0 || i == 2 || i == 11) continue;
        EXPECT_EQ(shown.Titles[i], kEmpty) << i + 1; // Event005.kvdb, no database, too
        EXPECT_EQ(shown.Dates[i], 0) << i + 1;
    }
}

TEST_F(EventSelection, TheLastChoiceIsPreselectedAcrossCallsAndInstances) {
    {
        testsupport::PromptScript user;
        user.ExpectSelect(u"Qualification", 12);
        EXPECT_EQ(Parameters->SelectEvent(u"Qualification"), 12);
    }
    std::unique_ptr<TParameters> other(NewParameters());
    testsupport::PromptScript user;
    // The answer 0 does not replace the remembered 12, so the second call still preselects 12; its
    // answer 150 is what the third call, on the other object, preselects.
    user.ExpectSelect(kCaption, 0).ExpectSelect(kCaption, 150).ExpectSelect(kCaption, 0);
    EXPECT_EQ(other->SelectEvent(), 0);
    EXPECT_EQ(user.LastSelection().Preselected, 12);
    EXPECT_EQ(Parameters->SelectEvent(), 150); // an empty place is a choice too
    EXPECT_EQ(user.LastSelection().Preselected, 12);
    EXPECT_EQ(other->SelectEvent(), 0);
    EXPECT_EQ(user.LastSelection().Preselected, 150);
}

TEST_F(EventSelection, EventZeroOpensTheChosenEventAndCancelKeepsTheOpenOne) {
    testsupport::PromptScript user;
    user.ExpectSelect(kCaption, 3).ExpectSelect(kCaption, 0);
    ASSERT_TRUE(Parameters->OpenEvent(false, 0, false));
    EXPECT_EQ(Parameters->GetEventNumber(), 3);
    // Event number 0 asks again; the queued 0 makes the opening fail before event 3 is closed.
    EXPECT_FALSE(Parameters->OpenEvent(false, 0, false));
    EXPECT_EQ(Parameters->GetEventNumber(), 3);
}

TEST_F(EventSelection, WithoutAnEventDirectoryNothingIsShown) {
    Start.WriteIni("Ski.ini",
                   {u"[Parameters]", u"EVENT_DIRECTORY=" + Start.Wide() + u"Missing/Events",
                    u"SOFTWARE_VERSION=2.22"});
    // A new object, as the fixture's own was made with the earlier ini file.
    std::unique_ptr<TParameters> parameters(NewParameters());
    testsupport::PromptScript user;
    EXPECT_EQ(parameters->SelectEvent(), 0);
    EXPECT_FALSE(parameters->OpenEvent(false, 0, false));
}

} // namespace
