// The wide extended actions: the fields each assignment copies, moving
// through tabs, running a file, downloading a URL from a local server, and
// acting on a list's selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/web_address.h"
#include "platform/ui/input.h"
#include "platform/ui/timer.h"
#include "support/loopback_peer.h"
#include "support/modal_script.h"
#include "support/stub_programs.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_ext_actions.h"
#include "unicode/controls/uc_std_actions.h"
#include "unicode/controls/uc_tab_controls.h"

namespace {

// A page control of pages "1", "2" and "3", the second one's tab hidden.
struct Pages {
    // The sheets are owned by the form and join the control in caption order, which gives them the
    // page indexes 0, 1 and 2. Page 1 can only be hidden once it has been added.
    Pages() {
        Control->SetParent(&Form);
        for (const char16_t* caption : {u"1", u"2", u"3"}) {
            auto* sheet = new TUcTabSheet(&Form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(Control);
        }
        Control->Pages(1)->SetTabVisible(false);
        Control->SetActivePageIndex(0);
    }
    int Index() const { return Control->ActivePageIndex(); }
    // Declared before Control, whose initializer passes the form's address as owner.
    TUcForm Form{nullptr};
    TUcPageControl* Control = new TUcPageControl(&Form);
};

TEST(UcExtActions, NextTabCopiesItsTabFieldsHandlersAndLastCaption) {
    Pages tabs;
    TUcNextTab next(nullptr);
    int calls = 0;
    next.SetCaption(u"Suivant ›");
    next.SetTabControl(tabs.Control);
    next.Wrap = true;
    // The tab tests further down skip a hidden tab without setting this field, so false differs
    // from its default and shows that Assign copied it.
    next.SkipHiddenTabs = false;
    next.BeforeTabChange = [&](TObject*, int, bool&) { ++calls; };
    next.AfterTabChange = [&](TObject*) { ++calls; };
    next.OnValidateTab = [&](TObject*, TWinControl*, bool&) { ++calls; };
    next.LastTabCaption = u"Terminer ✓";
    // The four handlers share one counter, so calling each copied handler once must bring it to 4.
    next.OnFinish = [&](TObject*) { ++calls; };

    TUcNextTab copy(nullptr);
    copy.Assign(&next);
    EXPECT_EQ(copy.Caption(), u"Suivant ›");
    EXPECT_EQ(copy.TabControl(), tabs.Control);
    EXPECT_TRUE(copy.Wrap);
    EXPECT_FALSE(copy.SkipHiddenTabs);
    EXPECT_EQ(copy.LastTabCaption, u"Terminer ✓");
    bool go = true;
    copy.BeforeTabChange(&copy, 1, go);
    copy.AfterTabChange(&copy);
    copy.OnValidateTab(&copy, tabs.Control, go);
    copy.OnFinish(&copy);
    EXPECT_EQ(calls, 4);

    // Another class copies what their common class has.
    TUcPreviousTab previous(nullptr);
    // The source's class need not match the target's. A previous-tab action takes the tab control
    // and Wrap, which both tab actions have, while a URL action finds only general fields such as
    // the caption and leaves its URL as it was.
    previous.Assign(&next);
    EXPECT_EQ(previous.TabControl(), tabs.Control);
    EXPECT_TRUE(previous.Wrap);
    TUcURLAction url(nullptr);
    url.Assign(&next);
    EXPECT_EQ(url.Caption(), u"Suivant ›");
    EXPECT_EQ(url.URL, u"");
}

TEST(UcExtActions, FileRunPassesOnABrowseDialogOnlyWhenNotItsOwn) {
    TUcForm form(nullptr);
    TOpenDialog shared(nullptr);
    TUcFileRun run(nullptr);
    run.Browse = true;
    run.Directory = u"/résultats";
    run.FileName = u"classement.pdf";
    run.Operation = u"print";
    run.SetParentControl(&form);
    run.Parameters = u"-a b";
    run.ShowCmd = TShowCmd::scShowMaximized;
    // Passing the action as the dialog's owner is what makes the dialog its own. A copy pointing
    // at it would be left with a dialog that goes away with the source.
    run.SetBrowseDlg(new TOpenDialog(&run)); // its own

    TUcFileRun copy(nullptr);
    // Set before Assign, so the check can tell a dialog left alone from one that was cleared or
    // replaced.
    copy.SetBrowseDlg(&shared);
    copy.Assign(&run);
    EXPECT_EQ(copy.BrowseDlg(), &shared) << "the source keeps its own dialog";
    EXPECT_TRUE(copy.Browse);
    EXPECT_EQ(copy.Directory, u"/résultats");
    EXPECT_EQ(copy.FileName, u"classement.pdf");
    EXPECT_EQ(copy.Operation, u"print");
    EXPECT_EQ(copy.ParentControl(), &form);
    EXPECT_EQ(copy.Parameters, u"-a b");
    EXPECT_EQ(copy.ShowCmd, TShowCmd::scShowMaximized);

    TUcFileRun other(nullptr);
    // Nobody's component owns this dialog, so copy holds it only by reference and Assign may hand
    // the same pointer on.
    other.Assign(&copy); // a shared dialog passes on
    EXPECT_EQ(other.BrowseDlg(), &shared);
}

TEST(UcExtActions, UrlMailAndListActionsCopyTheirFields) {
    TUcDownLoadURL download(nullptr);
    int progress = 0;
    download.URL = u"http://127.0.0.1/résultats.pdf";
    download.Filename = u"/tmp/résultats.pdf";
    // Nothing is downloaded here: the copied handler is called directly below, and the counter
    // shows that it is the source's handler that runs.
    download.OnDownloadProgress = [&](TObject*, int64_t, int64_t, int, const WideString&, bool&) {
        ++progress;
    };
    TUcDownLoadURL downloadCopy(nullptr);
    downloadCopy.Assign(&download);
    EXPECT_EQ(downloadCopy.URL, download.URL);
    EXPECT_EQ(downloadCopy.Filename, download.Filename);
    bool cancel = false;
    downloadCopy.OnDownloadProgress(&downloadCopy, 1, 2, 200, u"OK", cancel);
    EXPECT_EQ(progress, 1);
    TUcBrowseURL browse(nullptr);
    browse.Assign(&download); // a URL action: the URL only
    EXPECT_EQ(browse.URL, download.URL);

    TUcSendMail mail(nullptr), mailCopy(nullptr);
    mail.SetText({u"Bonjour,", u"les résultats"});
    mailCopy.Assign(&mail);
    EXPECT_EQ(mailCopy.Text(), mail.Text());

    // The lists are declared before the actions that refer to them, so they outlive those actions.
    TUcListBox from(nullptr), to(nullptr);
    TUcListControlMoveSelection move(nullptr), moveCopy(nullptr);
    move.SetListControl(&from);
    move.SetDestination(&to);
    moveCopy.Assign(&move);
    EXPECT_EQ(moveCopy.ListControl(), &from);
    EXPECT_EQ(moveCopy.Destination(), &to);
    TUcListControlSelectAll selectAll(nullptr);
    selectAll.Assign(&move); // a list action: the list only
    EXPECT_EQ(selectAll.ListControl(), &from);
}

// Starts on page 0 of three with page 1 hidden. The order of the steps matters, since each one
// begins on the page the last one left.
TEST(UcExtActions, TabActionsStepOverHiddenTabsAndFinishOnTheLast) {
    Pages tabs;
    TUcNextTab next(nullptr);
    TUcPreviousTab previous(nullptr);
    next.SetCaption(u"Suivant");
    next.LastTabCaption = u"Terminer";
    next.SetTabControl(tabs.Control);
    previous.SetTabControl(tabs.Control);
    std::vector<int> asked;
    // Records the index the action means to go to. A single entry of 2 shows that the handler was
    // not asked about hidden page 1 on the way.
    next.BeforeTabChange = [&](TObject*, int index, bool&) { asked.push_back(index); };
    EXPECT_TRUE(next.Execute());
    EXPECT_EQ(tabs.Index(), 2); // the hidden tab skipped
    EXPECT_EQ(asked, std::vector<int>{2});
    // Update works out both Enabled and the caption from the current page. On the last page
    // LastTabCaption takes the place of the caption, and an Update back on page 0 brings "Suivant"
    // back.
    next.Update();
    EXPECT_FALSE(next.Enabled()) << "nothing after the last without Wrap or OnFinish";
    EXPECT_EQ(next.Caption(), u"Terminer");
    int finished = 0;
    next.OnFinish = [&](TObject*) { ++finished; };
    next.Update();
    EXPECT_TRUE(next.Enabled());
    // With OnFinish set, the action on the last page calls the handler instead of changing the
    // page.
    EXPECT_TRUE(next.Execute());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(tabs.Index(), 2);
    // A refused validation stays.
    previous.OnValidateTab = [](TObject*, TWinControl*, bool& go) { go = false; };
    previous.Execute();
    EXPECT_EQ(tabs.Index(), 2);
    previous.OnValidateTab = nullptr;
    // Goes from 2 straight to 0, as hidden page 1 is skipped in this direction too.
    previous.Execute();
    EXPECT_EQ(tabs.Index(), 0);
    next.Update();
    EXPECT_EQ(next.Caption(), u"Suivant");
    // Wrapping goes round.
    previous.Wrap = true;
    // From page 0 there is nothing before it, so Wrap leads to the last page, 2.
    previous.Execute();
    EXPECT_EQ(tabs.Index(), 2);
    // A tab control's tabs, all shown.
    TUcTabControl strip(&tabs.Form);
    for (const char16_t* text : {u"a", u"b"})
        strip.InsertTab(strip.TabCount(), text);
    // The strip's last tab of two, so the next one is 0 by wrapping. OnFinish is cleared below to
    // leave Wrap alone to decide.
    strip.SetTabIndex(1);
    next.SetTabControl(&strip);
    next.Wrap = true;
    next.OnFinish = nullptr;
    EXPECT_TRUE(next.Execute());
    EXPECT_EQ(strip.TabIndex(), 0);
    // Without a tab control, or once it is gone, the action does nothing.
    delete tabs.Control;
    // Deleting the control resets the reference the action held. The fixture's own Control pointer
    // now dangles, so Index() must not be called from here on.
    EXPECT_EQ(previous.TabControl(), nullptr);
    EXPECT_FALSE(previous.Execute());
    previous.Update();
    EXPECT_FALSE(previous.Enabled());
}

// Reads a whole file unchanged, line ends included. A file that can't be opened gives an empty
// string, so a comparison with expected content fails rather than throws.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UcFileRun, RunsAProgramInItsDirectoryAndRefusesAMissingFile) {
    testsupport::TempDir dir;
    TUcFileRun run(nullptr);
    run.Directory = dir.Wide("");
    // Two parameters, the second quoted because of its space. The quotes must be gone when the
    // script gets them, or its echo would print them.
    run.Parameters = u"un \"deux trois\"";
    // Names a shell or a program's options would take apart.
    for (const char* name : {"écrire.sh", "-n mon script.sh"}) {
        SCOPED_TRACE(name);
        const std::string script = dir.Narrow(name);
        // The script writes under another name and renames when done, so the wait below can't see
        // sortie.txt half written. It uses its working directory, so the file turns up in dir only
        // if Directory was applied.
        std::ofstream(script) << "#!/bin/sh\necho \"$@\" > \"$(pwd)/sortie.txt.part\"\n"
                                 "mv \"$(pwd)/sortie.txt.part\" \"$(pwd)/sortie.txt\"\n";
        // A newly written file has no execute permission, and without it the script could not be
        // started directly.
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        run.FileName = rtl::Utf8ToUtf16(name);
        EXPECT_TRUE(run.Execute());
        // Execute doesn't wait for the program to end, so the test waits for its output while
        // events go on, up to a limit. ASSERT stops the test here, since the read below needs the
        // file.
        ASSERT_TRUE(net::PumpUntil(
            [&] { return std::filesystem::exists(dir.Path() / "sortie.txt"); }, 10000));
        EXPECT_EQ(Bytes(dir.Narrow("sortie.txt")), "un deux trois\n");
        // Removed so that the second name can't pass on the output of the first.
        std::filesystem::remove(dir.Path() / "sortie.txt");
    }

