/*
 * Guards the save of a heat file with a marker file whose name alone carries the card and the
 * checksum of the bytes about to be written. SaveCard makes and locks the note, writes the heat
 * file and then removes the note. TakeNotes later parses the names still in the folder, compares
 * each checksum with the heat file on disk and returns the cards that do not match, which
 * ReportCardsNotKept puts into one message. noteName and parseName must stay in step, and the lock
 * on the note keeps a running save and a reader apart.
 */
#include "results/cardnote.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/heatfolder.h"
#include "platform/killpoint.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "results/heatfiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <tuple>
#include <unistd.h>

namespace cardnote {

namespace {

constexpr std::string_view kPrefix = "Bahnkarte_";
constexpr std::string_view kSuffix = ".offen";

// One hook for the whole process, built at first use. An empty function counts as no hook, so
// setting one switches the calls in reached() off again.
std::function<void(Step)>& stepHook()
{
    static std::function<void(Step)> hook;
    return hook;
}

void reached(Step step)
{
    if (const auto& hook = stepHook())
        hook(step);
}

std::string noteName(const Card& card, std::string_view bytes)
{
    return std::string(kPrefix) + std::to_string(card.heat) + "_" + std::to_string(card.round) + "_"
           + std::to_string(card.lane) + "_" + plat::contentChecksum(bytes) + std::string(kSuffix);
}

// "Bahnkarte_<heat>_<round>_<lane>_<checksum>.offen": the card and the checksum.
bool parseName(std::string_view name, Card& card, std::string& sum)
{
    // The suffix starts with a dot and the prefix has none, so the two cannot overlap in a name
    // that passes here, and the length worked out below cannot drop under zero.
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix))
        return false;
    // For "Bahnkarte_12_3_4_0a1b2c3d.offen" this leaves "12_3_4_0a1b2c3d": the loop cuts off 12, 3
    // and 4 as heat, round and lane, and the checksum remains.
    std::string_view rest = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    int* numbers[] = {&card.heat, &card.round, &card.lane};
    for (int* number : numbers) {
        const size_t end = rest.find('_');
        // Each number needs one to six digits, so the largest is 999999 and the sum below cannot
        // overflow an int. On a later mismatch `card` may already be partly filled; only a true
        // result makes it usable.
        if (end == 0 || end == std::string_view::npos || end > 6)
            return false;
        *number = 0;
        for (char c : rest.substr(0, end)) {
            if (c < '0' || c > '9')
                return false;
            *number = *number * 10 + (c - '0');
        }
        rest.remove_prefix(end + 1);
    }
    if (rest.size() != 8 || rest.find_first_not_of("0123456789abcdef") != std::string_view::npos)
        return false;
    sum = std::string(rest);
    return true;
}

plat::WriteResult failed(plat::WriteFailure failure)
{
    plat::WriteResult result;
    result.failure = std::move(failure);
    return result;
}

} // namespace

void SetStepHookForTesting(std::function<void(Step)> hook)
{
    stepHook() = std::move(hook);
}

bool IsNoteName(std::string_view name)
{
    Card card;
    std::string sum;
    return parseName(name, card, sum);
}

plat::WriteResult SaveCard(CIniTextFile& file, const Card& card)
{
    if (!file.IsChanged()) {
        plat::WriteResult none;
        none.ok = true;
        return none;
    }
    if (file.FilePath().empty() || file.IsReadOnly()) {
        // Save tells why it writes nothing.
        file.Save(false);
        return failed(file.LastSaveFailure());
    }
    const std::string path = file.FilePath();
    // The bytes are fetched before the note exists because its name needs their checksum. The same
    // bytes go to writeFileAtomic below, so name and content belong together.
    CIniTextFile::CallerSave save = file.SaveByCaller();
    // A path without a folder part gets ".", which puts the note into the current folder, where
    // the heat file goes too.
    const std::string folder = plat::folderOf(path);
    const std::string notePath = plat::joinPath(folder.empty() ? std::string(".") : folder,
                                                noteName(card, save.bytes));
    // Locked until it goes: no Open takes it for a note left behind.
    const int note = plat::openRegularFile(notePath, O_WRONLY | O_CREAT | O_TRUNC);
    // LOCK_NB makes a note locked elsewhere fail at once instead of waiting. Without a locked note
    // the heat file is not written at all.
    if (note < 0 || ::flock(note, LOCK_EX | LOCK_NB) != 0) {
        // The result is built before the close, which could change errno.
        const plat::WriteResult result = failed({plat::WriteFailure::Kind::Create, notePath, errno});
        if (note >= 0)
            ::close(note);
        file.MarkChanged();
        return result;
    }
    reached(Step::NoteMade);
    plat::WriteResult written = plat::writeFileAtomic(path, save.bytes);
    save.written(written);
    if (written)
        reached(Step::FileWritten);
    else
        file.MarkChanged();
    // The name goes before the descriptor is closed, as closing drops the lock: the other way
    // round, a TakeNotes running in between could lock the note and judge it.
    plat::killPoint(notePath);
    ::unlink(plat::nativePath(notePath).c_str());
    plat::killPoint(notePath);
    ::close(note);
    return written;
}

