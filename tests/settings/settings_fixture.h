#pragma once
// A main view in a temporary program folder with the shipped language files
// and German chosen, for the settings sheet and the picture dialogs.

#include "platform/paths.h"
#include "view/gleitorview.h"

#include "support/enciphered.h"
#include "support/fixtures.h"

#include <memory>
#include <string>
#include <vector>

namespace settingstest {

class SettingsTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The text of a key in a shipped language file.
    std::string text(const std::string& section, const std::string& key, const std::string& language = "deutsch");
    // A key file below the program folder whose section names, keys and
    // values are all enciphered, one section per entry.
    void writeEnciphered(const std::string& rel, const std::vector<std::vector<std::string>>& sections);
    // Every section of an enciphered file, deciphered.
    std::vector<testsupport::PlainSection> deciphered(const std::string& rel) const;

    std::unique_ptr<CGleitorView> view;
};

} // namespace settingstest
