#pragma once
// The language texts every window follows: "languageSys.dat" beside the
// program names the active language, "Sprachen\<name>.dll" is its key file,
// each window reads its texts from its own section with the empty text as
// default, messages come from "Meldung_Fehler_Veranstaltung" and their
// captions from "MESSAGE_BOX". No other language is ever tried.

#include "core/inifile.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace lang {

inline constexpr const char* kLanguageSysFile = "languageSys.dat";
inline constexpr const char* kChosenSection = "choosen";
inline constexpr const char* kLanguageKey = "language";
inline constexpr const char* kMessageSection = "Meldung_Fehler_Veranstaltung";
inline constexpr const char* kCaptionSection = "MESSAGE_BOX";
inline constexpr const char* kMenuSection = "Menue_Leiste";
// The words for what a failed write could not do.
inline constexpr const char* kWriteFailureSection = "Schreibfehler";

// The ways windows load "languageSys.dat" to read the name.
enum class SysFileMode {
    CreateAndKeep,  // autoSave, createIfMissing, caseInsensitive: a missing file is created empty
    ReadOnly,       // read only, names compared exactly
    ReadOnlyNoCase, // read only, names compared in any letter case
};

// Loads "languageSys.dat" into `file` and returns the active language's name,
// the empty text when the section or key is missing; where the file is
// missing or cannot be read, the language chosen in this run (the empty
// text when none was chosen). A name that the
// language chooser could not have listed is not used: the language chosen in
// this run takes its place (the empty text when none was chosen). A language
// chosen in this run that could not be recorded is the one given, whatever
// the file says: it holds until the program ends. The caller may load the
// language file into the same key file afterwards.
std::string readLanguageName(CIniTextFile& file, SysFileMode mode = SysFileMode::CreateAndKeep);
// The same with a key file of its own.
std::string readLanguageName(SysFileMode mode = SysFileMode::CreateAndKeep);

// Whether a file "<name>.dll" is listed in "Sprachen" (see listLanguages)
// under exactly this name, the one it loads by.
bool isListedLanguage(std::string_view name);
// The language chosen in this run; writeLanguageName records it too.
void setChosenLanguage(std::string_view name);

// Records `name` as the active language in "languageSys.dat" (where the user
// can keep it: plat::programFileToWrite; created when
// missing; rewritten only when the name differs other than in letter case) and
// saves at once. False when the file could not be opened or written.
bool writeLanguageName(CIniTextFile& file, std::string_view name);
// The same, telling the user in the chosen language when the choice could
// not be stored (the language is still used for this run).
bool writeLanguageNameOrReport(CIniTextFile& file, std::string_view name, QWidget* owner = nullptr);

// "Sprachen\" + name + ".dll", relative to the program folder.
std::string languageFileName(std::string_view name);
// The full path that loading it tries first.
std::string languageFilePath(std::string_view name);

// Loads the language file for reading only, its ".dll" matched in any letter
// case (names compared exactly unless `caseInsensitive`). The key file holds
// no file afterwards, so nothing is ever written back. Nothing is shown when
// it fails.
bool loadLanguageFile(CIniTextFile& file, std::string_view name, bool caseInsensitive = false);
// The same, showing the missing-language-file message when it fails, with
// the file tried last.
bool loadLanguageFileOrReport(CIniTextFile& file, std::string_view name, bool caseInsensitive = false,
                              QWidget* owner = nullptr);

// The built-in message for a language file that cannot be read.
std::string missingLanguageFileText(std::string_view path);
void showMissingLanguageFile(std::string_view path, QWidget* owner = nullptr);

// Tells the user of the files the readers refused (platform/filelimits.h),
// each once: which file, and how large it is against what is read of its
// kind. With `path`, only that file's refusal. False when there was none.
bool reportRefusedFiles(QWidget* owner = nullptr, std::optional<std::string_view> path = std::nullopt);

// A language file is usable when it holds at least one section.
bool languageFileHasSections(std::string_view name);

// The language files in "Sprachen" beside the program, each by its name
// without ".dll", sorted by name without regard to letter case. The chooser,
// the language menu and the view's start-up selection all use this one order,
// so a language's position is the same everywhere. Only the chooser leaves out
// "CountrySys".
std::vector<std::string> listLanguages(bool leaveOutCountrySys);

// A menu text as shown: "/t" stands for the tab between the item's text and
// its shortcut ("&Neu/tStrg+N").
std::string menuText(std::string_view stored);

// `text` with "%1", "%2", ... each replaced (its first place) by the value
// of that number; a mark the text lacks is left out.
std::string fillIn(std::string text, std::initializer_list<std::string_view> values);

// A failed write as one line of a message: what could not be done, in the
// words of section "Schreibfehler" (the path in place of "%1"), then ": "
// and the system's reason as plat::systemErrorText gives it. Where the
// language file lacks the words: the path and the system's reason.
std::string writeFailureText(const CIniTextFile& file, const plat::WriteFailure& failure);

// Message-box captions of section "MESSAGE_BOX".
enum class Caption { Fehler, Information, Warnung, Frage, Gruppe };
const char* captionKey(Caption kind);
std::string captionText(const CIniTextFile& file, Caption kind);
// "msgFehler" + number of section "Meldung_Fehler_Veranstaltung".
std::string messageText(const CIniTextFile& file, int number);
// Shows message `number` with the caption of `kind` and returns the answer.
int showMessage(const CIniTextFile& file, int number, Caption kind, unsigned flags, QWidget* owner = nullptr);

} // namespace lang
