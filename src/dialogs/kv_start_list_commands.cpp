/*
 * Fills, reorders and sends the start list through the editor interface, keeping its state in the
 * editor's own lists and in locals. The commands at the top run the dialogs and fetch bibs from
 * the competitors table, then pass plain integer lists to the helpers at the bottom, which use no
 * dialog or database. Lists count from 1, and a bib or start of 0 means none. Bibs and start times
 * are parallel lists matched by row number, so a helper that drops an entry from one must drop it
 * from the other.
 */
#include "dialogs/kv_start_list_commands.h"

#include <memory>
#include <unordered_set>

#include "controls/kv_label_info.h"
#include "dialogs/kv_dialog_competitors_orders.h"
#include "dialogs/kv_dialog_import_info.h"
#include "dialogs/kv_dialog_msg.h"
#include "dialogs/kv_dialog_progress.h"
#include "dialogs/kv_timing_device.h"
#include "foundation/int_text.h"
#include "foundation/kv_time.h"
#include "foundation/system_utils.h"
#include "foundation/text_utils.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/progress_bar.h"
#include "racedb/competitors_filter.h"
#include "racedb/kv_prompts.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/translation_store.h"

namespace {

// The bibs of the competitors in the table's default order; as far as read
// when the database fails.
TKVIntList AllBibs(TKVDbCompetitors& competitors, const TKVIntList& orders) {
    TKVIntList bibs;
    // A database failure ends here, so callers go on with a shorter or empty list instead of an
    // exception.
    try {
        competitors.GetNumListEx(bibs, orders, nullptr);
    } catch (const TKVDbException&) {}
    return bibs;
}

// The bibs of the group the operator chooses with a filter; false on Cancel.
bool ChooseGroup(TKVDbCompetitors& competitors, TKVIntList& group) {
    const std::unique_ptr<TKVCompetitorsFilter> filter(competitors.NewFilter());
    // Declared after the filter it edits, so the dialog is destroyed first and never outlives the
    // filter.
    const std::unique_ptr<TKVModalDialog> dialog(competitors.NewFilterDialog(*filter, false));
    // A table that gives no dialog counts as Cancel, and the group stays as it was passed in.
    if (!dialog || dialog->ShowModal() != 1) return false;
    competitors.GetNumListEx(group, TKVIntList(), filter.get());
    return true;
}

// The progress of the transfer: 1 when sent, then one step a quarter of a
// second until 6, a quarter of a second before the end.
int TransferPosition(int remaining) {
    // With a wait of 1500, left runs 1250, 1000, 750, 500, 250, and each one above remaining adds
    // a step: 1250 left gives 1, 1249 gives 2, 600 gives 4, and below 250 gives 6.
    int position = 1;
    for (int left = kTransferWait - 250; left > 0 && remaining < left; left -= 250)
        ++position;
    return position;
}

} // namespace

void PrepareWithCompetitors(TKVStartListEditing& editor, const WideString& caption) {
    TKVDbCompetitors* competitors = editor.Competitors();
    if (!competitors) return;
    TKVDialogCompetitorsOrders dialog(nullptr, *competitors);
    if (dialog.ShowModal() != 1) return;
    TKVIntList orders;
    dialog.GetOrders(orders);
    editor.PrepareFromList(caption, AllBibs(*competitors, orders), nullptr);
    editor.UpdateRowCount();
}

void PrepareWithCompetitorsRandom(TKVStartListEditing& editor, const WideString& caption) {
    TKVDbCompetitors* competitors = editor.Competitors();
    if (!competitors) return;
    TKVIntList remaining = AllBibs(*competitors, TKVIntList());
    // Seeding has to come before DrawBibs, whose random numbers decide the order.
    RandomizeFromTicks();
    editor.PrepareFromList(caption, DrawBibs(remaining), nullptr);
    editor.UpdateRowCount();
}

void PrepareWithFile(TKVStartListEditing& editor, const WideString& caption) {
    TKVDbCompetitors* competitors = editor.Competitors();
    if (!competitors) return;
    TKVDialogImportInfo dialog(nullptr, editor.ImportParameters());
    // The caption serves as a menu text too, where & marks the shortcut letter; a title would show
    // it.
    dialog.SetCaption(RemoveAll(caption, u"&"));
    dialog.SetPrefix("START");
    dialog.AddColumn(1, competitors->GetCaption(competitors->GetIndexField()));
    const WideString start = GetCommonMessage(686, u"Heure de départ");
    if (editor.StartTimesShown()) {
        dialog.AddColumn(2, start);
        dialog.SetTimeFormatLabel(start + u" - " + GetCommonMessage(160, u"Format"), "HH:MM:SS");
    }
    dialog.BuildInterface();
    dialog.ShowModal();
    TKVWideStringList bibTexts, startTexts;
    dialog.GetColumnValues(1, bibTexts);
    dialog.GetColumnValues(2, startTexts);
    TKVIntList fileBibs, fileStarts;
    ReadFileLists(bibTexts, startTexts, dialog.GetTimeFormat(), fileBibs, fileStarts);
    // The bibs go in first, because AssignFileStarts looks up the rows the editor holds after
    // PrepareFromList.
    if (fileBibs.Count() > 0) editor.PrepareFromList(caption, fileBibs, nullptr);
    if (startTexts.Count() > 0)
        AssignFileStarts(editor.Bibs(), editor.StartTimes(), fileBibs, fileStarts);
    editor.UpdateRowCount();
}

void InsertCompetitors(TKVStartListEditing& editor) {
    TKVDbCompetitors* competitors = editor.Competitors();
    TKVIntList group;
    if (competitors && ChooseGroup(*competitors, group))
        InsertGroup(editor.Bibs(), editor.CurrentRow(), group);
    editor.UpdateRowCount();
}

