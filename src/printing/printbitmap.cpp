// Windows bitmap files stretched into a rectangle of the page: the header and
// footer pictures of the printouts.
#include "printing/printlayout.h"

#include "controls/bmpfile.h"

void CPrintLayout::PrintBitmap(double top, double left, double bottom, double right, const std::string& path)
{
    PrintBitmapDev(ToDeviceUnits(top, Axis::Down), ToDeviceUnits(left, Axis::Across), ToDeviceUnits(bottom, Axis::Down),
                   ToDeviceUnits(right, Axis::Across), path);
}

void CPrintLayout::PrintBitmapDev(int top, int left, int bottom, int right, const std::string& path)
{
    PushState();
    m_state.top = top;
    m_state.left = left;
    m_state.bottom = bottom;
    m_state.right = right;
    m_state.text = path;
    PrintBitmapFile(m_state);
    PopState();
}

// 1 when the file was read and drawn. The shared reader checks the headers
// against each other before anything is drawn, so a crafted file never makes
// the drawing read beyond the picture's data.
int CPrintLayout::PrintBitmapFile(PrintState& state)
{
    const QImage image = LoadBmpFile(state.text, BmpReadRules::Printing());
    if (image.isNull())
        return 0;
    const int left = state.left + state.horizontalOffset;
    state.dc->stretchImage({left, state.top, left + (state.right - state.left), state.bottom}, image);
    return 1;
}
