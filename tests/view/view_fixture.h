#pragma once
// A main view in a temporary program folder with the shipped language files,
// German chosen, and a main frame stand-in with real banner bars.

#include "app/gradientbar.h"
#include "view/gleitorview.h"
#include "view/mainframeaccess.h"

#include "support/fixtures.h"

#include <memory>
#include <string>
#include <vector>

namespace viewtest {

class FrameStandIn : public IMainFrameAccess {
public:
    int timerKills = 0;
    std::vector<std::string> titles;
    CGradientBar banner;
    CGradientBar header;

    void KillBannerTimer() override { ++timerKills; }
    CGradientBar* GetBannerBar() override { return &banner; }
    CGradientBar* GetHeaderBar() override { return &header; }
    void SetMainWindowTitle(const std::string& title) override { titles.push_back(title); }
    void AddToRecentFileList(const std::string&) override {}
    QWidget* GetWindow() override { return nullptr; }
    CGleitorView* GetActiveView() override { return nullptr; }
};

class ViewTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text of a key in a shipped language file.
    std::string text(const std::string& section, const std::string& key, const std::string& language = "deutsch");
    std::vector<std::string> captions() const;
    // Appends rows whose column 1 holds the given start numbers.
    void addRows(const std::vector<std::string>& startNumbers);
    std::string column(int c) const; // the column's cells joined by ","

    FrameStandIn frame;
    std::unique_ptr<CGleitorView> view;
};

} // namespace viewtest
