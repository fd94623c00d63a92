/*
 * Keeps one process-wide frame pointer and passes title, banner, header bar and recent-file
 * requests on to it. Each forwarding function looks the pointer up anew, so registering another
 * frame, or null, takes effect from the next call.
 */
#include "event/eventframe.h"

namespace {
// Not owned: nothing here deletes the frame, so it must be unregistered with a null before it is
// destroyed.
IEventFrame* g_frame = nullptr;
}

IEventFrame* EventFrame()
{
    return g_frame;
}

void SetEventFrame(IEventFrame* frame)
{
    g_frame = frame;
}

namespace mainframe {

void SetTitle(const std::string& title)
{
    if (IEventFrame* frame = EventFrame())
        frame->SetMainWindowTitle(title);
}

void ShowEventBanner(const std::string& text)
{
    if (IEventFrame* frame = EventFrame())
        frame->ShowEventBanner(text);
}

void SetHeaderBarLeft()
{
    if (IEventFrame* frame = EventFrame())
        frame->SetHeaderBarAlignment(IEventFrame::HeaderAlign::Left);
}

void SetHeaderBarCentred()
{
    if (IEventFrame* frame = EventFrame())
        frame->SetHeaderBarAlignment(IEventFrame::HeaderAlign::Centred);
}

void SetHeaderBarText(const std::string& text)
{
    if (IEventFrame* frame = EventFrame())
        frame->SetHeaderBarText(text);
}

void ShowHeaderLine(const std::string& text)
{
    SetHeaderBarLeft();
    SetHeaderBarText(text);
}

void AddToRecentFileList(const std::string& path)
{
    if (IEventFrame* frame = EventFrame())
        frame->AddToRecentFileList(path);
}

QWidget* MessageOwner()
{
    IEventFrame* frame = EventFrame();
    return frame ? frame->GetWindow() : nullptr;
}

} // namespace mainframe
