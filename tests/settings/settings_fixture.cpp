/*
 * Gives each test a German main view in a program folder of its own, and builds the message texts
 * and enciphered files the tests compare with or start from. Expected messages are put together
 * from the shipped language files that SetUp copies, so they follow the wording there.
 */
#include "settings_fixture.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "platform/filewriter.h"

namespace settingstest {

void SettingsTest::SetUp()
{
    ProgramFolderTest::SetUp();
    copyShippedResources();
    chooseLanguage("deutsch");
    // Created last, so that it starts with the language files and the chosen language in place.
    view = std::make_unique<CGleitorView>();
    view->OnInitialUpdate();
}

void SettingsTest::TearDown()
{
    view.reset();
    ProgramFolderTest::TearDown();
}

std::string SettingsTest::text(const std::string& section, const std::string& key, const std::string& language)
{
    CIniTextFile file(4);
    EXPECT_TRUE(file.Load("Sprachen\\" + language + ".dll", false, false, false, false));
    return file.GetValue(section, key, "");
}

std::string SettingsTest::failureLine(const char* key, const std::string& rel, int error)
{
    std::string line = text("Schreibfehler", key);
    // A text without "%1" makes replace throw std::out_of_range, so a missing key cannot pass
    // unnoticed.
    return line.replace(line.find("%1"), 2, path(rel)) + ": " + plat::systemErrorText(error);
}

std::string SettingsTest::notWritten(const std::string& rel, int reason, const char* key, int error)
{
    const std::string section = "Meldung_Fehler_Veranstaltung";
    return text(section, "msgFehler24") + "\n" + rel + "\n" + text(section, "msgFehler" + std::to_string(reason)) + "\n"
           + failureLine(key, rel, error);
}

void SettingsTest::writeEnciphered(const std::string& rel, const std::vector<std::vector<std::string>>& sections)
{
    CStringCipher cipher;
    std::string bytes;
    // Sections are numbered through the file, keys afresh in each: {{"a", "b"}, {"c"}} gives S1
    // with K1=a and K2=b, then S2 with K1=c.
    int number = 0;
    for (const auto& values : sections) {
        bytes += "[" + cipher.Encrypt("S" + std::to_string(++number)) + "]\r\n";
        int key = 0;
        for (const std::string& value : values)
            bytes += cipher.Encrypt("K" + std::to_string(++key)) + "=" + cipher.Encrypt(value) + "\r\n";
    }
    writeFile(rel, bytes);
}

std::vector<testsupport::PlainSection> SettingsTest::deciphered(const std::string& rel) const
{
    return testsupport::decipherFile(path(rel));
}

} // namespace settingstest
