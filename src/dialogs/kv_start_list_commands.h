#pragma once
// The start-list editor's commands that fill or reorder its list from the
// competitors instead of typing: a list sorted by chosen fields, a random
// draw, a list read from a file or the clipboard (the table import), a group
// chosen by a filter inserted or moved up, and the transfer of the finished
// list to a timing device. The first three hand an ordered list of bibs to
// the editor's PrepareFromList, whose dialog decides how many are added and
// in which order; every command ends with the editor's UpdateRowCount.
//
// The commands work on the editor through TKVStartListEditing, so they can
// be driven by the editor's menu and, in tests, by a small form of their
// own. The list helpers they are made of come after them.
#include "foundation/kv_list.h"
#include "platform/rtl/string_types.h"

class TControl;
class TKVDbCompetitors;
class TKVDbParameters;
class TKVTimingDevice;

// What the commands read and change of the start-list editor.
class TKVStartListEditing {
public:
    TKVStartListEditing() = default;
    TKVStartListEditing(const TKVStartListEditing&) = delete;
    TKVStartListEditing& operator=(const TKVStartListEditing&) = delete;
    virtual ~TKVStartListEditing() = default;

    // The bib and the start time of row n at index n (0: none).
    virtual TKVIntList& Bibs() = 0;
    virtual TKVIntList& StartTimes() = 0;
    virtual TKVDbCompetitors* Competitors() = 0;
    // Where the file import remembers its settings; may be null.
    virtual TKVDbParameters* ImportParameters() = 0;
    // May be null.
    virtual TKVTimingDevice* TimingDevice() = 0;
    // The grid's current data row, from 1.
    virtual int CurrentRow() = 0;
    // The start times are edited (the start-time preparation is offered).
    virtual bool StartTimesShown() = 0;
    // values: null, or the result of each bib at the same index.
    virtual void PrepareFromList(const WideString& caption, const TKVIntList& bibs,
                                 const TKVIntList* values) = 0;
    virtual void UpdateRowCount() = 0;
    // The form the transfer disables while it waits.
    virtual TControl* EditorForm() = 0;
};

// Prepare with the competitors, sorted by the fields chosen in the orders
// dialog; nothing on Cancel.
void PrepareWithCompetitors(TKVStartListEditing& editor, const WideString& caption);
// Prepare with the competitors drawn at random (the generator seeded from
// the tick count).
void PrepareWithCompetitorsRandom(TKVStartListEditing& editor, const WideString& caption);
// Load from a file (or the clipboard) through the field-value import: the
// bibs, and the start times when they are edited.
void PrepareWithFile(TKVStartListEditing& editor, const WideString& caption);
// A group chosen by a filter, inserted at the current row in its order.
void InsertCompetitors(TKVStartListEditing& editor);
// A group chosen by a filter gathered at the current row from the rows below.
void ClimbCompetitors(TKVStartListEditing& editor);
// The list (and, when the operator wants them, its start times) sent to the
// timing device, then 1.5 s of progress while the device takes it, the
// editor disabled meanwhile.
void TransfertTimingDevice(TKVStartListEditing& editor);

// How long the transfer lets the device work, in milliseconds.
inline constexpr int kTransferWait = 1500;

// A Fisher-Yates selection over the list with the library's generator: one
// RandomInRange (1, count left) per item.
TKVIntList DrawBibs(TKVIntList remaining);
// The bibs of the file's texts (a text that is no number, or 0, is dropped
// with its start) and the start time of each, read with the time format (0
// when the file has no start for that line).
void ReadFileLists(const TKVWideStringList& bibTexts, const TKVWideStringList& startTexts,
                   const AnsiString& timeFormat, TKVIntList& fileBibs, TKVIntList& fileStarts);
// Every row whose bib the file lists gets the file's start for it (the last
// line of that bib), unless that start is 0.
void AssignFileStarts(const TKVIntList& bibs, TKVIntList& starts, const TKVIntList& fileBibs,
                      const TKVIntList& fileStarts);
// The group's bibs inserted at row (rows from row on move down).
void InsertGroup(TKVIntList& bibs, int row, const TKVIntList& group);
// The group's bibs found at or below row gathered from row on, in their
// order; the other rows below keep theirs; rows above row never move.
void ClimbGroup(TKVIntList& bibs, int row, const TKVIntList& group);
// The rows as a device takes them: each bib once with its own row's start.
// A repeated bib (or the 0 of a further empty row) is left out together
// with its start, so each bib keeps its start time.
void BuildTransferLists(const TKVIntList& bibs, const TKVIntList& starts, TKVIntList& sendBibs,
                        TKVIntList& sendStarts);
