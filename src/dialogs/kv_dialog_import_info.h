#pragma once
// TKVDialogImportInfo: the table import that gathers texts. Its opener
// offers a few target fields (AddColumn); on Importer every imported line
// appends, for each mapped column, its text to the list of the column's
// field, so the opener reads after the dialog closes the texts of each
// field, one per imported line, and converts them itself. A time-format
// entry (shown by SetTimeFormatLabel) tells how times are written; it is
// remembered under prefix + "_TIME_FORMAT". The prefix is "INFO" unless the
// opener sets another.
#include <vector>

#include "dialogs/kv_dialog_import.h"

class TKVDialogImportInfo : public TKVDialogImport {
public:
    TKVDialogImportInfo(TComponent* owner, TKVDbParameters* parameters);
    WideString ClassName() const override { return u"TKVDialogImportInfo"; }

    // Ignored for an id <= 0 or one already offered.
    void AddColumn(int fieldId, const WideString& caption);
    // Shows the time-format entry with that label; an empty entry gets the
    // default.
    void SetTimeFormatLabel(const WideString& caption, const AnsiString& defaultFormat);
    AnsiString GetTimeFormat() const;
    // The texts gathered for an offered field; values is left as it was for
    // any other id.
    void GetColumnValues(int fieldId, TKVWideStringList& values) const;

    TKVLabel* LabelTimeFormat;
    TKVEditAlpha* EditTimeFormat;

protected:
    void BeginImport() override {}
    void BeginLine() override { FLineMessage.clear(); }
    void ImportValue(int fieldId, const WideString& text) override;
    bool EndLine() override { return true; }
    void EndImport() override {}
    void LoadParameters() override;
    void SaveParameters() override;

private:
    WideString FLineMessage;
    TKVList2<int> FColumnIds;
    std::vector<TKVWideStringList> FColumnValues;
};