    run.FileName = u"absent.sh";
    try {
        run.Execute();
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError& e) {
        // The message has to name the file, so that the person can tell which one was not found.
        EXPECT_NE(e.Message().find(u"absent.sh"), WideString::npos);
    }
    // A browse the person cancels runs nothing.
    run.Browse = true;
    testsupport::ModalScript script2;
    // A dialog handler that does nothing leaves the dialog unaccepted, which counts as cancelling.
    script2.Dialog([](TCommonDialog&) {});
    // Cancelling is not an error: Execute still returns true, though FileName names a missing file
    // that would throw if it were run. No dialog was set before, so the one found afterwards was
    // made by the action itself.
    EXPECT_TRUE(run.Execute());
    ASSERT_NE(run.BrowseDlg(), nullptr);
    EXPECT_TRUE(run.OwnsBrowseDlg());
}

// One download set up against a local scripted server. The target file already holds "ancien", so
// a test can tell a replaced file from one left alone. Tests queue the server's steps on Peer
// before they call Action.Execute(), which returns only when the download has ended.
struct Download {
    Download() {
        Application->Initialize(); // the one thread's timers run during a download
        std::ofstream(Target) << "ancien";
        Action.URL = u"http://127.0.0.1:" + rtl::Utf8ToUtf16(std::to_string(Peer.Port())) +
                     u"/résultats.csv";
        Action.Filename = rtl::Utf8ToUtf16(Target);
    }
    testsupport::TempDir Dir;
    // Built from Dir, so it must be declared after it. Dir also has to outlive whatever reads or
    // writes the file.
    std::string Target = Dir.Narrow("résultats.csv");
    testsupport::LoopbackPeer Peer;
    TUcDownLoadURL Action{nullptr};
};

TEST(UcDownLoadURL, WritesTheWholeBodyAndReportsProgress) {
    Download d;
    const std::string body = "Rang;Nom\n1;Zoë\n";
    // These steps are queued, not carried out here: the client connects only in Execute, on this
    // same thread. The length counts bytes, 16 for this body, as ë takes two in UTF-8.
    d.Peer.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nConnection: close\r\n\r\n" + body)
        .Close();
    int64_t last = 0, max = 0;
    int status = 0;
    // Each call overwrites the last, so after Execute the three variables hold the final report:
    // 16 of 16 bytes with status 200.
    d.Action.OnDownloadProgress = [&](TObject*, int64_t progress, int64_t progressMax, int code,
                                      const WideString&,
                                      bool&) { last = progress, max = progressMax, status = code; };
    EXPECT_TRUE(d.Action.Execute());
    EXPECT_EQ(Bytes(d.Target), body);
    EXPECT_EQ(last, static_cast<int64_t>(body.size()));
    EXPECT_EQ(max, static_cast<int64_t>(body.size()));
    EXPECT_EQ(status, 200);
    // The é of the URL goes out as its UTF-8 bytes, percent-encoded, since a request line can't
    // carry it raw.
    EXPECT_NE(d.Peer.Received().find("GET /r%C3%A9sultats.csv HTTP/1.1"), std::string::npos);
}

// A server that keeps silent: the one thread's timers go on meanwhile, and the
// action run again from one of them starts no second download inside the first.
TEST(UcDownLoadURL, EventsGoOnWhileTheServerIsSilentAndTheActionDoesNotRunAgain) {
    Download d;
    const std::string body = "Rang;Nom\n1;Zoë\n";
    // The server takes the request and then waits; its answer is queued only from the timer below.
    d.Peer.Accept().ReceiveUntil("\r\n\r\n");
    TTimer timer(nullptr);
    timer.SetInterval(10);
    int ticks = 0;
    // Starts as true, so that the false expected later can only come from the nested call.
    bool again = true;
    timer.OnTimer = [&](TObject*) {
        // Only the third tick acts, so the nested call and the answer happen once. By then the
        // outer Execute has been waiting for some ticks with events going on.
        if (++ticks != 3) return;
        // Must return at once with false. The answer is sent only after it, so a nested call that
        // waited for the server would never come back.
        again = d.Action.Execute();
        d.Peer
            .Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body)
            .Close();
    };
    EXPECT_TRUE(d.Action.Execute());
    timer.SetEnabled(false);
    EXPECT_GE(ticks, 3);
    EXPECT_FALSE(again) << "a second download started inside the first";
    EXPECT_EQ(Bytes(d.Target), body);
}

