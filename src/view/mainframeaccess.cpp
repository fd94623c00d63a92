/*
 * Keeps the one registered main frame and carries texts from the event logic to its bars. A bar
 * that does not exist is skipped silently.
 */
#include "view/mainframeaccess.h"

#include "controls/gradientbar.h"
#include "view/gleitorview.h"

namespace {

// Not owned: a frame must be unregistered, with null, before it is destroyed.
IMainFrameAccess* g_frame = nullptr;

constexpr const char* kEventBannerFont = "Charlesworth";

} // namespace

IMainFrameAccess* MainFrameAccess()
{
    return g_frame;
}

void SetMainFrameAccess(IMainFrameAccess* frame)
{
    g_frame = frame;
    SetEventFrame(frame);
}

void IMainFrameAccess::ShowEventBanner(const std::string& text)
{
    // Otherwise the next tick would put a rotating text back.
    KillBannerTimer();
    if (CGradientBar* bar = GetBannerBar()) {
        bar->SetFontName(kEventBannerFont);
        bar->SetText(text);
    }
}

void IMainFrameAccess::SetHeaderBarAlignment(HeaderAlign align)
{
    if (CGradientBar* bar = GetHeaderBar())
        bar->SetTextFormat(align == HeaderAlign::Centred ? CGradientBar::Centred : CGradientBar::Left);
}

void IMainFrameAccess::SetHeaderBarText(const std::string& text)
{
    if (CGradientBar* bar = GetHeaderBar())
        bar->SetText(text);
}

CGleitorViewData* IMainFrameAccess::GetActiveEvent()
{
    // The view converts to its event base; a null view stays null.
    return GetActiveView();
}
