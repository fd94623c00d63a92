#pragma once
// What the team start-card dialog does without a window: the members it
// offers from the club-data manager's member file, the lists of event kinds
// and places, the association's title, the fines it completes, and the
// lists it extends on OK.

#include <QDate>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace history {
class CHistoryFile;
}

namespace startcard {

// One member as the start card needs it (texts Windows-1252).
struct CSpielerDaten {
    std::string m_strNachname;
    std::string m_strVorname;
    std::string m_strPassnummer;
    std::string m_strGebDat; // DD.MM.YYYY
};

// "Sonstiges/RURuvovUzudava_Mitglieder.xml" beside the program.
std::string MemberFilePath();
// The members of that file, ascending by surname (letter case aside, equal
// surnames in file order); none when the file is missing or does not load.
std::vector<CSpielerDaten> LoadMemberList(const std::string& path);

// The remembered event kinds and places of "Sonstiges/Wettkampfdaten.ini",
// each list as its sorted box shows it.
struct CompetitionLists {
    std::vector<std::string> kinds;
    std::vector<std::string> places;
};
CompetitionLists ReadCompetitionLists();
// The association's title of "Sonstiges/Landesverband_Sponsoren.ini"; empty
// unless its first section holds its eight keys.
std::string ReadAssociationName();

// The fine boxes' list, "00,00  €" to "99,00  €", and what a typed fine
// becomes on OK: "7" -> "7,00  €", "7,5" -> "7,5  €", "" -> ",00  €".
std::vector<std::string> FineItems();
std::string CompleteFine(const std::string& fine);
// The font-size list, "6" to "19".
std::vector<std::string> FontSizeItems();

// One row of the card: the captain, the deputy, then players 1 to 4.
struct PlayerRow {
    std::string surname;
    std::string firstName;
    std::string passNumber;
    QDate birthDate; // none (null) when not known
    std::string penalty;
    std::string fine;
};
using PlayerRows = std::array<PlayerRow, 6>;

// Told the list file that could not be opened for adding or written.
using NotSaved = std::function<void(const history::CHistoryFile& file)>;
// The names and pass numbers new to "Sonstiges/Spieler.ini" are added to
// its lists (nothing without a captain's surname; pass numbers only with the
// captain's).
void SavePlayerNames(const PlayerRows& rows, const NotSaved& notSaved);
// A new event kind and place are added to "Sonstiges/Wettkampfdaten.ini".
void SaveCompetitionLists(const std::string& kind, const std::string& place, const NotSaved& notSaved);

} // namespace startcard
