#pragma once
// A team's player file "Spieler_<kind>_<date>\<club>_<start number>.dat"
// beside the event file: one section "Spieler_Mannschaft_<n>" with ten keys
// (five names, the captain first, then their five pass numbers). Section
// name, keys and values are each enciphered with a fresh salt, so readers
// take the first section and its keys by position and never look a name up.
// The team entry dialog writes it; the standings printouts and certificates
// read it with Read().

#include <array>
#include <optional>
#include <string>
#include <string_view>

class CIniTextFile;
class CStringCipher;
class CGleitorViewData;

class TeamPlayerFile {
public:
    static constexpr int kValueCount = 10;
    // Names 0..4 (0 the captain), pass numbers 5..9.
    using Players = std::array<std::string, kValueCount>;
    static const std::array<const char*, kValueCount> kKeys;

    // The value of a number typed as text: leading blanks skipped, an optional
    // sign, the digits up to the first other character; 0 when there are none.
    static int TextNumber(std::string_view text);

    // "Spieler_<kind>_<date>". Kind and date are typed, so the name is refused
    // (nullopt) unless it is one harmless path component.
    static std::optional<std::string> FolderName(std::string_view kind, std::string_view date);
    // "Spieler_<kind>_<date>/<club>_<n>.dat", refused like FolderName when the
    // club name (or kind and date) would not make one component each.
    static std::optional<std::string> FileName(std::string_view kind, std::string_view date,
                                               std::string_view club, std::string_view startNumber);
    // The same text without the checks, for messages that show what was refused.
    static std::string FileNameAsTyped(std::string_view kind, std::string_view date, std::string_view club,
                                       std::string_view startNumber);
    // "Spieler_<kind>_<date>/Einstellungen_Ausdruck.ini".
    static std::optional<std::string> PrintSettingsName(std::string_view kind, std::string_view date);
    // That file's one section, "Anzahl", "Untereinander", "Nebeneinander", as
    // stored (deciphered). `opened`: the file could be read; the values are
    // there when its first section holds exactly these three keys.
    struct PrintSettings {
        bool opened = false;
        std::optional<std::array<std::string, 3>> values;
    };
    // `relName` is read beside the event at `eventPath` (heatfile::BesideEvent).
    static PrintSettings ReadPrintSettings(std::string_view eventPath, std::string_view relName,
                                           const CStringCipher& cipher);
    // Loads the name into `file` beside the event at `eventPath`.
    static bool Open(CIniTextFile& file, std::string_view eventPath, std::string_view relName, bool autoSave,
                     bool createIfMissing);

    // The reading rule: the first named section, when it holds exactly ten
    // keys, gives the ten deciphered values; anything else gives none.
    static std::optional<Players> ReadPlayers(const CIniTextFile& file, const CStringCipher& cipher);
    // Replaces whatever `file` holds by the one section of start number `number`.
    static void FillPlayers(CIniTextFile& file, int number, const Players& players, const CStringCipher& cipher);

    // For readers outside the dialog: the players of a team of the view's
    // event, read without creating or changing anything. Empty values when
    // there is no file, no fitting section or an unusable name.
    static Players Read(const CGleitorViewData& view, std::string_view club, std::string_view startNumber);

    // A team of the view's event is stored under another club name or start
    // number than `club` and `startNumber`: the saved event file still finds
    // its players there, so that file waits for the save that holds the new
    // name (CGleitorViewData::m_waiting). It is called `nowClub` and
    // `nowNumber` now.
    static void WaitForSave(CGleitorViewData& view, std::string_view club, std::string_view startNumber,
                            std::string_view nowClub, std::string_view nowNumber);
    // Whether the file of `club` and `startNumber` waits for the save as the
    // players of a team other than the one called `currentClub` and
    // `currentNumber` now: written over before that save, the saved event
    // would find that team with other players.
    static bool HeldForAnotherTeam(const CGleitorViewData& view, std::string_view club, std::string_view startNumber,
                                   std::string_view currentClub, std::string_view currentNumber);
    // The event was written to `savedPath`: the files of the former names
    // beside it go, save those a row of the list still names. Written as a
    // file beside its former file `formerPath`, all of them stay.
    static void SettleWaiting(CGleitorViewData& view, const std::string& savedPath, const std::string& formerPath);
};
