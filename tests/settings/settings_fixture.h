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
    // The line a failed write of `rel` shows (German): the words of key
    // `key` of "Schreibfehler" with the file's path, and the system's reason.
    std::string failureLine(const char* key, const std::string& rel, int error);
    // The box of a settings file `rel` that could not be written: "msgFehler24",
    // the file, message `reason` and the failure's line.
    std::string notWritten(const std::string& rel, int reason, const char* key, int error);
    // A key file below the program folder whose section names, keys and
    // values are all enciphered, one section per entry.
    void writeEnciphered(const std::string& rel, const std::vector<std::vector<std::string>>& sections);
    // Every section of an enciphered file, deciphered.
    std::vector<testsupport::PlainSection> deciphered(const std::string& rel) const;

    std::unique_ptr<CGleitorView> view;
};

} // namespace settingstest