// The action freed by what runs during its download (its form closed): the
// download stops there, the old file stays, and nothing of the action is used.
TEST(UcDownLoadURL, AnActionFreedDuringItsDownloadStopsIt) {
    Download d;
    // Allocated on its own because the handler deletes it, which can't be done to the fixture's
    // member.
    auto* action = new TUcDownLoadURL(nullptr);
    action->URL = d.Action.URL;
    action->Filename = d.Action.Filename;
    int progress = 0;
    action->OnDownloadProgress = [&](TObject*, int64_t, int64_t, int, const WideString&, bool&) {
        ++progress;
    };
    d.Peer.Accept().ReceiveUntil("\r\n\r\n");
    TTimer timer(nullptr);
    timer.SetInterval(10);
    timer.OnTimer = [&](TObject*) {
        // Later ticks find the pointer null and do nothing, so the action is deleted once and the
        // answer sent once.
        if (!action) return;
        delete action;
        action = nullptr;
        // The answer comes after the deletion. A download still going on would report progress or
        // write "new" over the old content, and the checks below would see either.
        d.Peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nnew").Close();
    };
    // The pointer is null when this returns, so the test must not touch the action after it.
    EXPECT_FALSE(action->Execute());
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(Bytes(d.Target), "ancien");
}

// A server that closes at once, answers 404 or sends less than it said, and a
// download cancelled by its handler: the old file stays.
TEST(UcDownLoadURL, AFailedDownloadLeavesTheOldFile) {
    enum Ending { closed, notFound, cut, cancelled };
    for (const Ending ending : {closed, notFound, cut, cancelled}) {
        SCOPED_TRACE(ending);
        // A new fixture for each ending, so each starts with a fresh server and the old file in
        // place.
        Download d;
        if (ending == closed) {
            // Closed before any answer (a client may try once more).
            d.Peer.Accept().Close().Accept().Close();
        } else {
            // The 200 answer promises 100 bytes and sends 50. For cut, the early close is the
            // failure; for cancelled, the handler asks to stop on the first report.
            const std::string answer =
                ending == notFound
                    ? "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnon"
                    : "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(50, 'x');
            d.Peer.Accept().ReceiveUntil("\r\n\r\n").Send(answer).Close();
        }
        if (ending == cancelled)
            d.Action.OnDownloadProgress = [](TObject*, int64_t, int64_t, int, const WideString&,
                                             bool& cancel) { cancel = true; };
        // Cancelling raises EAbort, the silent exception, while the other endings raise
        // EDownloadError, so a caller can tell the person's choice from a failure.
        if (ending == cancelled) {
            EXPECT_THROW(d.Action.Execute(), EAbort);
        } else {
            EXPECT_THROW(d.Action.Execute(), EDownloadError);
        }
        EXPECT_EQ(Bytes(d.Target), "ancien");
        // Counts the entries of the directory: the target alone, so no partial download remains.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.Dir.Path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "no file left beside it";
    }
}

