// Event files through the program's Open and the Data menu's loads, then
// what an opened event does with its header: the round position, the schedule,
// the heat folders, Save and Save As with the folder copy.
//
// The first byte chooses:
//   bit 0: the rest is the file as it lies on disk (0), or a plain key-file
//          text that is enciphered as the writers do (1), so that the type
//          and every loader behind it are reached;
//   bit 1: Open (0) or the Data menu's load of the file's default name (1);
//   bits 2-3: with a Data load, which of the three;
//   bit 4: after an Open, Save As into another folder (1) or the round trip
//          (0): the event is saved, opened again and saved again, and both
//          saves must hold the same event.
// Nothing may appear, change or go outside the program folder ("outside"
// beside it holds a bait file).
#include "core/inifile.h"
#include "core/stringcipher.h"
#include "eventfile/eventfilecodec.h"
#include "eventfile/eventfiles.h"
#include "eventfile/eventfolders.h"
#include "fuzz_cipher.h"
#include "fuzz_support.h"
#include "event/viewdata.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/heatfiles.h"
#include "results/schedulexml.h"
#include "results/tournamentabort.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

const char* const kBait = "bait: must stay as it is";

std::string outsideBait()
{
    return plat::joinPath(plat::folderOf(fuzzsupport::programFolder()), "outside/bait.txt");
}

// Watches everything beside the program folder: the folder holding it (but
// for the program and settings folders) and "outside". Anything made,
// changed, moved or removed there, even for a moment, is seen.
class BesideWatch {
public:
    void start()
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        const unsigned events = IN_ALL_EVENTS & ~(IN_ACCESS | IN_OPEN | IN_CLOSE_NOWRITE);
        m_root = ::inotify_add_watch(m_fd, plat::fsPath(plat::folderOf(fuzzsupport::programFolder())).c_str(), events);
        m_outside = ::inotify_add_watch(m_fd, plat::fsPath(plat::folderOf(outsideBait())).c_str(), events);
        if (m_fd < 0 || m_root < 0 || m_outside < 0) {
            std::perror("inotify");
            std::abort();
        }
        (void)quiet();
    }

    // Whether nothing happened beside since the last call.
    bool quiet()
    {
        bool still = true;
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return still;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const std::string_view name = event->len ? std::string_view(event->name) : std::string_view();
                if (event->wd == m_root && (name == "prog" || name == "settings"))
                    continue;
                still = false;
            }
        }
    }

private:
    int m_fd = -1;
    int m_root = -1;
    int m_outside = -1;
};

BesideWatch& besideWatch()
{
    static BesideWatch watch;
    return watch;
}

// The event file deciphered: sections of values.
std::vector<std::vector<std::string>> decipher(const std::string& path)
{
    CIniTextFile file(4);
    file.LoadPathReadOnly(path, true);
    std::vector<std::vector<std::string>> out;
    for (const auto& section : eventfile::readEventContent(file, CStringCipher()).sections)
        out.push_back(section.value_or(std::vector<std::string>{"<no keys>"}));
    return out;
}

// What an opened event does with the texts of its header.
void useHeader(CGleitorViewData& view)
{
    view.m_scheduleHeat = 1;
    schedule::LoadIntoView(view);
    (void)tournament::IsTournamentAborted(view);
    (void)heatfile::StoredHeats(view.m_eventFilePath, view.m_Veranstaltungsart, view.m_Datum, false);
}

// A heat folder of an opened event (when its name is a safe one) with a file
// in it, for Save As to carry along and the reopening to read.
void addHeatFolder(const CGleitorViewData& view)
{
    if (const auto folder = heatfile::HeatFolderName(view.m_Veranstaltungsart, view.m_Datum, false))
        fuzzsupport::writeFile("ev/" + *folder + "/Durchgang_Runde.dat", "x");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::init();
    // The schedules of many teams take long to read and are the schedule
    // target's business: here an event that names one finds none, which is
    // a path of its own.
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* kind : {"besondererSpielplan", "besgerade0Pausen", "besgerade2Pausen"}) {
        for (const auto& entry : fs::directory_iterator(plat::fsPath(fuzzsupport::path(std::string("Spielplan/") + kind)), ec))
            if (std::atoi(entry.path().filename().c_str()) > 10)
                fs::remove(entry.path(), ec);
    }
    plat::createFolders(plat::folderOf(outsideBait()));
    plat::writeFileAtomic(outsideBait(), kBait);
    besideWatch().start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = mode & 1 ? fuzzsupport::encipherKeyFile(rest) : rest;

    if (mode & 2) {
        // The Data menu reads the default name of its kind in the program folder.
        static const char* const kStems[] = {"mannschaft", "zielschiessen_1_Gang", "zielschiessen_2_Gaenge",
                                             "mannschaft"};
        const int which = (mode >> 2) & 3;
        fuzzsupport::writeFile(std::string(kStems[which]) + ".dat", bytes);
        CGleitorViewData view;
        view.m_languageName = "deutsch";
        if (which == 1)
            eventfile::OnDatenLoadZielbewerb1Gang(view);
        else if (which == 2)
            eventfile::OnDatenLoadZielbewerb2Gaenge(view);
        else
            eventfile::OnDatenLoadMannschaft(view);
        useHeader(view);
        std::error_code ec;
        std::filesystem::remove(plat::fsPath(fuzzsupport::path(std::string(kStems[which]) + ".dat")), ec);
    } else {
        fuzzsupport::writeFile("ev/x.dat", bytes);
        const std::string path = fuzzsupport::path("ev/x.dat");
        CGleitorViewData view;
        view.m_languageName = "deutsch";
        fuzzsupport::ui().fileAnswers.push_back(path);
        eventfile::OnOpenEvent(view);
        const bool opened = view.m_eventFilePath == path && view.GetColumnCount() > 0;
        useHeader(view);
        if (opened)
            addHeatFolder(view);
        if (opened && (mode & 16)) {
            // Save As into another folder takes the event's folders along.
            fuzzsupport::ui().fileAnswers.push_back(fuzzsupport::path("ev2/y"));
            plat::createFolders(fuzzsupport::path("ev2"));
            eventfile::SaveEventAs(view);
        } else if (opened) {
            // Each save takes its salts from the start of the series, so the
            // same event is written as the same bytes; only files that differ
            // are deciphered and compared.
            fuzzsupport::newCipherInput();
            fuzzsupport::check(eventfile::OnFileSave(view), "an opened event can be saved");
            const std::string first = plat::readFile(path).value_or(std::string());

            view.m_eventLock.ReleaseAll(); // closed, as by a copy that ended
            CGleitorViewData again;
            again.m_languageName = "deutsch";
            fuzzsupport::ui().fileAnswers.push_back(path);
            eventfile::OnOpenEvent(again);
            fuzzsupport::check(again.m_eventFilePath == path, "a saved event opens");
            fuzzsupport::newCipherInput();
            fuzzsupport::check(eventfile::OnFileSave(again), "a reopened event can be saved");
            if (plat::readFile(path).value_or(std::string()) != first) {
                const std::string firstPath = fuzzsupport::path("ev/first.dat");
                fuzzsupport::writeFile("ev/first.dat", first);
                fuzzsupport::check(decipher(path) == decipher(firstPath), "saving an opened event keeps it");
            }
        }
    }

    fuzzsupport::check(plat::readFile(outsideBait()).value_or("") == kBait, "the bait outside is untouched");
    fuzzsupport::check(besideWatch().quiet(), "nothing appears beside the program folder");
    fuzzsupport::removeAll("ev");
    fuzzsupport::removeAll("ev2");
    return 0;
}
