#pragma once
// What the view needs of the main frame: besides what the logic beneath it
// needs (event/eventframe.h), the two banner bars, the banner timer, the
// active view, the language items and the print preview. The running program
// registers its main frame; tests register a stand-in or none (every caller
// copes with none).

#include "event/eventframe.h"

#include <string>

class QWidget;
class CGradientBar;
class CGleitorView;
class CMyPreviewView;

class IMainFrameAccess : public IEventFrame {
public:
    // Stops timer 0, the rotation of the banner texts, for good.
    virtual void KillBannerTimer() = 0;
    // The banner bar (upper, 100 pixels) and the header bar (lower, 30 pixels).
    virtual CGradientBar* GetBannerBar() = 0;
    virtual CGradientBar* GetHeaderBar() = 0;
    // The frame's active view (the main view); may be null.
    virtual CGleitorView* GetActiveView() = 0;

    // What the logic beneath the view sees, through the bars and the view above.
    void ShowEventBanner(const std::string& text) override;
    void SetHeaderBarAlignment(HeaderAlign align) override;
    void SetHeaderBarText(const std::string& text) override;
    CGleitorViewData* GetActiveEvent() override;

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

// The registered main frame, or null. Registering it registers it as the
// event's frame too.
IMainFrameAccess* MainFrameAccess();
void SetMainFrameAccess(IMainFrameAccess* frame);
