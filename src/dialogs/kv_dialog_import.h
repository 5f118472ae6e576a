#pragma once
// TKVDialogImport: the abstract dialog that imports a table of text: a text
// file, a spreadsheet or the clipboard's text. The operator chooses the
// encoding, the field separator, the double-quote delimiter and the header
// lines to skip, sees the first lines split into columns and maps each
// column to a target field; Importer hands every mapped value of every line
// with data to the virtual operations a derived dialog implements. The
// format and the mapping are remembered in a parameters table under keys
// built from a prefix (prefix + "_IMPORT_CODAGE", "_IMPORT_SEPARATOR",
// "_IMPORT_LINES_HEADER", "_IMPORT_DELIMITOR", "_IMPORT_FIELDS").
//
// While an import runs the form is disabled and refuses to close: the
// progress lets pending events run, and a second click on Importer or on
// Fermer would otherwise start the import again inside itself or free the
// form under it. A table that cannot be read, or is over the bounds of
// import_lines.h, is reported in an error box and nothing is loaded.
#include <map>
#include <vector>

#include "dialogs/kv_dialog.h"
#include "foundation/kv_list.h"

class TKVDbParameters;
class TKVComboBox;
class TKVEditAlpha;
class TKVEditNum;
class TKVLabelInfo;
class TKVMemo;
class TKVStringGrid;
class TProgressBar;

class TKVDialogImport : public TKVDialog {
public:
    TKVDialogImport(TComponent* owner, TKVDbParameters* parameters);
    WideString ClassName() const override { return u"TKVDialogImport"; }

    void SetPrefix(const AnsiString& prefix) { FPrefix = prefix; }
    // The prefix; "IMPORT" (and a trace) when none was set.
    AnsiString GetPrefixDbIndex() const;
    // Reads the settings; the opener calls it once the fields are added,
    // before showing the dialog.
    void BuildInterface();

    // Loads the file EditFile names; a missing file loads nothing.
    void LoadFile();
    void AdjustColumnWidths();
    // Field column (1 to 49) of data line row (after the header lines),
    // as the format choices split it; "" outside the table.
    WideString GetCellText(int row, int column);

    const TKVWideStringList& Lines() const { return FLines; }
    const TKVList2<int>& Mapping() const { return FMapping; }
    int SelectedColumn() const { return FSelectedColumn; }
    // The line being imported (header lines included); 0 outside an import.
    int CurrentLine() const { return FCurrentLine; }

    TKVGroupBox* GroupBoxFormat;
    TKVComboBox* ComboBoxFieldSeparator;
    TKVCheckBox* CheckBoxFieldDelimitor;
    TKVEditNum* EditLinesHeader;
    TKVUpDown* KVUpDown1;
    TKVLabel* LabelSep;
    TKVLabel* LabelDel;
    TKVLabel* LabelHeader;
    TKVGroupBox* GroupBoxFile;
    TKVEditAlpha* EditFile;
    TKVButton* BtnFile;
    TKVGroupBox* GroupBoxField;
    TKVStringGrid* Grid;
    TKVButton* BtnImport;
    TKVButton* BtnClose;
    TKVComboBox* ComboBoxField;
    TKVLabel* LabelField;
    TProgressBar* ProgressBar;
    TKVButton* BtnPaste;
    TKVButton* BtnDetails;
    TKVMemo* MemoInfos;
    TKVLabelInfo* LabelInfos;
    TKVLabel* LabelCodage;
    TKVComboBox* CBCodage;

    void EditFileChange();
    void GridClickTitle(int column);
    void GridClickCell(int column, int row);
    void ComboBoxFieldSelect();
    void BtnFileClick();
    void BtnPasteClick();
    void BtnImportClick();
    void BtnDetailsClick();
    void BtnCloseClick();
    void FormCloseQuery(bool& canClose);
    void FormClose();

protected:
    virtual void BeginImport() = 0;
    virtual void BeginLine() = 0;
    virtual void ImportValue(int fieldId, const WideString& text) = 0;
    // True when the line was imported.
    virtual bool EndLine() = 0;
    virtual void EndImport() = 0;
    virtual void LoadParameters() {}
    virtual void SaveParameters() {}

    TKVDbParameters* mpDbParameters;

private:
    void BuildFileBox();
    void BuildFormatBox();
    void BuildFieldBox();
    // The encoding and separator boxes as wide as their longest item, the
    // column beside them moved right by what they grew.
    void FitFormatBoxes();
    void BuildFooter();
    void ReadSettings();
    // The loaded table shown: the two boxes, Importer, column 1 selected.
    void ShowTable();
    // An error box for a table that was refused.
    void ShowRefused(const WideString& reason);
    // The fields of line index (1-based in FLines) as the format splits them.
    std::vector<WideString> SplitLine(int index) const;
    const std::vector<WideString>& PreviewFields(int index);
    // What the preview shows and measures of a cell: its start only, so a
    // field of megabytes costs no text layout of megabytes at every paint.
    WideString PreviewText(int row, int column);
    void GridGetCellTitle(int column, WideString& text);
    void GridGetCell(int column, int row, WideString& text);
    void RunImport();
    bool LineHasData(const std::vector<WideString>& fields) const;
    void ImportLine(const std::vector<WideString>& fields, int& imported);
    // The field ids of columns 1 to 50, each followed by ";".
    WideString MappingText() const;

    bool FInterfaceBuilt = false;
    bool FDetailsShown = false;
    int FCurrentLine = 0;
    int FSelectedColumn = 0;
    TKVWideStringList FLines;
    // The lines' own bytes, of a text file without a byte-order mark (read
    // as "UTF8" from there); empty otherwise.
    std::vector<AnsiString> FLineBytes;
    TKVList2<int> FMapping;
    AnsiString FPrefix;
    // The preview rows split once per format: line index -> fields.
    std::map<int, std::vector<WideString>> FPreview;
    int FPreviewFormat = -1;
};