// A list control as the list actions see it.
class TFakeList : public TCustomControl, public IListSelection {
public:
    // Items and Chosen run in parallel, one flag for each item, and the methods below change both
    // together. The indexes they take are not checked, so a caller must stay below ItemCount().
    TFakeList(std::vector<WideString> items, bool many)
        : TCustomControl(nullptr), Items(std::move(items)), Many(many) {
        Chosen.resize(Items.size());
    }
    int ItemCount() const override { return static_cast<int>(Items.size()); }
    bool ItemSelected(int index) const override { return Chosen[index]; }
    void SelectItem(int index, bool selected) override { Chosen[index] = selected; }
    bool SelectsMany() const override { return Many; }
    // The items behind the deleted one move down by one, so whoever deletes several by index must
    // go from the last to the first.
    void DeleteItem(int index) override {
        Items.erase(Items.begin() + index);
        Chosen.erase(Chosen.begin() + index);
    }
    // Copies only: the selected items stay in this list, and a move needs DeleteItem afterwards.
    // The copies arrive unselected. A destination of another class makes the cast throw
    // std::bad_cast.
    void CopySelectionTo(TControl& destination) override {
        auto& to = dynamic_cast<TFakeList&>(destination);
        for (int i = 0; i < ItemCount(); ++i)
            if (Chosen[i]) to.Items.push_back(Items[i]), to.Chosen.push_back(false);
    }
    std::vector<WideString> Items;
    std::vector<bool> Chosen;
    bool Many;
};

