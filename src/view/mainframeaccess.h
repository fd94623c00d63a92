#pragma once
// What the view and the logic beneath it need of the main frame: the two
// banner bars, the banner timer, the window title, the recent-file list and
// an owner for message boxes. The running program registers its main frame;
// tests register a stand-in or none (every caller copes with none).

#include <string>

class QWidget;
class CGradientBar;
class CGleitorView;
class CMyPreviewView;

class IMainFrameAccess {
public:
    virtual ~IMainFrameAccess() = default;

    // Stops timer 0, the rotation of the banner texts, for good.
    virtual void KillBannerTimer() = 0;
    // The banner bar (upper, 100 pixels) and the header bar (lower, 30 pixels).
    virtual CGradientBar* GetBannerBar() = 0;
    virtual CGradientBar* GetHeaderBar() = 0;
    virtual void SetMainWindowTitle(const std::string& title) = 0;
    virtual void AddToRecentFileList(const std::string& path) = 0;
    // The window that owns message boxes; may be null.
    virtual QWidget* GetWindow() = 0;
    // The frame's active view (the main view); may be null.
    virtual CGleitorView* GetActiveView() = 0;

    // Used by the view's start-up. The folder the view started in.
    virtual void SetStartDirectory(const std::string& folder) { (void)folder; }
    // The handler of language item `item` (0 to 19): checks the item that
    // names the active language, or switches to the item's language.
    virtual void OnLanguage(int item) { (void)item; }
    // Reloads the rotating banner texts and the header bar's default text.
    virtual void LoadBannerTexts() {}
    // Path `index` (0 to 3) of the application's copy of the recent-file
    // list, as last refreshed; empty for an empty entry.
    virtual std::string GetRecentFilePath(int index) { (void)index; return {}; }

    // The print preview takes the place of the view, the menu and the bars,
    // and the open modeless windows hide, until EndPrintPreview; the frame
    // carries out the preview's commands. False when the frame shows none.
    virtual bool ShowPrintPreview(CMyPreviewView* preview) { (void)preview; return false; }
    virtual void EndPrintPreview() {}
};

// The registered main frame, or null.
IMainFrameAccess* MainFrameAccess();
void SetMainFrameAccess(IMainFrameAccess* frame);

// The main frame's title and bars as an event shows them; each does nothing
// while no main frame is registered.
namespace mainframe {
void SetTitle(const std::string& title);
// The event takes the banner over: the rotation of the banner texts stops for
// good, and the banner bar shows `text` in the event's banner font.
void ShowEventBanner(const std::string& text);
// The header bar: left alignment, and its text.
void SetHeaderBarLeft();
void SetHeaderBarText(const std::string& text);
// Both: a header line, left-aligned.
void ShowHeaderLine(const std::string& text);
} // namespace mainframe
