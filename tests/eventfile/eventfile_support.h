#pragma once
// Shared pieces of the event-file tests: a view in a temporary program
// folder with the shipped language files, a recording main frame, and a
// reader that deciphers a whole event file.

#include "controls/gradientbar.h"
#include "event/viewdata.h"
#include "eventfile/eventfilecodec.h"
#include "view/mainframeaccess.h"

#include "support/fixtures.h"

#include <string>
#include <utility>
#include "support/enciphered.h"

#include <vector>

namespace eftest {

using Cells = std::vector<std::vector<std::string>>;
using Entries = std::vector<std::pair<std::string, std::string>>;

using testsupport::PlainSection;

// Every section of an event file with its name, keys and values deciphered.
std::vector<PlainSection> decipherFile(const std::string& path);

class RecordingFrame : public IMainFrameAccess {
public:
    int timerKills = 0;
    std::vector<std::string> titles;
    std::vector<std::string> recentFiles;

    void KillBannerTimer() override { ++timerKills; }
    CGradientBar bannerBar;
    CGradientBar headerBar;

    CGradientBar* GetBannerBar() override { return &bannerBar; }
    CGradientBar* GetHeaderBar() override { return &headerBar; }
    void SetMainWindowTitle(const std::string& title) override { titles.push_back(title); }
    void AddToRecentFileList(const std::string& path) override { recentFiles.push_back(path); }
    QWidget* GetWindow() override { return nullptr; }
    CGleitorView* GetActiveView() override { return nullptr; }
};

class EventFileTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the view into the mode that saves as `kind` (only its flags).
    static void setMode(CGleitorViewData& view, eventfile::EventKind kind);
    // Plain columns (numbered captions) and the rows' cells.
    static void fillList(CGleitorViewData& view, int columns, const Cells& rows);
    // A header in which every field differs (and one is empty).
    static void fillHeader(CGleitorViewData& view);
    static Cells listCells(const CGleitorViewData& view);

    RecordingFrame frame;
};

} // namespace eftest
