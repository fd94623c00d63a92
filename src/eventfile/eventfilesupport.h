#pragma once
// What the event-file commands share: where a default name lies, the texts
// and message boxes they show, and what they set on the main frame.

#include "core/inifile.h"
#include "core/language.h"
#include "eventfile/eventfilecodec.h"

#include <string>

class QWidget;

namespace eventfile {

// A name without a folder (a default event file name) lies in the folder
// the program writes in (plat::writeFolder); a path is used as given. Every writer and reader resolves names so.
std::string resolveEventPath(const std::string& name);

// A default event file name: the stem, "-" and the date when there is one,
// every blank removed, and ".dat".
std::string defaultEventFileName(const std::string& stem, const std::string& date);

// Writes the event as `options` lays it out under `name` (resolved as
// above); a failed write is reported and leaves the file on disk as it was.
// A good write leaves the event without changes to save.
bool writeEventOrReport(CGleitorViewData& view, const std::string& name, const WriteOptions& options,
                        bool backup, const CStringCipher& cipher);

// The texts of the active language, read for one command.
class Texts {
public:
    explicit Texts(const std::string& languageName);
    std::string get(const char* section, const char* key) const;
    std::string caption(lang::Caption kind) const;
    const CIniTextFile& file() const { return m_file; }

private:
    CIniTextFile m_file{4};
};

// The owner of message boxes (the main window when there is one).
QWidget* messageOwner();

// The section of the messages the event files show where a write, an open or
// a name fails.
inline constexpr const char* kMessageSection = "Veranstaltungsdatei";

// `failure`: what failed and why, as the writer tells it (may be none).
// `statusChangeWaits`: a status change's heat files wait for this save,
// which the same message says.
void reportSaveFailure(const std::string& languageName, const std::string& path, const plat::WriteFailure& failure,
                       bool statusChangeWaits = false);
void reportOpenFailure(const std::string& languageName, const std::string& path);
void reportUnknownType(const std::string& languageName, const std::string& path);
// The file ends before its event does (see isCutShort).
void reportCutFile(const std::string& languageName, const std::string& path);
// The file's lines do not read back as an event's (see findDamage): which
// line, and where in the event it stands.
void reportDamagedFile(const std::string& languageName, const std::string& path, const Damage& damage);
// `name` is the file or folder name that event kind and date would give.
void reportUnsafeName(const std::string& languageName, const std::string& name);
// `folder` may carry the reason on a line of its own; the event stays where it was.
void reportCopyFailure(const std::string& languageName, const std::string& folder);
// Asks whether an existing file that Save As has not asked about is to be replaced.
bool askReplaceFile(const std::string& languageName, const std::string& path);
// Asks whether a folder already at the new place is to be replaced.
bool askReplaceFolder(const std::string& languageName, const std::string& folder);

} // namespace eventfile
