#pragma once
// The printer that printing goes to (Printer()), and the dialogs that choose
// it: a printer of the system (CUPS, through Qt's print support) or a PDF
// file. With no printer on the system and no file named, there is nowhere to
// print: printing raises EPrinter.
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/controls/dialogs.h"

class EPrinter : public Exception {
public:
    using Exception::Exception;
};

enum class TPrinterOrientation { poPortrait, poLandscape };

class TPrinter {
public:
    // The system's printers, by name.
    static std::vector<WideString> Printers();
    // The printer used; empty: the system's default one.
    WideString PrinterName;
    // When set, printing writes a PDF file there instead of printing.
    WideString FileName;
    TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
    int Copies = 1;
    // A PDF file is named, or the system has a printer.
    bool CanPrint() const;
};

// The one printer of the program.
TPrinter& Printer();

// The print dialog: the printer or a PDF file (PrintToFile, FileName) and
// the copies; accepted, its choice becomes Printer()'s.
class TPrintDialog : public TCommonDialog {
public:
    explicit TPrintDialog(TComponent* owner) : TCommonDialog(owner) {}
    WideString ClassName() const override { return u"TPrintDialog"; }
    WideString PrinterName;
    bool PrintToFile = false;
    WideString FileName;
    int Copies = 1;

protected:
    // The fields from Printer().
    void Starting() override;
    bool ShowDialog() override;
    void Accepted() override;
};

// The printer set-up: the printer and the page's orientation, into
// Printer() when accepted.
class TPrinterSetupDialog : public TCommonDialog {
public:
    explicit TPrinterSetupDialog(TComponent* owner) : TCommonDialog(owner) {}
    WideString ClassName() const override { return u"TPrinterSetupDialog"; }
    WideString PrinterName;
    TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;

protected:
    void Starting() override;
    bool ShowDialog() override;
    void Accepted() override;
};