std::vector<Card> TakeNotes(std::string_view eventPath, std::string_view kind, std::string_view date, bool finals)
{
    std::vector<Card> lost;
    const auto folderName = heatfile::HeatFolderName(kind, date, finals);
    if (!folderName)
        return lost;
    const std::string folder = heatfile::PathBesideEvent(eventPath, *folderName);
    if (folder.empty())
        return lost;
    // The names are collected first and the notes removed afterwards, since it is unspecified
    // whether a directory iterator sees changes made while it runs. An error ends the search with
    // the names found so far.
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(plat::fsPath(folder), ec), end; !ec && it != end; it.increment(ec))
        if (const std::string name = plat::fromFsPath(it->path().filename()); IsNoteName(name))
            names.push_back(name);
    for (const std::string& name : names) {
        Card card;
        std::string sum;
        // The result needs no check, as only names that passed IsNoteName are in the list.
        parseName(name, card, sum);
        const std::string notePath = plat::joinPath(folder, name);
        const int note = plat::openRegularFile(notePath, O_RDONLY);
        if (note < 0)
            continue;
        // A write under way holds its note locked.
        if (::flock(note, LOCK_EX | LOCK_NB) == 0) {
            const auto heatName = heatfile::HeatFileName(kind, date, finals, card.heat, card.round);
            const std::string heatPath = heatName ? heatfile::PathBesideEvent(eventPath, *heatName) : std::string();
            // One too large to be read is no file the program wrote, so not
            // the one the note was for; the user is told of it on its own.
            errno = 0;
            const auto bytes
                = heatPath.empty() ? std::nullopt : plat::readFile(heatPath, plat::FileKind::HeatFile);
            // errno is copied at once, before entryKind or close can change it; it was cleared
            // above so that an older value is not taken for this read's.
            const int readError = errno;
            // One of a heat file's size that cannot be read (no right to
            // read it) may hold the card: the note waits for an Open that
            // reads it.
            if (!bytes && !heatPath.empty() && readError != EFBIG
                && plat::entryKind(heatPath) == plat::EntryKind::File) {
                ::close(note);
                // Closing without unlinking gives up the lock but leaves the note in the folder.
                continue;
            }
            // A heat file that is missing, or for which no name could be formed, counts as not
            // holding the card, just as one with another checksum does.
            if (!bytes || plat::contentChecksum(*bytes) != sum)
                lost.push_back(card);
            plat::killPoint(notePath);
            ::unlink(plat::nativePath(notePath).c_str());
            plat::killPoint(notePath);
        }
        ::close(note);
    }
    // Directory order is unspecified, so the cards are sorted by heat, round and lane. Two notes
    // of one card with different checksums can both be in the list.
    std::sort(lost.begin(), lost.end(), [](const Card& a, const Card& b) {
        return std::tie(a.heat, a.round, a.lane) < std::tie(b.heat, b.round, b.lane);
    });
    return lost;
}

void ReportCardsNotKept(std::string_view eventPath, std::string_view kind, std::string_view date, bool finals,
                        std::string_view languageName, QWidget* owner)
{
    heatfile::DamagedCards cards;
    // TakeNotes removes the notes it judges, so this message is the one chance to name these
    // cards; a second call does not find them again.
    for (const Card& card : TakeNotes(eventPath, kind, date, finals))
        cards.Add(card.heat, card.round, card.lane);
    cards.Report(languageName, owner, "Karte_nicht_behalten");
}

} // namespace cardnote
