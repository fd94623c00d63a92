#pragma once
// The texts of the active language, loaded for one message as every handler
// of the entry dialogs loads them.

#include "core/inifile.h"
#include "core/language.h"
#include "platform/ui.h"

#include <string>

class CEntryTexts {
public:
    explicit CEntryTexts(const std::string& languageName) { lang::loadLanguageFile(m_file, languageName); }
    // "msgFehler<number>" of the messages' section.
    std::string msg(int number) const { return lang::messageText(m_file, number); }
    std::string get(const char* section, const char* key) const { return m_file.GetValue(section, key, ""); }
    const CIniTextFile& file() const { return m_file; }
    int show(const std::string& text, lang::Caption caption, unsigned flags) const
    {
        return plat::messageBox(text, lang::captionText(m_file, caption), flags);
    }

private:
    CIniTextFile m_file{4};
};
