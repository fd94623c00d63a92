#pragma once
// What the event files, the results engine and the dialogs beneath the view
// need of the main frame: the window title, the banner and the header bar,
// the recent-file list, an owner for message boxes and the event the frame
// shows. The view's frame access (view/mainframeaccess.h) derives from it and
// registers it; tests register a stand-in or none (every caller copes with
// none).

#include <string>

class QWidget;
class CGleitorViewData;

class IEventFrame {
public:
    virtual ~IEventFrame() = default;

    virtual void SetMainWindowTitle(const std::string& title) = 0;
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // The window that owns message boxes; may be null.
    virtual QWidget* GetWindow() = 0;
    // The rotation of the banner texts stops for good, and the banner bar
    // shows `text` in the event's banner font.
    virtual void ShowEventBanner(const std::string& text) = 0;
    // The header bar (the lower bar): its alignment and its text.
    enum class HeaderAlign { Left, Centred };
    virtual void SetHeaderBarAlignment(HeaderAlign align) = 0;
    virtual void SetHeaderBarText(const std::string& text) = 0;
    // The event of the frame's active view; may be null.
    virtual CGleitorViewData* GetActiveEvent() = 0;
};

// The registered frame, or null.
IEventFrame* EventFrame();
void SetEventFrame(IEventFrame* frame);

// The main frame's title and bars as an event shows them; each does nothing
// while no frame is registered.
namespace mainframe {
void SetTitle(const std::string& title);
// The event takes the banner over (IEventFrame::ShowEventBanner).
void ShowEventBanner(const std::string& text);
// The header bar: its alignment, and its text.
void SetHeaderBarLeft();
void SetHeaderBarCentred();
void SetHeaderBarText(const std::string& text);
// Both: a header line, left-aligned.
void ShowHeaderLine(const std::string& text);
void AddToRecentFileList(const std::string& path);
// The owner of message boxes: the frame's window, or null.
QWidget* MessageOwner();
} // namespace mainframe