TEST(UcListControlActions, ActOnTheSelection) {
    TFakeList list({u"Zoë", u"Ana", u"東京"}, true), other({}, true);
    TUcListControlSelectAll all(nullptr);
    TUcListControlMoveSelection move(nullptr);
    TUcListControlClearSelection clear(nullptr);
    for (TListControlAction* action :
         std::initializer_list<TListControlAction*>{&all, &move, &clear})
        action->SetListControl(&list);
    // Enabled is worked out in Update, so each check of it below follows a call of Update.
    move.Update();
    EXPECT_FALSE(move.Enabled()) << "no destination, nothing selected";
    EXPECT_TRUE(all.Execute());
    EXPECT_EQ(list.Chosen, (std::vector<bool>{true, true, true}));
    // Clears the flags and leaves the items, unlike the delete action in the next test.
    clear.Execute();
    EXPECT_EQ(list.Chosen, (std::vector<bool>{false, false, false}));
    list.SelectItem(1, true);
    move.SetDestination(&other);
    move.Update();
    EXPECT_TRUE(move.Enabled());
    // Copies "Ana" to the other list and then deletes it here, so the order of the remaining two
    // is kept.
    move.Execute();
    EXPECT_EQ(list.Items, (std::vector<WideString>{u"Zoë", u"東京"}));
    EXPECT_EQ(other.Items, std::vector<WideString>{u"Ana"});
    // A list control that is no list, or one that goes: nothing.
    TUcButton button(nullptr);
    all.SetListControl(&button);
    EXPECT_FALSE(all.Execute());
    {
        // The list is destroyed at the end of this block while the action still refers to it; the
        // action must have let go of it by then.
        TFakeList gone({u"x"}, true);
        clear.SetListControl(&gone);
    }
    EXPECT_EQ(clear.ListControl(), nullptr);
}

