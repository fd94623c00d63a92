/*
 * Turns an event's file path, kind and date into lock file paths and has the view's m_eventLock
 * take them, either prepared for a switch or added to those already held. A refusal is shown to
 * the user and becomes false for the caller. After PrepareEventHold returns true, a PreparedHold
 * has to settle the prepared locks, by Commit or by its destructor.
 */
#include "eventfile/eventhold.h"

#include "event/heatfolder.h"
#include "event/viewdata.h"
#include "eventfile/eventfilesupport.h"
#include "platform/eventlock.h"
#include "platform/filewriter.h"
#include "platform/ui.h"

#include <ctime>

namespace eventfile {

namespace {

// Appended in eventLockPaths and cut off again in reportEventHeld, so both must use the same
// suffix.
constexpr const char* kLockSuffix = ".lock";

// Gives local time to the minute, or "?" when the time cannot be converted or the text does not
// fit.
std::string sinceText(long long seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local {};
    char text[32] = {};
    if (!::localtime_r(&t, &local) || std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local) == 0)
        return "?";
    return text;
}

} // namespace

std::vector<std::string> eventLockPaths(const std::string& eventPath, const std::string& kind,
                                        const std::string& date)
{
    std::vector<std::string> paths;
    // Beside the file a save lands in, so that a copy that opened the event
    // through a link and one that opened the file itself share the lock.
    if (!eventPath.empty())
        paths.push_back(plat::fileWrittenFor(eventPath) + kLockSuffix);
    // One lock for the group and finals heat folders and the player folder
    // of this kind and date: all of them are this event's.
    if (const auto folder = heatfile::HeatFolderName(kind, date, false))
        paths.push_back(heatfile::BesideEvent(eventPath, *folder + kLockSuffix));
    // Empty when there is neither an event path nor a usable folder name.
    return paths;
}

// Kind and date are parameters because the view still carries those of the event it shows; Open
// passes the ones from the new file's header.
bool PrepareEventHold(CGleitorViewData& view, const std::string& eventPath, const std::string& kind,
                      const std::string& date)
{
    const auto refusal = view.m_eventLock.Prepare(eventLockPaths(eventPath, kind, date));
    if (refusal)
        reportEventHeld(view.m_languageName, *refusal);
    return !refusal;
}

bool AddEventHold(CGleitorViewData& view, const std::string& eventPath)
{
    const auto refusal = view.m_eventLock.Add(eventLockPaths(eventPath, view.m_Veranstaltungsart, view.m_Datum));
    if (refusal)
        reportEventHeld(view.m_languageName, *refusal);
    return !refusal;
}

void reportEventHeld(const std::string& languageName, const plat::LockRefusal& refusal)
{
    const Texts t(languageName);
    std::string held = refusal.lockPath;
    // "a.dat.lock" is shown as "a.dat"; without the length check a shorter path would make the
    // unsigned subtraction wrap.
    if (held.size() >= std::char_traits<char>::length(kLockSuffix))
        held.resize(held.size() - std::char_traits<char>::length(kLockSuffix));
    std::string holder;
    if (refusal.holder) {
        const plat::LockHolder& h = *refusal.holder;
        holder = t.get(kMessageSection, "Belegt_Benutzer") + " " + h.user + " " + t.get(kMessageSection, "Belegt_Rechner")
                 + " " + h.machine + ", " + t.get(kMessageSection, "Belegt_Prozess") + " " + std::to_string(h.process)
                 + ", " + t.get(kMessageSection, "Belegt_seit") + " " + sinceText(h.since);
    } else {
        holder = t.get(kMessageSection, "Belegt_unbekannt");
    }
    plat::messageBox(t.get(kMessageSection, "Veranstaltung_belegt") + "\n" + held + "\n" + holder + "\n\n"
                         + t.get(kMessageSection, "Veranstaltung_belegt_Hinweis"),
                     t.caption(lang::Caption::Warnung), plat::MB_OK | plat::MB_ICONEXCLAMATION, messageOwner());
}

PreparedHold::~PreparedHold()
{
    // Covers every early return between preparing and Commit.
    if (!m_done)
        m_view.m_eventLock.DropPrepared();
}

void PreparedHold::Commit()
{
    m_view.m_eventLock.Commit();
    // Set last, so a Commit that throws still leaves the destructor to drop the locks.
    m_done = true;
}

} // namespace eventfile
