#include "view/mainframeaccess.h"

#include "app/gradientbar.h"

namespace {
IMainFrameAccess* g_frame = nullptr;
}

IMainFrameAccess* MainFrameAccess()
{
    return g_frame;
}

void SetMainFrameAccess(IMainFrameAccess* frame)
{
    g_frame = frame;
}

namespace mainframe {

namespace {

constexpr const char* kEventBannerFont = "Charlesworth";

CGradientBar* headerBar()
{
    IMainFrameAccess* frame = MainFrameAccess();
    return frame ? frame->GetHeaderBar() : nullptr;
}

} // namespace

void SetTitle(const std::string& title)
{
    if (IMainFrameAccess* frame = MainFrameAccess())
        frame->SetMainWindowTitle(title);
}

void ShowEventBanner(const std::string& text)
{
    IMainFrameAccess* frame = MainFrameAccess();
    if (!frame)
        return;
    // Otherwise the next tick would put a rotating text back.
    frame->KillBannerTimer();
    if (CGradientBar* bar = frame->GetBannerBar()) {
        bar->SetFontName(kEventBannerFont);
        bar->SetText(text);
    }
}

void SetHeaderBarLeft()
{
    if (CGradientBar* bar = headerBar())
        bar->SetTextFormat(CGradientBar::Left);
}

void SetHeaderBarText(const std::string& text)
{
    if (CGradientBar* bar = headerBar())
        bar->SetText(text);
}

void ShowHeaderLine(const std::string& text)
{
    SetHeaderBarLeft();
    SetHeaderBarText(text);
}

} // namespace mainframe
