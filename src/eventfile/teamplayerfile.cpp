/*
 * Names, reads and fills the player files kept beside an event, and tracks those left behind when
 * a team is renamed. Teams are matched by the file name FileName builds, not by the typed text, so
 * start numbers "7" and "07" mean the same file. Reading goes from that name through a load beside
 * the event to ReadPlayers. A rename is queued by WaitForSave in the view, HeldForAnotherTeam
 * looks the queue up, and SettleWaiting empties it after the event was written.
 */
#include "eventfile/teamplayerfile.h"

#include "core/inifile.h"
#include "core/stringcipher.h"
#include "event/heatfolder.h"
#include "event/viewdata.h"
#include "eventfile/eventfolders.h"
#include "platform/filewriter.h"
#include "platform/paths.h"

#include <climits>
#include <utility>
#include <vector>

// The order is part of the file format: FillPlayers writes key i with value i, and ReadPlayers
// takes values back by position. Reordering would give the values in existing files another
// meaning.
const std::array<const char*, TeamPlayerFile::kValueCount> TeamPlayerFile::kKeys = {
    "Mannschaftsfuehrer",        "Spieler_2",        "Spieler_3",        "Spieler_4",
    "Spieler_5",                 "PassNr_Mannschaftsfuehrer",           "PassNr_Spieler_2",
    "PassNr_Spieler_3",          "PassNr_Spieler_4", "PassNr_Spieler_5",
};

// For example " +07b" gives 7, "-3" gives -3 and "x5" gives 0.
int TeamPlayerFile::TextNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'
                               || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Checked after each digit, so n stays far below the limit of long long however many
        // digits follow. "2147483648" gives INT_MAX, and with a minus sign INT_MIN.
        if (n > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -n : n);
}

std::optional<std::string> TeamPlayerFile::FolderName(std::string_view kind, std::string_view date)
{
    std::string name = "Spieler_" + std::string(kind) + "_" + std::string(date);
    if (!plat::isSafePathComponent(name))
        return std::nullopt;
    return name;
}

// Repeats the layout of FileName by hand, so a change to one must be made in the other, or
// messages would show a name that is not the one refused.
std::string TeamPlayerFile::FileNameAsTyped(std::string_view kind, std::string_view date, std::string_view club,
                                            std::string_view startNumber)
{
    return "Spieler_" + std::string(kind) + "_" + std::string(date) + "/" + std::string(club) + "_"
           + std::to_string(TextNumber(startNumber)) + ".dat";
}

std::optional<std::string> TeamPlayerFile::FileName(std::string_view kind, std::string_view date,
                                                    std::string_view club, std::string_view startNumber)
{
    const auto folder = FolderName(kind, date);
    if (!folder)
        return std::nullopt;
    // The number goes in converted, not as typed: club "Nord" with "07" gives "Nord_7.dat". Folder
    // and file are checked apart because the slash that joins them belongs to neither.
    const std::string file = std::string(club) + "_" + std::to_string(TextNumber(startNumber)) + ".dat";
    if (!plat::isSafePathComponent(file))
        return std::nullopt;
    return *folder + "/" + file;
}

std::optional<std::string> TeamPlayerFile::PrintSettingsName(std::string_view kind, std::string_view date)
{
    const auto folder = FolderName(kind, date);
    if (!folder)
        return std::nullopt;
    return *folder + "/Einstellungen_Ausdruck.ini";
}

TeamPlayerFile::PrintSettings TeamPlayerFile::ReadPrintSettings(std::string_view eventPath,
                                                                std::string_view relName,
                                                                const CStringCipher& cipher)
{
    PrintSettings settings;
    CIniTextFile file(4);
    settings.opened = file.LoadPathReadOnly(heatfile::BesideEvent(eventPath, relName), false);
    if (!settings.opened)
        return settings;
    std::vector<std::string> names;
    file.GetSectionNames(names);
    // A file that loads but has no section leaves `opened` true and the values unset, so the
    // caller can tell it from one that could not be read.
    if (names.size() < 2)
        return settings;
    // Entry 0 is the part before the first section line.
    std::vector<std::string> keys;
    file.GetKeys(names[1], keys);
    if (keys.size() != 3)
        return settings;
    std::array<std::string, 3> values;
    // Section and key are passed back just as they were read, still enciphered; only the value is
    // deciphered.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = cipher.Decrypt(file.GetValue(names[1], keys[i], ""));
    settings.values = values;
    return settings;
}

bool TeamPlayerFile::Open(CIniTextFile& file, std::string_view eventPath, std::string_view relName,
                          bool autoSave, bool createIfMissing)
{
    return file.LoadPath(heatfile::BesideEvent(eventPath, relName), autoSave, createIfMissing, false, false);
}

std::optional<TeamPlayerFile::Players> TeamPlayerFile::ReadPlayers(const CIniTextFile& file,
                                                                   const CStringCipher& cipher)
{
    std::vector<std::string> names;
    file.GetSectionNames(names);
    if (names.size() < 2)
        return std::nullopt;
    // Entry 0 is the part before the first section line.
    const std::string& section = names[1];
    std::vector<std::string> keys;
    file.GetKeys(section, keys);
    // An exact count is asked for because position alone tells the values apart: with one key
    // missing, a pass number would slip into a name's place.
    if (keys.size() != kValueCount)
        return std::nullopt;
    Players players;
    for (int i = 0; i < kValueCount; ++i)
        players[i] = cipher.Decrypt(file.GetValue(section, keys[i], ""));
    return players;
}

