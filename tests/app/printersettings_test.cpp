// The printouts see the printer that printer setup changes.
#include "app/gleitorapp.h"
#include "platform/text.h"
#include "printing/printerdefaults.h"
#include "printing/printlayout.h"
#include "support/recordingsurface.h"

#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

TEST(PrinterSettings, PagesUseTheApplicationsPrinter)
{
    testsupport::RecordingSurface surface;
    {
        CGleitorApp app;
        QPrinter& printer = app.Printer();
        printer.setPageOrientation(QPageLayout::Landscape);
        EXPECT_EQ(CPrintLayout::GetPrinterOrientation(&surface), 2);
        CPrintLayout::SetPrinterOrientation(&surface, 1); // for later pages and print jobs
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        CPrintLayout::SetPrinterOrientation(&surface, 7);
        EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
        // Without a printer installed the name is empty.
        EXPECT_EQ(CPrintLayout::GetPrinterName(), plat::fromQString(printer.printerName()));
        printer.setPageOrientation(QPageLayout::Landscape);
    }
    // Without the application the program's own setting stands in again.
    EXPECT_EQ(CPrintLayout::GetPrinterOrientation(&surface), PrinterDefaults().Orientation());
    EXPECT_EQ(CPrintLayout::GetPrinterName(), "");
}
