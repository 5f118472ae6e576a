/*
 * Keeps the program's choice of printer in one shared TPrinter and prints through a QPrinter made
 * afresh from it for each job. Both dialogs work on their own copies: Starting loads them from the
 * shared choice, ShowDialog lets a Qt dialog change them, and Accepted writes them back, so the
 * three have to run in that order. Printing to a file goes through a temporary file that is
 * committed only after the result has been checked.
 */
#include "platform/ui/controls/printer.h"

#include <sys/stat.h>

#include <algorithm>

#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include "platform/rtl/file_io.h"
#include "platform/ui/controls/qt_printer.h"
#include "platform/ui/qt_view.h"

namespace {

QPageLayout::Orientation QtOrientation(TPrinterOrientation orientation) {
    return orientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait;
}

TPrinterOrientation OrientationOf(const QPrinter& printer) {
    return printer.pageLayout().orientation() == QPageLayout::Landscape
               ? TPrinterOrientation::poLandscape
               : TPrinterOrientation::poPortrait;
}

// A printer of the choice: a PDF file when one is named.
void Prepare(QPrinter& printer, const WideString& printerName, const WideString& fileName,
             TPrinterOrientation orientation, int copies) {
    // A file name wins over a printer name. With neither, the QPrinter keeps the system's default
    // printer.
    if (!fileName.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ToQ(fileName));
    } else if (!printerName.empty()) {
        printer.setPrinterName(ToQ(printerName));
    }
    printer.setPageOrientation(QtOrientation(orientation));
    printer.setCopyCount(std::max(1, copies));
}

} // namespace

std::vector<WideString> TPrinter::Printers() {
    std::vector<WideString> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        names.push_back(FromQ(name));
    return names;
}

// A file can be printed to without a printer installed.
bool TPrinter::CanPrint() const { return !FileName.empty() || !Printers().empty(); }

TPrinter& Printer() {
    // Made at the first call and shared by every caller, which is how a choice in a dialog reaches
    // the next job.
    static TPrinter printer;
    return printer;
}

namespace ui {

void PrintOnChosenPrinter(const WideString& title, const std::function<void(QPrinter&)>& draw) {
    const TPrinter& chosen = Printer();
    if (!chosen.CanPrint()) throw EPrinter(u"Aucune imprimante n'est installée.");
    QPrinter printer;
    Prepare(printer, chosen.PrinterName, chosen.FileName, chosen.Orientation, chosen.Copies);
    printer.setDocName(ToQ(title));
    // On a real printer the job ends here; the checks below concern only the file.
    if (chosen.FileName.empty()) {
        draw(printer);
        return;
    }
    rtl::TAtomicFile file(chosen.FileName);
    // Replaces the final name that Prepare set, so the drawing goes to the temporary file.
    printer.setOutputFileName(QFile::decodeName(file.TempPath().c_str()));
    draw(printer);
    struct stat written {};
    // Three signs of failure: the printer's error state, no file, or an empty one. Throwing here,
    // like an exception from draw, skips Commit.
    if (printer.printerState() == QPrinter::Error ||
        ::stat(file.TempPath().c_str(), &written) != 0 || written.st_size == 0)
        throw EPrinter(u"Impossible d'imprimer dans le fichier " + chosen.FileName);
    file.Commit();
}

} // namespace ui

void TPrintDialog::Starting() {
    const TPrinter& printer = Printer();
    PrinterName = printer.PrinterName;
    PrintToFile = !printer.FileName.empty();
    FileName = printer.FileName;
    Copies = printer.Copies;
}

bool TPrintDialog::ShowDialog() {
    QPrinter printer;
    // The orientation comes from the shared choice, as this dialog has no copy of it and does not
    // read it back.
    Prepare(printer, PrinterName, PrintToFile ? FileName : WideString(), Printer().Orientation,
            Copies);
    QPrintDialog dialog(&printer);
    if (!Title.empty()) dialog.setWindowTitle(ToQ(Title));
    // Leaving here on a cancel keeps the fields as they were.
    if (dialog.exec() != QDialog::Accepted) return false;
    // The output format tells which kind was chosen, and the name of the other kind is emptied, so
    // file and printer are not both set.
    PrintToFile = printer.outputFormat() == QPrinter::PdfFormat;
    FileName = PrintToFile ? FromQ(printer.outputFileName()) : WideString();
    PrinterName = PrintToFile ? WideString() : FromQ(printer.printerName());
    Copies = printer.copyCount();
    return true;
}

void TPrintDialog::Accepted() {
    TPrinter& printer = Printer();
    printer.PrinterName = PrinterName;
    // An empty name is what sends PrintOnChosenPrinter to the printer, so a file name left in the
    // dialog must not be stored when PrintToFile is off.
    printer.FileName = PrintToFile ? FileName : WideString();
    printer.Copies = std::max(1, Copies);
}

void TPrinterSetupDialog::Starting() {
    PrinterName = Printer().PrinterName;
    Orientation = Printer().Orientation;
}

bool TPrinterSetupDialog::ShowDialog() {
    QPrinter printer;
    Prepare(printer, PrinterName, Printer().FileName, Orientation, Printer().Copies);
    QPageSetupDialog dialog(&printer);
    if (!Title.empty()) dialog.setWindowTitle(ToQ(Title));
    if (dialog.exec() != QDialog::Accepted) return false;
    Orientation = OrientationOf(printer);
    // When the shared choice is a file, Prepare sets the PDF format and no printer name, so the
    // name the dialog started with is kept.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        PrinterName = FromQ(printer.printerName());
    return true;
}

void TPrinterSetupDialog::Accepted() {
    // File name and number of copies are left as they are in the shared choice.
    Printer().PrinterName = PrinterName;
    Printer().Orientation = Orientation;
}
