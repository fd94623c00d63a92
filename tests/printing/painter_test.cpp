// A few pages drawn for real: into a picture and into a PDF file.
#include "printing/printerdefaults.h"
#include "printing/printlayout.h"
#include "printing/printtable.h"
#include "support/bmpbuilder.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// A letter-size page at 100 dpi, portrait: the design area starts 25 pixels in.
constexpr int kDpi = 100;
// The design area is 8 inches wide and centred on the page: (850 - 800) / 2 pixels remain on each
// side.
constexpr int kOffset = 25;

// An 8.5 by 11 inch picture. Qt stores the resolution in dots per metre, and 3937 of them come to
// 99.9998 per inch, which is reported as 100.
QImage letterPage()
{
    QImage image(850, 1100, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill, inked could find dark spots that
    // nobody drew.
    image.fill(Qt::white);
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    return image;
}

// True if at least one pixel in the area is dark. QRect's right and bottom are the last pixels
// inside it, hence the <= in both loops. Pure red has a gray value of 87 and counts as ink too.
bool inked(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

// Reads a PDF back as text with the pdftotext program, which must be installed; the final "-"
// sends the result to standard output. If the program cannot start or takes over 30 seconds, the
// text is empty and the caller's checks fail.
QString pdfText(const QString& path)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000))
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

TEST(PainterSurface, APageDrawnIntoAPicture)
{
    PrinterDefaults().SetOrientation(1);
    QImage image = letterPage();
    QTemporaryDir dir;
    const std::string bmp = dir.path().toStdString() + "/logo.bmp";
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before PrintBitmap reads it.
    std::ofstream(bmp, std::ios::binary) << testsupport::solidBmp(30, 10, 0xFF0000);
    {
        // Page, surface and painter end with this block, before the picture is examined below.
        QPainter painter(&image);
        plat::PainterSurface surface(painter);
        ASSERT_EQ(surface.dpiX(), kDpi);
        CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
        // The pixel areas checked below are all based on this offset, so the test stops here if it
        // differs.
        ASSERT_EQ(page.State().horizontalOffset, kOffset);
        page.Line(1.0, 0.5, 1.0, 7.5, 3, 0);
        page.PrintEx(2.0, 1.0, 0x420, 24, "%s", "Velmora");
        page.Box(3.0, 1.0, 3.5, 2.0, 1, 8, 0);
        page.PrintBitmap(4.0, 1.0, 4.5, 2.0, bmp);
        // The next text starts at row 600 and 24 points are 33 pixels high, so it would reach 633;
        // the margin has to cut it off at 620.
        page.SetBottomMargin(6.2);
        page.PrintEx(6.0, 0.0, 0x20, 24, "%s", "HHHHHHHH"); // clipped at the bottom margin
    }
    // Layout calls take row before column and QRect takes x first. Row 1.0 is y = 100, and the
    // area covers the three pixels of the pen around it.
    EXPECT_TRUE(inked(image, QRect(kOffset + 100, 99, 5, 3)));    // the rule
    EXPECT_FALSE(inked(image, QRect(kOffset + 10, 95, 30, 10)));  // it begins at 0.5 in
    EXPECT_TRUE(inked(image, QRect(kOffset + 100, 200, 150, 33))); // the text
    EXPECT_FALSE(inked(image, QRect(kOffset + 100, 240, 150, 20)));
    // The middle of the box: row 3.25 and column 1.5.
    EXPECT_EQ(QColor(image.pixel(kOffset + 150, 325)), QColor(Qt::black)); // the black box
    EXPECT_EQ(QColor(image.pixel(kOffset + 150, 425)), QColor(Qt::red)); // the picture
    EXPECT_TRUE(inked(image, QRect(kOffset, 600, 100, 20)));
    EXPECT_FALSE(inked(image, QRect(kOffset, 620, 100, 20)));
}

TEST(PainterSurface, TheFacesOfThePrintoutsAreTheMetricTwins)
{
    QImage image = letterPage();
    QPainter painter(&image);
    plat::PainterSurface surface(painter);
    const plat::DrawFont serif{"Times New Roman", 40};
    const plat::DrawFont sans{"Arial", 40};
    // Different widths show that the two names do not end up in the same fallback face.
    EXPECT_NE(surface.textWidth(serif, "Mannschaftswertung"), surface.textWidth(sans, "Mannschaftswertung"));
    EXPECT_GT(surface.metrics(serif).height, 40);
    QFont font(QString::fromStdString(plat::installedFace("Arial")));
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
}

TEST(PainterSurface, APageWrittenToAPdfFile)
{
    PrinterDefaults().SetOrientation(1);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/page.pdf");
    {
        // The painter ends with this block, which finishes the PDF; pdftotext could not read it
        // before that.
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        plat::PainterSurface surface(painter);
        CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
        page.PrintEx(1.0, 1.0, 0x481, 14, "%s", "Mannschaftswertung");
        // The text is in Windows-1252 bytes: F6 is ö, DF is ß and 80 is the euro sign. The literal
        // is split after DF because the following e is a hex digit and would become part of the
        // escape.
        page.Print(1.5, 1.0, "%s", "Gr\xF6\xDF" "e 80\x80");
        PrintTableLayout table;
        table.InInches = 1;
        table.TableTop = 2.0;
        table.TableRight = 7.0;
        table.TableColumns = 2;
        table.ColumnInfo[0].ColumnHeading = "Mannschaft";
        table.ColumnInfo[1].ColumnHeading = "Punkte";
        page.PrintTable(table);
        page.PrintTableCell(table, 0, 0, 0, 0x420, "%s", "EC Eisstock");
    }
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Mannschaftswertung"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Größe 80€"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Mannschaft"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Punkte"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("EC Eisstock"))) << text.toStdString();
}

TEST(PainterSurface, APrinterGivesItsResolutionAndPrintableArea)
{
    PrinterDefaults().SetOrientation(1);
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/printed.pdf");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    {
        QPainter painter(&printer);
        plat::PainterSurface surface(painter);
        EXPECT_EQ(surface.dpiX(), printer.resolution());
        // The surface must report the printable width inside the printer's margins, not that of
        // the whole sheet.
        EXPECT_EQ(surface.pageWidth(), printer.pageLayout().paintRectPixels(printer.resolution()).width());
        CPrintLayout page(0, 0, surface.pageWidth(), surface.pageHeight(), &surface);
        page.PrintEx(1.0, 1.0, 0x420, 12, "%s", "Bahnkarte");
    }
    EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Bahnkarte")));
}
