// The table import: the same bibs and start times gathered from a UTF-16
// text file, a UTF-8 ";" file with quotes and header lines and a pasted
// text with LF lines; the remembered format and mapping; the bounds and the
// bad tables; a second click or a close during an import.
#include "dialogs/kv_dialog_import.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_label_info.h"
#include "controls/kv_string_grid.h"
#include "dialogs/import_lines.h"
#include "dialogs/kv_dialog_import_info.h"
#include "dialogs/kv_dialog_msg.h"
#include "foundation/text_utils.h"
#include "platform/rtl/utf.h"
#include "platform/sheets/xls_reader.h"
#include "platform/ui/input.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"
#include "support/choose_value.h"
#include "support/modal_script.h"
#include "support/spreadsheet_files.h"
#include "support/system_code_page.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_clipboard.h"
#include "unicode/controls/uc_file_dialogs.h"

namespace {

using Texts = std::vector<std::u16string>;

// The three lists are parallel: index i in each is the same competitor. The bibs are out of order,
// so a sorted result would show, and one name holds a comma.
const Texts kBibs = {u"12", u"7", u"105", u"3"};
// The last start is empty on purpose: the import must gather an empty text for that row, or the
// starts would no longer line up with the bibs.
const Texts kStarts = {u"10:00:00", u"10:00:30", u"10:01:00", u""};
const Texts kNames = {u"Müller Zoë", u"Ødegård, Jérôme", u"Łukasz", u"Nuñez"};

// Writes the mark FF FE and then the units low byte first, so "é" (00E9) becomes E9 00. A
// character outside the basic plane is already two units and needs no special case.
std::string Utf16LeWithMark(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// The fixture table in a format: field values in columns 1 (bib), 2 (name),
// 3 (start time).
std::u16string Table(const std::u16string& separator, const std::u16string& quote,
                     const std::u16string& lineEnd) {
    // With ";" and quotes the first row is "12";"Müller Zoë";"10:00:00". The last row gets its
    // line end too, so a reader must not make a fifth, empty row of it.
    std::u16string text;
    for (size_t i = 0; i < kBibs.size(); ++i)
        text += quote + kBibs[i] + quote + separator + quote + kNames[i] + quote + separator +
                quote + kStarts[i] + quote + lineEnd;
    return text;
}

// The same table as a spreadsheet's cells: numbers, texts, times of day.
testsupport::TSheetRows SheetRows() {
    testsupport::TSheetRows rows;
    for (size_t i = 0; i < kBibs.size(); ++i) {
        // The times follow from the row number to match kStarts: row 1 gives 0 minutes and 30
        // seconds, row 2 gives 1 minute and 0 seconds. Row 3 has no start, and its zeros go unused
        // because a blank cell takes its place.
        const int hours = i == 3 ? 0 : 10, minutes = int(i) / 2, seconds = int(i) % 2 * 30;
        rows.push_back(
            {testsupport::NumberCell(std::stoi(WideToUtf8(kBibs[i]))),
             testsupport::TextCell(WideToUtf8(kNames[i])),
             i == 3 ? testsupport::TSheetCell{} : testsupport::TimeCell(hours, minutes, seconds)});
    }
    return rows;
}

// The list counts from 1, the vector from 0.
Texts AsTexts(const TKVWideStringList& list) {
    Texts texts;
    for (int i = 1; i <= list.Count(); ++i)
        texts.push_back(list.Get(i));
    return texts;
}

class ImportTest : public testing::Test {
protected:
    // Parameters works on the settings file in the temporary folder, so what one dialog remembers
    // reaches the next dialog of the same test and no other test.
    ImportTest() : Ini(Dir.Wide("settings.ini")), Parameters(0, "", "Parameters") {
        Parameters.SetIniFile(&Ini);
    }

    // The prefix begins the names of the remembered values, as in START_IMPORT_FIELDS. The field
    // ids are 1 for the bib, 2 for the start and 3 for the name, while the fixture table has the
    // name in column 2 and the start in column 3, so the tests map those two crosswise.
    std::unique_ptr<TKVDialogImportInfo> Make() {
        auto dialog = std::make_unique<TKVDialogImportInfo>(nullptr, &Parameters);
        dialog->SetPrefix("START");
        dialog->AddColumn(1, u"Dossard");
        dialog->AddColumn(2, u"Heure de départ");
        dialog->AddColumn(3, u"Nom");
        dialog->BuildInterface();
        return dialog;
    }

    // "..." and the chooser's answer, as a person picks a file.
    // The box that follows the choice, when one does, answers afterBox.
    static void ChooseFile(testsupport::ModalScript& script, TKVDialogImport& dialog,
                           const std::u16string& path,
                           std::function<void(TForm&)> afterBox = nullptr) {
        // The chooser's answer is queued before the click because the click opens the chooser and
        // comes back after it has closed. The path is captured by value, so the answer does not
        // depend on the caller's string.
        script.Dialog([path](TCommonDialog& chooser) {
            auto& open = dynamic_cast<TUcOpenDialog&>(chooser);
            // The capital letters check that the filter ignores case, as one of the files is named
            // START.XLSX.
            EXPECT_TRUE(open.MatchesFilter(u"START.XLSX"));
            EXPECT_TRUE(open.MatchesFilter(u"list.ods"));
            EXPECT_TRUE(open.MatchesFilter(u"list.csv"));
            open.FileName = path;
            open.Accept();
        });
        // The box is queued after the chooser because the script answers in the order in which the
        // windows open.
        if (afterBox) script.Form(afterBox);
        ui::SimulateClick(*dialog.BtnFile, 5, 5);
    }

    // A click on the column's title (scrolled to first, as a person does for
    // a column out of sight), then the field chosen with the arrow keys.
    static void MapColumn(TKVDialogImport& dialog, int column, int field) {
        // Import columns count from 1 and grid columns from 0, so column 49 is grid column 48. A
        // right edge at 0 or less means there is nothing of the title to click.
        if (dialog.Grid->CellRect(column - 1, 0).Right <= 0) dialog.Grid->SetLeftCol(column - 1);
        // The rectangle is taken again because scrolling has moved the column.
        const TRect cell = dialog.Grid->CellRect(column - 1, 0);
        ui::SimulateClick(*dialog.Grid, cell.Left + 5, cell.Top + 5);
        // The field box acts on the selected column, so the selection is checked before a field is
        // chosen; otherwise the field would go to another column.
        EXPECT_EQ(dialog.SelectedColumn(), column);
        testsupport::ChooseValue(*dialog.ComboBoxField, field);
        EXPECT_EQ(dialog.Mapping().Get(column), field);
    }

    static void Import(TKVDialogImport& dialog) { ui::SimulateClick(*dialog.BtnImport, 10, 10); }

    // Compares what the dialog has gathered for fields 1 and 2. The same list receives both, so
    // GetColumnValues has to replace its content: appended starts would follow the bibs and fail
    // the second check.
    static void Gathered(const TKVDialogImportInfo& dialog, const Texts& bibs, const Texts& starts,
                         const char* where) {
        TKVWideStringList values;
        dialog.GetColumnValues(1, values);
        EXPECT_EQ(AsTexts(values), bibs) << where;
        dialog.GetColumnValues(2, values);
        EXPECT_EQ(AsTexts(values), starts) << where;
    }

    testsupport::TempDir Dir;
    TKVIniFile Ini;
    TKVDbParameters Parameters;
};

TEST_F(ImportTest, TheSameBibsAndStartsFromEveryKindOfTable) {
    // The csv opens with a title line and a line of headings. Both must be skipped, which is why
    // its case has a header of 2.
    const std::string csv = WideToUtf8(u"Liste de départ;;\r\n\"Dossard\";\"Nom\";\"Heure\"\r\n" +
                                       Table(u";", u"\"", u"\r\n"));
    testsupport::WriteBytes(Dir.Path() / "start.csv", csv);
    testsupport::WriteBytes(Dir.Path() / "start.txt", Utf16LeWithMark(Table(u"\t", u"", u"\r\n")));
    testsupport::WriteXls(Dir.Narrow("start.xls"), SheetRows());
    testsupport::WriteXlsx(Dir.Narrow("START.XLSX"), SheetRows());
    testsupport::WriteXlsxSavedOnSecondSheet(Dir.Narrow("second.xlsx"), SheetRows());
    testsupport::WriteXlsSavedOnSecondSheet(Dir.Narrow("second.xls"), SheetRows());
    testsupport::WriteOds(Dir.Narrow("start.ods"), SheetRows());
    // Read in memory: nothing is written in the temporary folder.
    const std::filesystem::path temporary = Dir.Path() / "tmp";
    std::filesystem::create_directory(temporary);
    const char* const savedTemp = std::getenv("TMPDIR");
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string restoreTemp = savedTemp ? savedTemp : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    const struct {
        const char* Name;
        std::u16string File; // empty: the clipboard
        // Codage 0 reads the UTF-16 text and 1 the UTF-8 file. Separator 0 is TAB and 1 is ";".
        // Header is the number of lines left out at the top.
        int Codage, Separator, Header;
        bool Quotes;
    } cases[] = {
        {"UTF-16 text, TAB", Dir.Wide("start.txt"), 0, 0, 0, false},
        {"UTF-8 csv, quotes and two header lines", Dir.Wide("start.csv"), 1, 1, 2, true},
        {"pasted, LF lines", u"", 0, 0, 0, false},
        {".xls", Dir.Wide("start.xls"), 0, 0, 0, false},
        {".xlsx", Dir.Wide("START.XLSX"), 0, 0, 0, false},
        {".xlsx saved on its second sheet", Dir.Wide("second.xlsx"), 0, 0, 0, false},
        {".xls saved on its second sheet", Dir.Wide("second.xls"), 0, 0, 0, false},
        {".ods", Dir.Wide("start.ods"), 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        // The clipboard is filled for the file cases too, so a dialog that took its text from
        // there instead of the file would not be told apart by the values, but the file cases
        // never click Coller.
        UcClipboard().SetAsWideText(Table(u"\t", u"", u"\n"));
        auto dialog = Make();
        testsupport::ModalScript script;
        script.Form([&](TForm&) {
            EXPECT_FALSE(dialog->GroupBoxField->Visible()) << "nothing loaded yet";
            // The leading dot of the case's name marks a spreadsheet.
            const bool sheet = c.Name[0] == '.';
            // The separator is moved off TAB before the file is chosen, so finding it at 0
            // afterwards proves that loading a spreadsheet has reset it.
            if (sheet) dialog->ComboBoxFieldSeparator->SetValue(1);
            if (c.File.empty()) {
                ui::SimulateClick(*dialog->BtnPaste, 5, 5);
            } else {
                ChooseFile(script, *dialog, c.File);
            }
            // An ASSERT here leaves the lambda, not the test, so the checks after ShowModal still
            // run.
            ASSERT_TRUE(dialog->GroupBoxField->Visible()) << c.Name;
            if (sheet) {
                EXPECT_EQ(dialog->ComboBoxFieldSeparator->GetValue(), 0) << "TAB";
            }
            // The four settings are set in every case because the dialogs share Parameters, and
            // the previous one has left its own there. They are changed after loading, so the
            // table already read must be split again.
            dialog->CBCodage->SetValue(c.Codage);
            dialog->ComboBoxFieldSeparator->SetValue(c.Separator);
            dialog->EditLinesHeader->SetValue(c.Header);
            dialog->CheckBoxFieldDelimitor->SetChecked(c.Quotes);
            // Row 1 is the first row after the header lines: for the csv it holds a name and not
            // the heading "Nom".
            EXPECT_EQ(dialog->GetCellText(1, 2), kNames[0]) << c.Name;
            MapColumn(*dialog, 1, 1);
            MapColumn(*dialog, 3, 2);
            MapColumn(*dialog, 2, 3);
            Import(*dialog);
            // The count is of rows, so the row without a start is included in the four.
            EXPECT_EQ(dialog->LabelInfos->Caption(), u"Importation : 4/4") << c.Name;
            ui::SimulateClick(*dialog->BtnClose, 10, 10);
        });
        dialog->ShowModal();
        // The values are read after the dialog has closed: they belong to the dialog object and
        // outlive its window.
        Gathered(*dialog, kBibs, kStarts, c.Name);
        TKVWideStringList names;
        dialog->GetColumnValues(3, names);
        EXPECT_EQ(AsTexts(names), kNames) << c.Name;
    }
    // (The platform may make its runtime folder there: no file.)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temporary))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
    // A variable that was not set is removed again, since setting it to an empty text would not be
    // the same state.
    if (savedTemp)
        ::setenv("TMPDIR", restoreTemp.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// The cells of a spreadsheet come as the text they are, whatever encoding
// the last text file was read with: the encoding becomes UNICODE as the
// separator becomes TAB.
TEST_F(ImportTest, ASpreadsheetIsReadAsItsOwnTextWhateverTheRememberedEncoding) {
    testsupport::WriteXls(Dir.Narrow("start.xls"), SheetRows());
    testsupport::WriteXlsx(Dir.Narrow("start.xlsx"), SheetRows());
    testsupport::WriteOds(Dir.Narrow("start.ods"), SheetRows());
    for (const char* remembered : {"1", "2"}) // UTF8, ANSI
        for (const char* file : {"start.xls", "start.xlsx", "start.ods"}) {
            // The encoding is stored again for each file, because closing the dialog remembers the
            // one it ended with, and after a spreadsheet that is UNICODE.
            Parameters.SetValueEx("START_IMPORT_CODAGE", remembered);
            auto dialog = Make();
            // Without this check the test could pass on a dialog that had ignored the remembered
            // value and started at UNICODE.
            ASSERT_EQ(dialog->CBCodage->GetValue(), std::stoi(remembered));
            testsupport::ModalScript script;
            script.Form([&](TForm&) {
                ChooseFile(script, *dialog, Dir.Wide(file));
                EXPECT_EQ(dialog->CBCodage->GetValue(), int(icUnicode)) << file;
                for (size_t i = 0; i < kNames.size(); ++i)
                    EXPECT_EQ(dialog->GetCellText(int(i) + 1, 2), kNames[i])
                        << file << ", remembered " << remembered;
                ui::SimulateClick(*dialog->BtnClose, 10, 10);
            });
            dialog->ShowModal();
        }
}

TEST_F(ImportTest, TheFormatAndTheFiftyFieldsAreRemembered) {
    UcClipboard().SetAsWideText(Table(u";", u"", u"\r\n"));
    {
        // The inner block destroys the first dialog before the stored values are read, so what
        // follows rests on Parameters alone.
        auto dialog = Make();
        testsupport::ModalScript script;
        script.Form([&](TForm&) {
            ui::SimulateClick(*dialog->BtnPaste, 5, 5);
            // The key takes the box from TAB to the next entry, and the pasted text is split again
            // at ";". Before that the whole line was one field and column 3 was empty.
            ui::SimulateKey(*dialog->ComboBoxFieldSeparator, VK_DOWN); // "<;>"
            EXPECT_EQ(dialog->GetCellText(1, 3), kStarts[0]);
            MapColumn(*dialog, 1, 1);
            MapColumn(*dialog, 3, 2);
            ui::SimulateClick(*dialog->BtnClose, 10, 10);
        });
        dialog->ShowModal();
    }
    // One number for each column, with a ";" after it: column 1 holds field 1, column 2 nothing,
    // column 3 field 2, and the columns from 4 to kImportColumns are 0.
    std::string fields = "1;0;2;";
    for (int i = 4; i <= kImportColumns; ++i)
        fields += "0;";
    EXPECT_EQ(Parameters.GetValueEx("START_IMPORT_FIELDS"), fields);
    EXPECT_EQ(Parameters.GetValueEx("START_IMPORT_SEPARATOR"), "1");
    EXPECT_EQ(Parameters.GetValueEx("START_IMPORT_CODAGE"), "0");
    EXPECT_EQ(Parameters.GetValueEx("START_IMPORT_LINES_HEADER"), "0");
    EXPECT_EQ(Parameters.GetValueEx("START_IMPORT_DELIMITOR"), "0");

    // The next dialog comes back with them: Coller and Importer are enough.
    auto dialog = Make();
    // The mapping is already there before anything is pasted, so it comes from the stored text and
    // not from the table.
    EXPECT_EQ(dialog->Mapping().Get(3), 2);
    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        ui::SimulateClick(*dialog->BtnPaste, 5, 5);
        Import(*dialog);
        ui::SimulateClick(*dialog->BtnClose, 10, 10);
    });
    dialog->ShowModal();
    Gathered(*dialog, kBibs, kStarts, "remembered");
}

TEST(ImportFields, ALineIsSplitAsItsFormatSays) {
    const struct {
        const char* Name;
        std::u16string Line;
        // The line is cut at this character first and quotes are looked at afterwards, so "a;b" in
        // quotes gives two fields, and each loses the one quote at its end.
        char16_t Separator;
        // When set, a quote at either end of a field is dropped, while a doubled quote inside it
        // stays doubled.
        bool Quotes;
        // 0 and 2 leave the letters as they are, 1 decodes them as UTF-8, and an unknown value
        // such as 3 gives no fields at all.
        int Codage;
        // A separator at the end of the line opens one more, empty field: "1;;3;" gives four.
        Texts Fields;
    } cases[] = {
        {"blanks at both ends go",
         u" 12 ; Müller ;Zoë  ",
         u';',
         false,
         0,
         {u"12", u"Müller", u"Zoë"}},
        {"quotes at a field's ends", u"\"12\";\"a \"\"b\"", u';', true, 0, {u"12", u"a \"\"b"}},
        {"quotes kept unticked", u"\"12\";x", u';', false, 0, {u"\"12\"", u"x"}},
        {"a separator in quotes still splits", u"\"a;b\"", u';', true, 0, {u"a", u"b"}},
        {"a TAB inside a ; cell stays",
         u"12;Zoë\tMüller;9",
         u';',
         false,
         0,
         {u"12", u"Zoë\tMüller", u"9"}},
        {"the line ends at its CR", u"1\t2\r3\t4", u'\t', false, 0, {u"1", u"2"}},
        {"empty fields kept", u"1;;3;", u';', false, 0, {u"1", u"", u"3", u""}},
        // The bytes of "é" in UTF-8 read through the system code page.
        {"UTF-8 decoded", u"12,J\u00c3\u00a9r\u00c3\u00b4me", u',', false, 1, {u"12", u"Jérôme"}},
        {"ANSI as it stands", u"12,J\u00c3\u00a9", u',', false, 2, {u"12", u"J\u00c3\u00a9"}},
        {"no such codage", u"1;2", u';', false, 3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitImportFields(c.Line, c.Separator, c.Quotes, c.Codage), c.Fields) << c.Name;

    // Sixty columns: the 49 that can be mapped, however many follow.
    std::u16string wide;
    // The line reads "1|2|3|" and so on to "60|", so a field's text is its own column number and
    // the last one kept names the bound.
    for (int i = 1; i <= 60; ++i)
        wide += Utf8ToWide(std::to_string(i)) + u"|";
    const Texts fields = SplitImportFields(wide, u'|', false, 0);
    // The size is asserted first because back() on an empty vector is undefined.
    ASSERT_EQ(fields.size(), size_t(kImportColumns - 1));
    EXPECT_EQ(fields.back(), u"49");
}

// An 8-bit table from a Polish, a Russian or a Chinese timing PC, read as
// "ANSI" and as "UTF8" when the system's page is the organiser's (as the
// display sets it from its language): the names with their letters. A UTF-8
// table is read from the file's own bytes: through the double-byte 936 the
// last byte of "号" before a ";" or a line's end would be lost.
TEST_F(ImportTest, AnEightBitTableReadsInTheSystemCodePage) {
    const struct {
        unsigned CodePage;
        int Codage;
        // Some literals are broken in two because a hex escape takes in all the hex digits that
        // follow: written together, \xF3 and the letter d would be a single escape.
        std::string Bytes;
        Texts Names;
    } cases[] = {
        {1250,
         icAnsi,
         "12;\xA3\xF3"
         "d\x9F Ma\xB3gorzata;10:00:00\r\n7;\x8Ailhav\xFD \x8A\xE1rka;10:00:30\r\n",
         {u"Łódź Małgorzata", u"Šilhavý Šárka"}},
        {1251,
         icAnsi,
         "12;\xC8\xE2\xE0\xED\xEE\xE2 \xB8\xE6;10:00:00\r\n7;\xCF\xE5\xF2\xF0\xEE\xE2;10:00:30\r\n",
         {u"Иванов ёж", u"Петров"}},
        // Every byte of UTF-8 goes through either page and back.
        {1250,
         icUtf8,
         WideToUtf8(u"12;Łódź Ńą;10:00:00\r\n7;Šárka;10:00:30\r\n"),
         {u"Łódź Ńą", u"Šárka"}},
        {1251,
         icUtf8,
         WideToUtf8(u"12;Иванов ёж;10:00:00\r\n7;Петров;10:00:30\r\n"),
         {u"Иванов ёж", u"Петров"}},
        // 王伟 号码, 李娜 号 in Windows-936, two bytes a letter.
        {936,
         icAnsi,
         "12;\xCD\xF5\xCE\xB0 \xBA\xC5\xC2\xEB;10:00:00\r\n7;\xC0\xEE\xC4\xC8 "
         "\xBA\xC5;10:00:30\r\n",
         {u"王伟 号码", u"李娜 号"}},
        {936,
         icUtf8,
         WideToUtf8(u"12;王伟 号码;10:00:00\r\n7;李娜 号;10:00:30\r\n"),
         {u"王伟 号码", u"李娜 号"}},
    };
    for (const auto& c : cases) {
        const std::string name =
            std::to_string(c.CodePage) + (c.Codage == icAnsi ? " ANSI" : " UTF8");
        // The page is in force for one turn of the loop and must outlive the dialog, which decodes
        // the bytes again when the encoding is changed.
        testsupport::ScopedSystemCodePage page(c.CodePage);
        testsupport::WriteBytes(Dir.Path() / "start.txt", c.Bytes);
        auto dialog = Make();
        testsupport::ModalScript script;
        script.Form([&](TForm&) {
            ChooseFile(script, *dialog, Dir.Wide("start.txt"));
            // The file has already been loaded with the remembered encoding, so choosing another
            // has to decode it anew. Separator 1 is the ";" of these tables.
            testsupport::ChooseValue(*dialog->CBCodage, c.Codage);
            testsupport::ChooseValue(*dialog->ComboBoxFieldSeparator, 1);
            // The first name is checked before the mapping, to tell a decoding error from one in
            // the import itself.
            EXPECT_EQ(dialog->GetCellText(1, 2), c.Names[0]) << name;
            MapColumn(*dialog, 1, 1);
            MapColumn(*dialog, 3, 2);
            MapColumn(*dialog, 2, 3);
            Import(*dialog);
            EXPECT_EQ(dialog->LabelInfos->Caption(), u"Importation : 2/2") << name;
            ui::SimulateClick(*dialog->BtnClose, 10, 10);
        });
        dialog->ShowModal();
        Gathered(*dialog, {u"12", u"7"}, {u"10:00:00", u"10:00:30"}, name.c_str());
        TKVWideStringList names;
        dialog->GetColumnValues(3, names);
        EXPECT_EQ(AsTexts(names), c.Names) << name;
    }
}

TEST(ImportLines, LineEndsOfEveryKindAndTheBound) {
    TKVWideStringList lines;
    // The three texts give the same three lines. The second ends in a line feed, which closes the
    // last line and does not open a fourth.
    for (const char16_t* text : {u"a\r\nb\r\nc", u"a\nb\nc\n", u"a\rb\rc"}) {
        EXPECT_TRUE(SplitImportText(text, lines).Ok);
        EXPECT_EQ(AsTexts(lines), (Texts{u"a", u"b", u"c"}));
    }
    // A text made of line feeds alone has one empty line for each, so this is exactly the largest
    // table accepted.
    std::u16string many(kMaxImportLines, u'\n');
    EXPECT_TRUE(SplitImportText(many, lines).Ok);
    EXPECT_EQ(lines.Count(), kMaxImportLines);
    // One character after the last line feed starts another line and takes the text one over the
    // limit.
    many += u"x";
    const TImportRead refused = SplitImportText(many, lines);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Error, u"le tableau a plus de 100000 lignes");
    // The list still held the lines of the accepted text, so a count of 0 shows that a refusal
    // empties it.
    EXPECT_EQ(lines.Count(), 0);
}

TEST_F(ImportTest, BadTablesAreRefusedOrReadWithinBounds) {
    // A million lines, a line of 100,000 characters, sixty columns.
    std::string million;
    million.reserve(2'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        million += "1\n";
    testsupport::WriteBytes(Dir.Path() / "million.txt", million);
    // The long field stands between two short ones, so the start after it must still be found in
    // column 3.
    std::string longLine = "12;" + std::string(100'000, 'x') + ";10:00:00\r\n7;y;10:00:30\r\n";
    testsupport::WriteBytes(Dir.Path() / "long.csv", longLine);
    std::string sixty;
    for (int i = 1; i <= 60; ++i)
        sixty += std::to_string(i) + ";";
    testsupport::WriteBytes(Dir.Path() / "sixty.csv", sixty + "\r\n");
    // One byte over the limit, the smallest file that is refused for its size.
    testsupport::WriteBytes(Dir.Path() / "huge.txt", std::string(kMaxImportBytes + 1, 'a'));
    // The file has the first four bytes of a zip archive, as an .xlsx has, but no archive behind
    // them, so it is the workbook reader that refuses it.
    testsupport::WriteBytes(Dir.Path() / "garbage.xlsx", "PK\x03\x04 not a workbook");

    const struct {
        const char* File;
        const char16_t* Error; // the whole text, or its start when the reader's reason follows
    } refused[] = {
        {"million.txt",
         u"Le tableau ne peut pas être importé : le tableau a plus de 100000 lignes"},
        {"huge.txt", u"Le tableau ne peut pas être importé : le fichier dépasse 32 Mo"},
        {"garbage.xlsx", u"Le tableau ne peut pas être importé : "},
    };
    for (const auto& c : refused) {
        auto dialog = Make();
        testsupport::ModalScript script;
        script.Form([&](TForm&) {
            // The message box opens inside the click on "...", so its answer has to be queued
            // together with the chooser's.
            ChooseFile(script, *dialog, Dir.Wide(c.File), [&](TForm& box) {
                const WideString text = dynamic_cast<TKVDialogMsg&>(box).StaticText->Caption();
                const std::u16string error = c.Error;
                EXPECT_EQ(text.substr(0, error.size()), error);
                // An expected text that ends in ": " must be followed by a reason, and the others
                // must be the whole message. Both directions are checked by comparing the two
                // conditions.
                EXPECT_EQ(text.size() > error.size(), error.ends_with(u": ")) << c.File;
                box.SetModalResult(mrOk);
            });
            // A refused file leaves the dialog as it was before loading: no lines, and the field
            // box still hidden.
            EXPECT_FALSE(dialog->GroupBoxField->Visible()) << c.File;
            EXPECT_EQ(dialog->Lines().Count(), 0) << c.File;
            ui::SimulateClick(*dialog->BtnClose, 10, 10);
        });
        dialog->ShowModal();
        // The three are the dialog, the file chooser and the message box. A file accepted without
        // a message would leave the count at 2.
        EXPECT_EQ(script.Taken(), 3) << c.File;
    }

    auto dialog = Make();
    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        ChooseFile(script, *dialog, Dir.Wide("long.csv"));
        ui::SimulateKey(*dialog->ComboBoxFieldSeparator, VK_DOWN);
        EXPECT_EQ(dialog->GetCellText(1, 2).size(), 100'000u);
        MapColumn(*dialog, 1, 1);
        MapColumn(*dialog, 3, 2);
        Import(*dialog);
        // The second file is loaded in the same dialog, which keeps the separator, the mapping and
        // the values gathered so far.
        ChooseFile(script, *dialog, Dir.Wide("sixty.csv"));
        EXPECT_EQ(dialog->GetCellText(1, 49), u"49");
        EXPECT_EQ(dialog->GetCellText(1, 50), u"") << "column 50 is never read";
        // Columns 1 and 3 are released before column 49 takes the bib; otherwise this import would
        // gather their 1 and 3 as well.
        MapColumn(*dialog, 1, 0);
        MapColumn(*dialog, 3, 0);
        MapColumn(*dialog, 49, 1);
        Import(*dialog);
        ui::SimulateClick(*dialog->BtnClose, 10, 10);
    });
    dialog->ShowModal();
    // The values of both imports add up: two bibs from the long file, then 49 from the sixty
    // columns. The starts stay at two because no column was mapped to them the second time.
    Gathered(*dialog, {u"12", u"7", u"49"}, {u"10:00:00", u"10:00:30"}, "long line, sixty columns");
}

// Clicks on Importer and Fermer while the import lets events run.
class ClickingImport : public TKVDialogImportInfo {
public:
    using TKVDialogImportInfo::TKVDialogImportInfo;
    // Begun counts the imports started and Values the values received. EnabledDuring starts as
    // true, so the test fails if the import never gets as far as recording it.
    int Begun = 0;
    int Values = 0;
    bool EnabledDuring = true;

protected:
    void BeginImport() override { ++Begun; }
    void ImportValue(int fieldId, const WideString& text) override {
        // The base class stores the value, so the call must stay or GetColumnValues would find
        // nothing.
        TKVDialogImportInfo::ImportValue(fieldId, text);
        // The clicks come once, at the second of four values, when the import has begun and still
        // has rows to go.
        if (++Values != 2) return;
        // The state is kept in a field because the dialog is enabled again by the time the test
        // can look at it.
        EnabledDuring = Enabled();
        // The three inputs are a second import, a close by button and a close by key. None may
        // take effect while the dialog is disabled.
        ui::SimulateClick(*BtnImport, 10, 10);
        ui::SimulateClick(*BtnClose, 10, 10);
        ui::SimulateKey(*this, VK_ESCAPE);
    }
};

TEST_F(ImportTest, ASecondClickOrACloseDuringAnImportDoesNothing) {
    UcClipboard().SetAsWideText(Table(u"\t", u"", u"\n"));
    ClickingImport dialog(nullptr, &Parameters);
    // One mapped column means one value for each row, so the four rows bring four calls of
    // ImportValue.
    dialog.AddColumn(1, u"Dossard");
    dialog.BuildInterface();
    testsupport::ModalScript script;
    script.Form([&](TForm&) {
        ui::SimulateClick(*dialog.BtnPaste, 5, 5);
        MapColumn(dialog, 1, 1);
        Import(dialog);
        EXPECT_FALSE(dialog.EnabledDuring);
        EXPECT_TRUE(dialog.Enabled());
        // A second import, nested or run later, would have raised the count to 2.
        EXPECT_EQ(dialog.Begun, 1);
        EXPECT_EQ(dialog.LabelInfos->Caption(), u"Importation : 4/4");
        // A close that was merely put off would show here as a modal result already set. The click
        // on Fermer below is the one that ends the dialog.
        EXPECT_EQ(dialog.ModalResult(), mrNone) << "still open after the import";
        ui::SimulateClick(*dialog.BtnClose, 10, 10);
    });
    dialog.ShowModal();
    TKVWideStringList bibs;
    dialog.GetColumnValues(1, bibs);
    // The four bibs, once each and in order, show that the clicks neither cut the import short nor
    // repeated a row.
    EXPECT_EQ(AsTexts(bibs), kBibs);
}

} // namespace
