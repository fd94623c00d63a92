#pragma once
// A page on the recording surface: 600 dpi, 8.0 by 11.0 inches, portrait,
// so that the design area has no offset unless a test asks for a wider page.

#include "printing/printerdefaults.h"
#include "printing/printlayout.h"
#include "support/recordingsurface.h"

#include <gtest/gtest.h>
#include <memory>

class PageTest : public ::testing::Test {
protected:
    using Surface = testsupport::RecordingSurface;

    void SetUp() override { PrinterDefaults().SetOrientation(1); }
    void TearDown() override
    {
        page.reset();
        PrinterDefaults().SetOrientation(1);
    }

    // A page over the whole of a surface with these options.
    CPrintLayout& newPage(const Surface::Options& options)
    {
        page.reset();
        surface = std::make_unique<Surface>(options);
        page = std::make_unique<CPrintLayout>(0, 0, options.pageWidth, options.pageHeight, surface.get());
        return *page;
    }

    // Inches to device units and back, as the engine converts (truncating).
    static int dev(double inches, int dpi = 600) { return static_cast<int>(inches * dpi); }
    static double inch(int units, int dpi = 600) { return static_cast<double>(units) / dpi; }
    // A column in inches taken back to device units, as the engine's
    // continuing texts do.
    static int roundTrip(int units) { return dev(inch(units)); }

    std::unique_ptr<Surface> surface = std::make_unique<Surface>();
    std::unique_ptr<CPrintLayout> page =
        std::make_unique<CPrintLayout>(0, 0, surface->pageWidth(), surface->pageHeight(), surface.get());
    static constexpr int h10 = 83;  // a 10-point font at 600 dpi
    static constexpr int w10 = 41;  // one character of it on the recording surface
};
