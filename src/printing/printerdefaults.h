#pragma once
// The program's printer settings as the printouts see them: the orientation
// that later pages and print jobs take, and the printer's name. The
// application hands its printer in (CGleitorApp::Printer(), the one that
// printer setup changes); without it, a setting of the program stands in:
// portrait, and no printer name.

#include <string>

class QPrinter;

class IPrinterDefaults {
public:
    virtual ~IPrinterDefaults() = default;
    virtual int Orientation() const = 0; // 1 portrait, 2 landscape
    virtual void SetOrientation(int orientation) = 0;
    virtual std::string PrinterName() const = 0; // Windows-1252; empty when there is no printer
    // The printer print jobs and previews use; null without the application.
    virtual QPrinter* Printer() { return nullptr; }
};

// The settings in force: the installed ones, or the program's own.
IPrinterDefaults& PrinterDefaults();
// Installs the application's settings; nullptr goes back to the program's own.
// Not owned.
void SetPrinterDefaults(IPrinterDefaults* defaults);