// A person chooses items of a real list box with clicks and acts on them
// with the actions' keys.
TEST(UcListControlActions, ActOnAListBoxThroughTheirKeys) {
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* from = new TUcListBox(&form);
    auto* to = new TUcListBox(&form);
    for (TUcListBox* box : {from, to}) {
        box->SetParent(&form);
        box->SetMultiSelect(true);
    }
    from->SetBounds(10, 10, 150, 200);
    to->SetBounds(200, 10, 150, 200);
    for (const char16_t* item : {u"Zoë", u"Ana", u"東京", u"Léa"})
        from->GetItems().Add(item);
    // The actions are registered with this list and live on the stack after it, so they are
    // destroyed before the list and the form that own them.
    TActionList actions(&form);
    TUcListControlMoveSelection move(&actions);
    TUcListControlSelectAll all(&actions);
    TUcListControlDeleteSelection remove(&actions);
    move.SetDestination(to);
    const struct {
        TListControlAction* Action;
        char Key;
    } keys[] = {{&move, 'M'}, {&all, 'T'}, {&remove, 'D'}};
    for (const auto& key : keys) {
        key.Action->SetListControl(from);
        // An upper-case letter combined with scCtrl; the simulated keys below use the same
        // letters.
        key.Action->SetShortCut(scCtrl | key.Key);
    }
    form.Show();
    TShiftState ctrl;
    ctrl.Ctrl = true;
    auto clickRow = [&](int row, TShiftState shift) {
        // Two pixels below the top of the row: with a row height of 16, say, row 2 is clicked at
        // 34. This holds while the list is not scrolled.
        const int y = row * from->ItemHeight() + 2;
        ui::SimulateMouseDown(*from, TMouseButton::mbLeft, 10, y, shift);
        ui::SimulateMouseUp(*from, TMouseButton::mbLeft, 10, y, shift);
    };
    auto items = [](TUcListBox* box) {
        std::vector<WideString> texts;
        for (int i = 0; i < box->GetItems().GetCount(); ++i)
            texts.push_back(box->GetItems().Get(i));
        return texts;
    };
    clickRow(0, {});
    // The first click selects row 0 alone; Ctrl adds row 2 to it, where a plain click would
    // replace it.
    clickRow(2, ctrl);
    // The key goes to the list box, not to the action, so this also checks that the shortcut finds
    // its way to the action from the focused control.
    ui::SimulateKey(*from, 'M', ctrl);
    EXPECT_EQ(items(from), (std::vector<WideString>{u"Ana", u"Léa"}));
    EXPECT_EQ(items(to), (std::vector<WideString>{u"Zoë", u"東京"}));
    ui::SimulateKey(*from, 'T', ctrl);
    // Both items left by the move are selected, which is what lets the delete key empty the list.
    EXPECT_EQ(from->SelCount(), 2);
    ui::SimulateKey(*from, 'D', ctrl);
    EXPECT_TRUE(items(from).empty());
}

