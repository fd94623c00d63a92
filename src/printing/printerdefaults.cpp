#include "printing/printerdefaults.h"

namespace {

// Without a printer the orientation is still a setting of the program, so
// that pages keep the orientation a printout chose for them.
class ProgramPrinterDefaults : public IPrinterDefaults {
public:
    int Orientation() const override { return m_orientation; }
    void SetOrientation(int orientation) override
    {
        if (orientation == 1 || orientation == 2)
            m_orientation = orientation;
    }
    std::string PrinterName() const override { return {}; }

private:
    int m_orientation = 1;
};

ProgramPrinterDefaults g_programDefaults;
IPrinterDefaults* g_installed = nullptr;

} // namespace

IPrinterDefaults& PrinterDefaults()
{
    return g_installed ? *g_installed : g_programDefaults;
}

void SetPrinterDefaults(IPrinterDefaults* defaults)
{
    g_installed = defaults;
}
