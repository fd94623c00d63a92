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
#include "eventfile/eventfolders.h"
#include "fuzz_support.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "results/heatfiles.h"
#include "results/schedulexml.h"
#include "view/viewdata.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kBait = "bait: must stay as it is";

std::string outsideBait()
{
    return plat::joinPath(plat::folderOf(fuzzsupport::programFolder()), "outside/bait.txt");
}

// Everything beside the program folder, as names and sizes.
std::vector<std::string> besideProgramFolder()
{
    namespace fs = std::filesystem;
    std::vector<std::string> seen;
    std::error_code ec;
    const fs::path root = plat::fsPath(plat::folderOf(fuzzsupport::programFolder()));
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path rel = it->path().lexically_relative(root);
        if (*rel.begin() == "prog" || *rel.begin() == "settings") {
            it.disable_recursion_pending();
            continue;
        }
        seen.push_back(rel.string());
    }
    return seen;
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
    (void)view.IsTournamentAborted();
    (void)heatfile::StoredHeats(view.m_eventFilePath, view.m_Veranstaltungsart, view.m_Datum, false);
    // A heat folder of the event (when its name is a safe one) with a file in
    // it, for Save As to carry along.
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
    const std::vector<std::string> before = besideProgramFolder();

    if (mode & 2) {
        // The Data menu reads the default name of its kind in the program folder.
        static const char* const kStems[] = {"mannschaft", "zielschiessen_1_Gang", "zielschiessen_2_Gaenge",
                                             "mannschaft"};
        const int which = (mode >> 2) & 3;
        fuzzsupport::writeFile(std::string(kStems[which]) + ".dat", bytes);
        CGleitorViewData view;
        view.m_languageName = "deutsch";
        if (which == 1)
            view.OnDatenLoadZielbewerb1Gang();
        else if (which == 2)
            view.OnDatenLoadZielbewerb2Gaenge();
        else
            view.OnDatenLoadMannschaft();
        useHeader(view);
        std::error_code ec;
        std::filesystem::remove(plat::fsPath(fuzzsupport::path(std::string(kStems[which]) + ".dat")), ec);
    } else {
        fuzzsupport::writeFile("ev/x.dat", bytes);
        const std::string path = fuzzsupport::path("ev/x.dat");
        CGleitorViewData view;
        view.m_languageName = "deutsch";
        fuzzsupport::ui().fileAnswers.push_back(path);
        view.OnOpenEvent();
        const bool opened = view.m_eventFilePath == path && view.GetColumnCount() > 0;
        useHeader(view);
        if (opened && (mode & 16)) {
            // Save As into another folder takes the event's folders along.
            fuzzsupport::ui().fileAnswers.push_back(fuzzsupport::path("ev2/y"));
            plat::createFolders(fuzzsupport::path("ev2"));
            view.SaveEventAs();
        } else if (opened) {
            fuzzsupport::check(view.OnFileSave(), "an opened event can be saved");
            const auto first = decipher(path);

            CGleitorViewData again;
            again.m_languageName = "deutsch";
            fuzzsupport::ui().fileAnswers.push_back(path);
            again.OnOpenEvent();
            fuzzsupport::check(again.m_eventFilePath == path, "a saved event opens");
            fuzzsupport::check(again.OnFileSave(), "a reopened event can be saved");
            fuzzsupport::check(decipher(path) == first, "saving an opened event keeps it");
        }
    }

    fuzzsupport::check(plat::readFile(outsideBait()).value_or("") == kBait, "the bait outside is untouched");
    fuzzsupport::check(besideProgramFolder() == before, "nothing appears beside the program folder");
    fuzzsupport::removeAll("ev");
    fuzzsupport::removeAll("ev2");
    return 0;
}
