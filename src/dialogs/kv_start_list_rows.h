#pragma once
// TKVStartListRows: the rows of a start list being edited, as the dialogs
// that fill it see them: the start-list editor is one. A row's bib is 0 for
// an empty row; the rows' start times are the editor's and stay.
#include "foundation/kv_list.h"

class TKVStartListRows {
public:
    TKVStartListRows() = default;
    TKVStartListRows(const TKVStartListRows&) = delete;
    TKVStartListRows& operator=(const TKVStartListRows&) = delete;
    virtual ~TKVStartListRows() = default;

    // Every row's bib goes; the start times stay.
    virtual void ClearBibs() = 0;
    // The bibs added after the last row, in order.
    virtual void AppendBibs(const TKVList2<int>& list) = 0;
};
