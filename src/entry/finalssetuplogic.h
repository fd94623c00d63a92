#pragma once
// What the finals set-up dialog decides, without a window: the group files
// picked one after another (A, B, then C and D), the count of teams each
// group sends to the finals and the games a pair plays, the checks of OK and
// the finals list it then builds in the view.
//
// Two uses, told apart by the view's m_finalsWithGroups: the set-up (the
// finals command) and the printout, which only collects the group files for
// printing the finals with the group tables.
//
// The finals are set up from the saved event files of the groups: the k-th
// teams of all groups form the k-th pair or group of the finals, and column 0
// holds the place that pair or group plays for. Nothing of the view changes
// before every check of OK has passed, so a refused OK loses nothing.

#include "core/inifile.h"
#include "core/language.h"

#include <array>
#include <string>
#include <vector>

class CGleitorViewData;
class QWidget;

class CFinalsSetupLogic {
public:
    enum Group { GroupA, GroupB, GroupC, GroupD };

    explicit CFinalsSetupLogic(CGleitorViewData& view);
    virtual ~CFinalsSetupLogic() = default;

    // The window that owns the message boxes (none in tests).
    void SetOwner(QWidget* owner) { m_owner = owner; }
    bool PrintoutUse() const;

    // The texts the dialog shows; the German ones until a language file gives others.
    struct Texts {
        std::string caption = "Finale";
        std::string count = "Anzahl:";
        std::string games = "Spiele:";
        std::array<std::string, 4> group = {"Datei von Gruppe A", "Datei von Gruppe B", "Datei von Gruppe C",
                                            "Datei von Gruppe D"};
        std::string ok = "\xDC" "bernehmen";
        std::string cancel = "Abbrechen";
        // Only with a language file: the pickers' icon and tooltip.
        bool pickerIcons = false;
        std::string pickerTooltip;
    };
    const Texts& GetTexts() const { return m_texts; }

    // Opening: pickers, boxes and OK as the use wants them, then the texts.
    void OnInitDialog();
    // Reads "languageSys.dat" and the language file into m_IniFile; a missing
    // file is reported and the German texts stay. True when it was read.
    bool LoadTexts();

    // A picker: asks for a group file. A and B count the teams of the file
    // and refill the count box from it.
    void OnBnClickedOpenA() { OnOpen(GroupA); }
    void OnBnClickedOpenB() { OnOpen(GroupB); }
    void OnBnClickedOpenC() { OnOpen(GroupC); }
    void OnBnClickedOpenD() { OnOpen(GroupD); }
    void OnOpen(Group group);

    // The count box and the games box: typed text, or an entry chosen.
    void OnCbnEditchangeAnzahl(const std::string& text);
    void OnCbnSelchangeAnzahl(int index);
    // A number above 2 typed into the games box is refused with a message and
    // the box shows "1" again.
    void OnCbnEditchangeSpiele(const std::string& text);
    void OnCbnSelchangeSpiele(int index);

    // OK. True when the dialog is to end with OK; false when a check refused
    // (after its message), and then nothing of the view has changed.
    bool OnBnClickedOk();

    // The finals list, run by a completed OK of the set-up use (each does
    // nothing in the printout use): the banner, the empty list with the
    // columns of the finals, the rows of each group and their numbering;
    // then the view's finals sub-mode, in place of the mode it had.
    void BuildFinalsColumns();
    void ReadGroupA() { InsertGroupRows(GroupA); }
    void ReadGroupB() { InsertGroupRows(GroupB); }
    void ReadGroupC() { InsertGroupRows(GroupC); }
    void ReadGroupD() { InsertGroupRows(GroupD); }
    void NumberFinalsRows();
    void EnterFinalsMode();

    // What the dialog shows, and keeps in step with these after every handler.
    std::array<std::string, 4> m_pathField;   // the four path fields
    std::array<bool, 4> m_pickerEnabled{};    // the four pickers
    bool m_okEnabled = false;
    bool m_boxesEnabled = true;                // count and games box
    std::vector<std::string> m_countEntries;   // sorted as text, as the box lists them
    std::string m_strAnzahl;                   // the count box's text
    std::vector<std::string> m_gamesEntries;
    std::string m_strSpiele;                   // the games box's text
    // Counts up when the handlers refill a box's list, so the dialog knows
    // when to show the list anew.
    int m_countListRevision = 0;

    // The count and the games as numbers (a text without digits counts 0).
    int Count() const;
    int Games() const;

    // Teams of the group A and group B files, as counted when they were picked.
    int m_nTeamsA = 0;
    int m_nTeamsB = 0;
    // The group files, as OK takes them from the path fields.
    std::array<std::string, 4> m_strFile;

protected:
    // The language file while the dialog is open.
    CIniTextFile m_IniFile{4};

private:
    // The first four values (place, start number, club, country) of each
    // team a group sends to the finals, in the order of its file.
    using TeamValues = std::vector<std::string>;
    enum class ReadOutcome { Read, Unreadable, TooFewTeams };
    ReadOutcome ReadGroupFile(Group group, int count);
    void InsertGroupRows(Group group);
    bool FinalsInGroups() const { return !m_strFile[GroupC].empty(); }
    // The groups OK reads: A and B, C for groups of 3, and D as well for
    // groups of 4 (a group D file counts only beside a group C file).
    int GroupCount() const;
    void FillCountBox(int teams);

    // Messages take their texts from the language file of the view's
    // language, read for them into `texts`.
    void ShowMessage(const CIniTextFile& texts, const std::string& text, lang::Caption caption,
                     unsigned flags) const;
    void ReportTooFewTeams(const CIniTextFile& texts) const;
    void ReportUnreadable(const CIniTextFile& texts, const std::string& path) const;

    CGleitorViewData& m_view;
    QWidget* m_owner = nullptr;
    Texts m_texts;
    std::array<std::vector<TeamValues>, 4> m_groupTeams;
};