void ClimbCompetitors(TKVStartListEditing& editor) {
    TKVDbCompetitors* competitors = editor.Competitors();
    TKVIntList group;
    // The group is read before any row moves, so a database failure leaves the list in its old
    // order.
    try {
        if (competitors && ChooseGroup(*competitors, group))
            ClimbGroup(editor.Bibs(), editor.CurrentRow(), group);
    } catch (const TKVDbException&) {}
    editor.UpdateRowCount();
}

void TransfertTimingDevice(TKVStartListEditing& editor) {
    TKVTimingDevice* device = editor.TimingDevice();
    if (!device) return;
    if (!device->IsOpen()) device->Open();
    TKVIntList bibs, starts;
    BuildTransferLists(editor.Bibs(), editor.StartTimes(), bibs, starts);
    bool anyStart = false;
    for (int i = 1; i <= starts.Count(); ++i)
        anyStart = anyStart || starts.Get(i) > 0;
    // The question is asked only if some start is above 0; otherwise, or when the answer is no,
    // the device gets an empty start list with the bibs.
    if (!anyStart || !ShowQuestion(GetMessageText("CommonTimingDevice", "CP705_03",
                                                  u"Transférer avec les heures de départ ?")))
        starts.Clear();
    const auto progress = std::make_unique<TKVDialogProgress>(editor.EditorForm(), false, false);
    progress->LabelPerCent->SetVisible(false);
    progress->SetMax(6);
    progress->Show();
    progress->SetPosition(0);
    device->SendStartList(bibs, starts);
    progress->SetPosition(1);
    // Taken after SendStartList returns, so time spent in that call does not shorten the wait.
    const uint32_t sent = GetTickCount();
    for (;;) {
        // The unsigned subtraction stays right when the tick counter wraps past zero during the
        // wait.
        const int remaining = kTransferWait - static_cast<int>(GetTickCount() - sent);
        if (remaining <= 0) break;
        const int position = TransferPosition(remaining);
        if (position != progress->ProgressBar->Position()) progress->SetPosition(position);
        // Lets the progress window repaint while this loop holds the thread; the sleep keeps the
        // loop from spinning.
        Application->ProcessMessages();
        Sleep(1);
    }
    progress->Close();
}

TKVIntList DrawBibs(TKVIntList remaining) {
    TKVIntList drawn;
    while (remaining.Count() > 0) {
        const int k = RandomInRange(1, remaining.Count());
        drawn.Add(remaining.Get(k));
        // Removing the drawn entry means each position is taken once, so a bib listed twice is
        // drawn twice.
        remaining.Delete(k);
    }
    return drawn;
}

void ReadFileLists(const TKVWideStringList& bibTexts, const TKVWideStringList& startTexts,
                   const AnsiString& timeFormat, TKVIntList& fileBibs, TKVIntList& fileStarts) {
    for (int i = 1; i <= bibTexts.Count(); ++i) {
        const int bib = StrToIntDef(bibTexts.Get(i), 0);
        if (bib == 0) continue;
        fileBibs.Add(bib);
        fileStarts.Add(
            i <= startTexts.Count() ? ParseTimeMask(WideToUtf8(startTexts.Get(i)), timeFormat) : 0);
    }
}

void AssignFileStarts(const TKVIntList& bibs, TKVIntList& starts, const TKVIntList& fileBibs,
                      const TKVIntList& fileStarts) {
    for (int n = 1; n <= bibs.Count(); ++n) {
        if (bibs.Get(n) == 0) continue;
        const int k = fileBibs.FindLast(bibs.Get(n));
        if (k == 0 || fileStarts.Get(k) == 0) continue;
        // Set needs an existing row: with 2 starts and n = 5, three zeros are added first.
        while (starts.Count() < n)
            starts.Add(0);
        starts.Set(n, fileStarts.Get(k));
    }
}

void InsertGroup(TKVIntList& bibs, int row, const TKVIntList& group) {
    // Row 3 with group 8, 9 puts 8 at row 3 and 9 at row 4, and the old row 3 becomes row 5. Only
    // bibs shift; start times stay with their row numbers.
    for (int j = 1; j <= group.Count(); ++j)
        bibs.Insert(row + j - 1, group.Get(j));
}

void ClimbGroup(TKVIntList& bibs, int row, const TKVIntList& group) {
    std::unordered_set<int> members;
    for (int j = 1; j <= group.Count(); ++j)
        members.insert(group.Get(j));
    // Next place for a member. Bibs 1, 2, 3, 4, 5 with row 2 and group 5, 3 become 1, 3, 5, 2, 4:
    // members keep the list's order, not the group's.
    int target = row;
    for (int i = row; i <= bibs.Count(); ++i) {
        const int bib = bibs.Get(i);
        if (!members.contains(bib)) continue;
        // As target is never beyond i, deleting and reinserting leaves the rows after i in place,
        // and the scan neither skips nor repeats one.
        bibs.Delete(i);
        bibs.Insert(target, bib);
        ++target;
    }
}

void BuildTransferLists(const TKVIntList& bibs, const TKVIntList& starts, TKVIntList& sendBibs,
                        TKVIntList& sendStarts) {
    std::unordered_set<int> sent;
    for (int n = 1; n <= bibs.Count(); ++n) {
        // The first row of a bib wins: bibs 7, 0, 7 with starts 100, 200, 300 send 7 and 0 with
        // 100 and 200.
        if (!sent.insert(bibs.Get(n)).second) continue;
        sendBibs.Add(bibs.Get(n));
        // The start list may be shorter than the bibs; padding with 0 keeps both sent lists the
        // same length.
        sendStarts.Add(n <= starts.Count() ? starts.Get(n) : 0);
    }
}
