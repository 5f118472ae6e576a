// Printing the wide rich edit through the print action's dialog into a PDF
// file, read back as text by poppler's pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rtl/utf.h"
#include "support/modal_script.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_rich_edit.h"
#include "unicode/controls/uc_std_actions.h"

namespace {

// Read in binary so that no byte is altered; a file that cannot be opened gives an empty string,
// which then fails the caller's checks.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UcRichEditPrint, ThePrintDialogChoosesAPdfFileThatHoldsTheText) {
    testsupport::TempDir dir;
    TUcForm form(nullptr);
    auto* edit = new TUcRichEdit(&form);
    edit->SetParent(&form);
    edit->SetText(u"{\\rtf1 Coupe de {\\b Noël}\\par\\qc Zoë M\\u252?ller}");
    TUcPrintDlg print(&form);
    TUcFilePrintSetup setup(&form);
    // The action's dialog only collects the settings; the printing itself happens here, once the
    // dialog is accepted.
    print.OnAccept = [&](TObject*) { edit->Print(u"Résultats"); };
    testsupport::ModalScript script;
    // The answers are given in the order the dialogs open, so the setup action must be executed
    // before the print action. A dialog of another type makes the reference cast throw.
    script
        .Dialog([](TCommonDialog& d) {
            dynamic_cast<TPrinterSetupDialog&>(d).Orientation = TPrinterOrientation::poLandscape;
            d.Accept();
        })
        .Dialog([&](TCommonDialog& d) {
            auto& dialog = dynamic_cast<TPrintDialog&>(d);
            dialog.PrintToFile = true;
            dialog.FileName = dir.Wide("course.pdf");
            d.Accept();
        });
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before printing starts.
    std::ofstream(dir.Narrow("course.pdf")) << "the old file";
    ASSERT_TRUE(setup.Execute());
    EXPECT_EQ(Printer().Orientation, TPrinterOrientation::poLandscape);
    ASSERT_TRUE(print.Execute());
    EXPECT_EQ(Printer().FileName, dir.Wide("course.pdf"));
    const std::string pdf = FileBytes(dir.Narrow("course.pdf"));
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << "a PDF file in place of the old one";
    // Nowhere to print: said, not printed.
    Printer().FileName.clear();
    // Without a file name, printing has nowhere to go only on a machine that has no printers, so
    // the check is limited to that case.
    if (TPrinter::Printers().empty()) {
        EXPECT_THROW(edit->Print(u"x"), EPrinter);
    }
    // The printer settings are shared beyond this test. They are reset before the skip below,
    // which returns at once and would leave the landscape orientation behind.
    Printer() = TPrinter();

    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: ./test installs it";
    const std::string text = dir.Narrow("course.txt");
    ASSERT_EQ(
        std::system(
            ("pdftotext -enc UTF-8 '" + dir.Narrow("course.pdf") + "' '" + text + "'").c_str()),
        0);
    const std::string read = FileBytes(text);
    // The bold word must follow the plain ones with nothing between them, so a change of format
    // inside a line does not split the text.
    EXPECT_NE(read.find("Coupe de No\xC3\xABl"), std::string::npos) << read;
    EXPECT_NE(read.find("Zo\xC3\xAB M\xC3\xBCller"), std::string::npos) << read;
}

TEST(UcRichEditPrint, APrintThatCannotBeWrittenIsSaidAndLeavesTheFolderAsItWas) {
    testsupport::TempDir dir;
    TUcForm form(nullptr);
    auto* edit = new TUcRichEdit(&form);
    edit->SetParent(&form);
    edit->SetText(u"Coupe");
    std::filesystem::create_directory(dir.Narrow("taken.pdf"));
    // Two ways to fail: the target name belongs to a directory, or its folder does not exist.
    for (const char* name : {"taken.pdf", "missing/course.pdf"}) {
        SCOPED_TRACE(name);
        Printer().FileName = dir.Wide(name);
        EXPECT_THROW(edit->Print(u"x"), Exception);
    }
    Printer() = TPrinter();
    EXPECT_TRUE(std::filesystem::is_directory(dir.Narrow("taken.pdf")));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Narrow("")))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"taken.pdf"}) << "no temporary file left";
}

} // namespace