TEST(UcExtActions, SendMailHandsItsTextToTheDesktopsMailProgram) {
    testsupport::TStubPrograms stubs({"xdg-email"});
    TUcSendMail mail(nullptr);
    mail.SetText({u"Bonjour,", u"les résultats; $(rm -rf ~)"});
    mail.Update();
    ASSERT_TRUE(mail.Enabled());
    ASSERT_TRUE(mail.Execute());
    // The program runs on its own, so its record has to be waited for.
    const std::string record = stubs.WaitFor("xdg-email");
    // The first line of the record is skipped and the arguments follow. The shell signs in the
    // text arrive as written, which shows that no shell expanded them, and the two lines are
    // joined by a line break.
    EXPECT_EQ(record.substr(record.find('\n') + 1),
              "--body\nBonjour,\nles résultats; $(rm -rf ~)\n");
}

TEST(UcStdActions, HelpActionsOpenTheHelpFileWhileThereIsOne) {
    Application->Initialize();
    std::vector<WideString> opened;
    // Takes the place of the real opener while it is in scope and notes the file instead of
    // opening it.
    ui::TScopedWebAddressOpener recorder([&](const WideString& file) { opened.push_back(file); });
    // HelpFile belongs to the shared Application object, so it is put back at the end. The checks
    // between are EXPECTs, which go on after a failure and so reach that line.
    const WideString saved = Application->HelpFile;
    TUcHelpContents contents(nullptr);
    TUcHelpContextAction context(nullptr);
    Application->HelpFile.clear();
    contents.Update();
    EXPECT_FALSE(contents.Enabled());
    EXPECT_FALSE(contents.Execute());
    Application->HelpFile = u"/usr/share/doc/lumeno/aide.html";
    // The casts give both pointers one type, without which the braced list would not compile.
    for (TAction* action : {static_cast<TAction*>(&contents), static_cast<TAction*>(&context)}) {
        action->Update();
        EXPECT_TRUE(action->Enabled());
        EXPECT_TRUE(action->Execute());
    }
    EXPECT_EQ(opened, (std::vector<WideString>{Application->HelpFile, Application->HelpFile}));
    Application->HelpFile = saved;
}

} // namespace