void TeamPlayerFile::FillPlayers(CIniTextFile& file, int number, const Players& players,
                                 const CStringCipher& cipher)
{
    // Emptied first because the newly enciphered section name would not match the stored one: the
    // old section would stay in front, and ReadPlayers would go on taking it.
    if (file.GetSectionCount() > 0)
        file.EmptyAll();
    // Enciphered once and used for all ten keys. Enciphering it inside the loop would give a
    // different name each time and scatter the keys over ten sections.
    const std::string section = cipher.Encrypt("Spieler_Mannschaft_" + std::to_string(number));
    for (int i = 0; i < kValueCount; ++i)
        file.SetValue(section, cipher.Encrypt(kKeys[i]), cipher.Encrypt(players[i]));
}

// Each failure ends in the same ten empty strings, so a caller cannot tell a missing file from a
// team without players.
TeamPlayerFile::Players TeamPlayerFile::Read(const CGleitorViewData& view, std::string_view club,
                                             std::string_view startNumber)
{
    Players players;
    const auto rel = FileName(view.m_Veranstaltungsart, view.m_Datum, club, startNumber);
    if (!rel)
        return players;
    CIniTextFile file(4);
    if (!file.LoadPathReadOnly(heatfile::BesideEvent(view.m_eventFilePath, *rel), false))
        return players;
    if (const auto read = ReadPlayers(file, view.m_cipher))
        players = *read;
    return players;
}

// Keeps one entry per former file, each with the team's latest name. Renamed from A to B and then
// to C, a team leaves two entries, A and B, both now called C.
void TeamPlayerFile::WaitForSave(CGleitorViewData& view, std::string_view club, std::string_view startNumber,
                                 std::string_view nowClub, std::string_view nowNumber)
{
    using Former = CGleitorViewData::WaitingForSave::FormerPlayerFile;
    std::vector<Former>& waiting = view.m_waiting.formerPlayerFiles;
    const auto rel = FileName(view.m_Veranstaltungsart, view.m_Datum, club, startNumber);
    if (!rel)
        return;
    // The team renamed before under the name it leaves now carries the new one.
    for (Former& former : waiting)
        if (FileName(view.m_Veranstaltungsart, view.m_Datum, former.nowClub, former.nowNumber) == rel) {
            former.nowClub = nowClub;
            former.nowNumber = nowNumber;
        }
    // A file already waiting is not queued twice. This check comes after the update above, since
    // returning earlier would leave entries with an outdated present name.
    for (const Former& former : waiting)
        if (FileName(view.m_Veranstaltungsart, view.m_Datum, former.club, former.startNumber) == rel)
            return;
    waiting.push_back({std::string(club), std::string(startNumber), std::string(nowClub), std::string(nowNumber)});
}

bool TeamPlayerFile::HeldForAnotherTeam(const CGleitorViewData& view, std::string_view club,
                                        std::string_view startNumber, std::string_view currentClub,
                                        std::string_view currentNumber)
{
    const auto rel = FileName(view.m_Veranstaltungsart, view.m_Datum, club, startNumber);
    if (!rel)
        return false;
    // Stored under the name it has, the team writes its own file.
    const auto current = FileName(view.m_Veranstaltungsart, view.m_Datum, currentClub, currentNumber);
    if (current == rel)
        return false;
    // With a team renamed from A to B, the file of A is held against a team now called C, but not
    // against B itself, which may go back to its old name.
    for (const auto& former : view.m_waiting.formerPlayerFiles)
        if (FileName(view.m_Veranstaltungsart, view.m_Datum, former.club, former.startNumber) == rel
            && FileName(view.m_Veranstaltungsart, view.m_Datum, former.nowClub, former.nowNumber) != current)
            return true;
    return false;
}

void TeamPlayerFile::SettleWaiting(CGleitorViewData& view, const std::string& savedPath,
                                   const std::string& formerPath)
{
    using Former = CGleitorViewData::WaitingForSave::FormerPlayerFile;
    // The queue is emptied before anything is decided, so no entry outlives this save, not even
    // when the files are left in place below.
    const std::vector<Former> waiting = std::exchange(view.m_waiting.formerPlayerFiles, {});
    // Saved as a file beside the former one, which shares the player folder
    // and still holds the former names: the files stay that file's.
    if (!formerPath.empty() && !eventfile::samePlace(savedPath, formerPath)
        && eventfile::samePlace(eventfile::eventFolderOf(savedPath), eventfile::eventFolderOf(formerPath)))
        return;
    const plat::ReportList& list = *view.m_pList;
    // Named by the kind and date the event was saved with: a folder renamed
    // with them took the file along.
    for (const Former& former : waiting) {
        // An entry whose name can no longer be built is dropped without touching a file.
        const auto rel = FileName(view.m_Veranstaltungsart, view.m_Datum, former.club, former.startNumber);
        if (!rel)
            continue;
        bool named = false;
        // Column 2 holds the club and column 1 the start number. Both go through FileName, so a
        // row typed "07" still protects the file ending in "_7.dat".
        for (int r = 0; r < list.GetItemCount() && !named; ++r)
            named = FileName(view.m_Veranstaltungsart, view.m_Datum, list.GetItemText(r, 2), list.GetItemText(r, 1))
                    == rel;
        // A row that took the name meanwhile holds its own players there.
        if (named)
            continue;
        // One that cannot go is a file no saved row names: harmless.
        if (const std::string path = heatfile::PathBesideEvent(savedPath, *rel); !path.empty())
            plat::removeFile(path);
    }
}
