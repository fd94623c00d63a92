#include "entry/teamentrylogic.h"

#include "core/folderbox.h"
#include "entry/entrytexts.h"
#include "entry/histories.h"
#include "event/heatfolder.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "eventfile/eventfilesupport.h"
#include "eventfile/teamplayerfile.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <algorithm>

CTeamEntryLogic::CTeamEntryLogic(CGleitorViewData& view)
    : m_view(view)
    , m_shown(*view.m_pList, {0, 1, 2, 3})
{
    m_shown.m_changed = [this] {
        if (m_editMode && m_shownRowChanged)
            m_shownRowChanged();
    };
}

CTeamEntryLogic::~CTeamEntryLogic() = default;

// ---------------------------------------------------------------- filling

CTeamEntryLogic::Result CTeamEntryLogic::Fill()
{
    LoadCountryList();
    LoadClubList();
    LoadPlayerLists();

    m_filledFor = m_view.m_eventSerial;
    m_editMode = m_view.m_saveOnDialogClose;
    const int count = List()->GetItemCount();
    if (!m_editMode) {
        m_view.m_rowCount = count;
        m_strStartnummer = m_proposedNumber = ProposeStartNumber();
        m_strLand = "A";
        m_strAnzahl = "0";
        m_bUntereinander = true;
        return Result::Stay;
    }

    m_focus = Focus::Captain;
    const int row = m_view.m_activatedRow;
    if (row >= 0 && row < count)
        m_shown.Take(row);
    else
        m_shown.LoseAt(std::clamp(row, 0, count));

    for (int i = 0; i <= count; ++i)
        m_anzahlItems.push_back(std::to_string(i));
    ++m_itemsRevision;
    if (!LoadPrintSettings()) {
        m_strAnzahl = "0";
        m_bUntereinander = true;
    }

    const auto fields = RowFields();
    for (size_t c = 0; c < fields.size(); ++c)
        *fields[c] = m_shown.AsShown(c);
    m_strEventPath = m_view.m_eventFilePath;

    if (!MakePlayerFolder())
        return Result::Close;

    const auto rel = TeamPlayerFile::FileName(m_view.m_Veranstaltungsart, m_view.m_Datum, m_strVereinsname,
                                              m_strStartnummer);
    if (rel) {
        m_strFilePath = heatfile::DisplayPath(m_strEventPath, *rel);
        CIniTextFile file(4);
        if (TeamPlayerFile::Open(file, m_strEventPath, *rel, false, false)) {
            if (const auto players = TeamPlayerFile::ReadPlayers(file, m_view.m_cipher)) {
                std::copy_n(players->begin(), 5, m_strSpieler.begin());
                std::copy_n(players->begin() + 5, 5, m_strPassNr.begin());
            }
        }
    }
    return Result::Stay;
}

bool CTeamEntryLogic::MakePlayerFolder()
{
    const auto name = TeamPlayerFile::FolderName(m_view.m_Veranstaltungsart, m_view.m_Datum);
    if (!name) {
        eventfile::reportUnsafeName(m_view.m_languageName,
                                    "Spieler_" + m_view.m_Veranstaltungsart + "_" + m_view.m_Datum);
        return false;
    }
    return lang::makeFolderOrReport(m_view.m_languageName, heatfile::BesideEvent(m_strEventPath, *name),
                                    heatfile::DisplayPath(m_strEventPath, *name));
}

bool CTeamEntryLogic::StillSameEvent() const
{
    if (m_view.m_eventSerial == m_filledFor)
        return true;
    const CEntryTexts t(m_view.m_languageName);
    t.show(t.get("Mannschaft eingeben", "Andere_Veranstaltung"), lang::Caption::Warnung, plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
}

// ---------------------------------------------------------------- start number

int CTeamEntryLogic::RowWithStartNumber(const std::string& number, int except) const
{
    const int count = List()->GetItemCount();
    for (int row = 0; row < count; ++row)
        if (row != except && startnumber::Same(List()->GetItemText(row, 1), number))
            return row;
    return -1;
}

void CTeamEntryLogic::WarnStartNumberTaken() const
{
    // Only a warning: the number goes back, or is not stored, either way.
    const CEntryTexts t(m_view.m_languageName);
    t.show(t.msg(23), lang::Caption::Warnung, plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION);
}

std::string CTeamEntryLogic::OwnStartNumber() const
{
    // Not the number of the row that has the list's selection mark: after
    // browsing, a click or a ranking that is another team.
    if (!m_editMode)
        return m_proposedNumber;
    const int row = ShownRow();
    return row >= 0 ? List()->GetItemText(row, 1) : m_shown.AsShown(1);
}

void CTeamEntryLogic::ResetStartNumber()
{
    WarnStartNumberTaken();
    m_strStartnummer = OwnStartNumber();
}

std::string CTeamEntryLogic::ProposeStartNumber() const
{
    for (long long n = static_cast<long long>(m_view.m_rowCount) + 1;; ++n)
        if (const std::string number = std::to_string(n); RowWithStartNumber(number) < 0)
            return number;
}

bool CTeamEntryLogic::AcceptStartNumber(int ownRow)
{
    // Heat files, pairings, status changes and printouts find a team by the
    // value of its start number. A number the row holds already is kept as
    // it is, as an event file written before may hold it ("05", or none).
    if (ownRow >= 0 && List()->GetItemText(ownRow, 1) == m_strStartnummer)
        return true;
    // No number, or 0: the pairings never give such a team a game, and 0
    // stands for the free side of a lane in the heat files.
    if (startnumber::Digits(m_strStartnummer).empty()) {
        const CEntryTexts t(m_view.m_languageName);
        t.show(t.get("Mannschaft eingeben", "Startnummer_ab_1"), lang::Caption::Warnung,
               plat::MB_OK | plat::MB_ICONEXCLAMATION);
        m_focus = Focus::StartNumber;
        return false;
    }
    if (RowWithStartNumber(m_strStartnummer, ownRow) >= 0) {
        WarnStartNumberTaken();
        m_focus = Focus::StartNumber;
        return false;
    }
    m_strStartnummer = startnumber::Plain(m_strStartnummer);
    return true;
}

void CTeamEntryLogic::OnUpdateStartnummer()
{
    if (StartNumberTaken())
        ResetStartNumber();
}

void CTeamEntryLogic::OnDeltaposStartnummer(int delta)
{
    const int n = TeamPlayerFile::TextNumber(m_strStartnummer);
    if (delta == -1) {
        if (n >= 0)
            m_strStartnummer = std::to_string(n + 1);
    } else if (n > 0) {
        m_strStartnummer = std::to_string(n - 1);
    }
    if (StartNumberTaken())
        ResetStartNumber();
}

// ---------------------------------------------------------------- storing and browsing

CTeamEntryLogic::Result CTeamEntryLogic::OnWeiter()
{
    return Store(Command::Weiter);
}

CTeamEntryLogic::Result CTeamEntryLogic::OnZurueck()
{
    return Store(Command::Zurueck);
}

CTeamEntryLogic::Result CTeamEntryLogic::OnOK()
{
    return Store(Command::OK);
}

CTeamEntryLogic::Result CTeamEntryLogic::Store(Command command)
{
    // The team typed belongs to the event the dialog was filled from, and
    // its row and player file have no place in the one shown now.
    if (!StillSameEvent())
        return Result::Close;
    // Deleted behind the window (from the row menu): the team stays deleted,
    // and what is typed for it goes nowhere. Browsing goes on from where it
    // stood.
    if (ShownTeamGoneMeanwhile()) {
        ReportShownTeamGone();
        if (command == Command::OK)
            return Result::Close;
        const int next = command == Command::Weiter ? m_shown.GoneAt() : m_shown.GoneAt() - 1;
        if (next < 0 || next >= List()->GetItemCount())
            return Result::Close;
        ReloadLists();
        return ShowRow(command, next);
    }
    // A status change left waiting is finished before a row changes, or
    // nothing does and what was typed stays.
    if (!m_view.FinishStatusChangeFirst())
        return Result::Stay;
    if (command != Command::OK)
        ReloadLists();

    // The team shown was deleted by the window's "Löschen": no other team's
    // row may take what is typed now. Going back with nothing typed browses
    // on from where it stood.
    const bool deleted = m_editMode && ShownRow() < 0;
    if (deleted && command == Command::Zurueck && m_strVereinsname.empty())
        return ShowRow(command, m_shown.GoneAt() - 1);
    if (command == Command::Zurueck && !deleted)
        return m_editMode ? StoreShownTeam(command) : Result::Stay;

    if (m_strVereinsname.empty()) {
        const CEntryTexts t(m_view.m_languageName);
        t.show(t.msg(18), lang::Caption::Warnung, plat::MB_OK | plat::MB_ICONEXCLAMATION | plat::MB_DEFBUTTON2);
        m_focus = Focus::Dialog;
        return Result::Stay;
    }
    if (deleted) {
        // A team typed after the delete is a team of its own, in the place
        // of the one deleted.
        if (!AcceptStartNumber(-1))
            return Result::Stay;
        const int row = InsertTeamRow(m_shown.GoneAt());
        // Its rank field keeps what it showed, and counts as typed.
        m_shown.Take(row);
        m_deletedHere = false;
        m_view.m_activatedRow = row;
    }
    if (m_editMode)
        return StoreShownTeam(command);

    const int count = List()->GetItemCount();
    if (m_view.m_modeSpecialSchedule
        && TeamPlayerFile::TextNumber(m_view.m_specialScheduleName.substr(0, 2)) == count) {
        const CEntryTexts t(m_view.m_languageName);
        t.show(t.msg(97), lang::Caption::Information, plat::MB_OK | plat::MB_ICONINFORMATION);
        return Result::Close;
    }
    if (!AcceptStartNumber(-1))
        return Result::Stay;
    return StoreNewTeam(command);
}

int CTeamEntryLogic::InsertTeamRow(int index)
{
    const int row = List()->InsertItem(index, std::to_string(index + 1));
    List()->SetItemText(row, 0, std::to_string(row + 1));
    List()->SetItemText(row, 1, m_strStartnummer);
    List()->SetItemText(row, 2, m_strVereinsname);
    List()->SetItemText(row, 3, m_strLand);
    List()->SetItemText(row, 4, "0");
    List()->SetItemText(row, 5, "0");
    List()->SetItemText(row, 6, "0 : 0");
    List()->SetItemText(row, 7, "0.000");
    m_view.m_rowCount = List()->GetItemCount();
    return row;
}

CTeamEntryLogic::Result CTeamEntryLogic::StoreNewTeam(Command command)
{
    // Appended at the list's end as it is now, whatever rows the view deleted
    // meanwhile, and the cells are set on the row that was inserted.
    InsertTeamRow(List()->GetItemCount());

    Extend();
    if (command == Command::OK)
        return Result::Close;
    m_strStartnummer = m_proposedNumber = ProposeStartNumber();
    m_strVereinsname.clear();
    m_focus = Focus::Dialog;
    return Result::Stay;
}

CTeamEntryLogic::Result CTeamEntryLogic::StoreShownTeam(Command command)
{
    // Columns 4 to 10 (points, stock points, status ...) keep their texts,
    // and so do those of columns 0 to 3 that were not typed into.
    FollowShownRow();
    const int row = ShownRow();
    if (!AcceptStartNumber(row))
        return Result::Stay;
    const std::string formerClub = List()->GetItemText(row, 2);
    const std::string formerNumber = List()->GetItemText(row, 1);
    // The saved event still finds another team's players under this name.
    if (TeamPlayerFile::HeldForAnotherTeam(m_view, m_strVereinsname, m_strStartnummer, formerClub, formerNumber)) {
        ReportPlayersOfAnotherTeam();
        m_focus = Focus::Dialog;
        return Result::Stay;
    }

    if (command != Command::OK)
        Extend();
    if (!WritePlayerFile()) {
        // The players are still in the fields: the dialog stays on this team,
        // whose row keeps the name its players are found under.
        ReportPlayerFileFailure(m_strFilePath);
        m_focus = Focus::Dialog;
        return Result::Stay;
    }
    List()->SetItemText(row, 0, m_strRang);
    List()->SetItemText(row, 1, m_strStartnummer);
    List()->SetItemText(row, 2, m_strVereinsname);
    List()->SetItemText(row, 3, m_strLand);
    // The players moved with a new club name or start number: the file of the
    // old name goes with the event's next save, unless a row is that team then.
    KeepFormerPlayerFile(formerClub, formerNumber);
    if (command == Command::OK) {
        Extend();
        return Result::Close;
    }
    return ShowRow(command, command == Command::Weiter ? row + 1 : row - 1);
}

CTeamEntryLogic::Result CTeamEntryLogic::ShowRow(Command command, int row)
{
    const int count = List()->GetItemCount();
    if ((command == Command::Weiter && row >= count) || (command == Command::Zurueck && row < 0)) {
        Extend();
        return Result::Close;
    }
    if (count == 0)
        return Result::Close;
    row = std::clamp(row, 0, count - 1);
    m_shown.Take(row);
    m_deletedHere = false;
    const auto fields = RowFields();
    for (size_t c = 0; c < fields.size(); ++c)
        *fields[c] = m_shown.AsShown(c);
    m_view.m_activatedRow = row;

    ReadPlayerFile(row);
    Extend();
    m_focus = Focus::Dialog;
    return Result::Stay;
}

void CTeamEntryLogic::OnLoeschen()
{
    if (!m_editMode || !StillSameEvent())
        return;
    // No question about a team that is no longer there to delete.
    if (ShownTeamGoneMeanwhile()) {
        ReportShownTeamGone();
        return;
    }
    if (!m_view.FinishStatusChangeFirst())
        return;
    const CEntryTexts t(m_view.m_languageName);
    const char* section = m_view.m_modeTeam ? "Message_Mannschaft_Kontext" : "Message_Zielschiessen_Kontext";
    if (t.show(t.get(section, "Meldung1") + "\n" + t.get(section, "Meldung2"), lang::Caption::Information,
               plat::MB_OKCANCEL | plat::MB_ICONEXCLAMATION)
        == plat::IDCANCEL)
        return;
    // The team shown goes, not whatever row the list has selected.
    if (const int row = ShownRow(); row >= 0) {
        List()->DeleteItem(row);
        m_deletedHere = true;
    }
    m_view.m_rowCount = List()->GetItemCount();
    m_strVereinsname.clear();
}

void CTeamEntryLogic::ReloadLists()
{
    // The boxes show the files' lists anew, each entry once.
    for (auto* items : {&m_countryItems, &m_clubItems, &m_playerItems, &m_passItems})
        items->clear();
    ++m_itemsRevision;
    LoadCountryList();
    LoadClubList();
    LoadPlayerLists();
}

void CTeamEntryLogic::Extend()
{
    AddClubAndCountryToLists();
    AddPlayersToLists();
}

// ---------------------------------------------------------------- completion lists

void CTeamEntryLogic::AddItem(std::vector<std::string>& items, const std::string& item)
{
    history::InsertSorted(items, item);
    ++m_itemsRevision;
}

void CTeamEntryLogic::LoadCountryList()
{
    history::CHistoryFile file;
    if (!file.OpenForReading(history::kTeamFile)) {
        for (const char* country : {"A", "D", "I"})
            AddItem(m_countryItems, country);
        return;
    }
    for (const auto& value : file.List(history::kCountryList))
        AddItem(m_countryItems, value);
}

void CTeamEntryLogic::LoadClubList()
{
    history::CHistoryFile file;
    if (!file.OpenForReading(history::kTeamFile))
        return;
    for (const auto& value : file.List(history::kClubList))
        AddItem(m_clubItems, value);
}

void CTeamEntryLogic::LoadPlayerLists()
{
    history::CHistoryFile file;
    if (!file.OpenForReading(history::kPlayerFile))
        return;
    for (const auto& value : file.List(history::kPlayerList))
        AddItem(m_playerItems, value);
    for (const auto& value : file.List(history::kPassList))
        AddItem(m_passItems, value);
}

void CTeamEntryLogic::AddClubAndCountryToLists()
{
    using history::EmptyValue;
    history::CHistoryFile file;
    // One that cannot be opened to be written is told as one whose save
    // failed: the list stays as it was.
    if (!file.OpenForAdding(history::kTeamFile)) {
        history::ReportNotSaved(m_view.m_languageName, "Mannschaft eingeben", file);
        return;
    }
    for (const auto& added : file.Add(history::kCountryList, m_strLand, EmptyValue::StartsList))
        AddItem(m_countryItems, added);
    for (const auto& added : file.Add(history::kClubList, m_strVereinsname, EmptyValue::StartsList))
        AddItem(m_clubItems, added);
    if (!file.Save())
        history::ReportNotSaved(m_view.m_languageName, "Mannschaft eingeben", file);
}

void CTeamEntryLogic::AddPlayersToLists()
{
    using history::EmptyValue;
    if (m_strSpieler[0].empty())
        return;
    history::CHistoryFile file;
    if (!file.OpenForAdding(history::kPlayerFile)) {
        history::ReportNotSaved(m_view.m_languageName, "Mannschaft eingeben", file);
        return;
    }
    const std::vector<std::string> names(m_strSpieler.begin(), m_strSpieler.end());
    for (const auto& added : file.Add(history::kPlayerList, names, EmptyValue::Skipped))
        AddItem(m_playerItems, added);
    if (!m_strPassNr[0].empty()) {
        const std::vector<std::string> passes(m_strPassNr.begin(), m_strPassNr.end());
        for (const auto& added : file.Add(history::kPassList, passes, EmptyValue::Skipped))
            AddItem(m_passItems, added);
    }
    if (!file.Save())
        history::ReportNotSaved(m_view.m_languageName, "Mannschaft eingeben", file);
}

void CTeamEntryLogic::OnEditchangeVereinsname()
{
    // The club name becomes part of a file name.
    if (m_strVereinsname.find_first_of("/\\:*?\"<>|()") == std::string::npos)
        return;
    const CEntryTexts t(m_view.m_languageName);
    t.show(t.msg(105) + "\n" + t.msg(106) + "\n" + t.msg(107), lang::Caption::Fehler,
           plat::MB_OK | plat::MB_ICONSTOP);
    m_strVereinsname.clear();
}

// ---------------------------------------------------------------- player file

bool CTeamEntryLogic::WritePlayerFile()
{
    const auto rel = TeamPlayerFile::FileName(m_view.m_Veranstaltungsart, m_view.m_Datum, m_strVereinsname,
                                              m_strStartnummer);
    if (!rel) {
        m_writeFailure = {};
        m_strFilePath = heatfile::DisplayPath(
            m_strEventPath, TeamPlayerFile::FileNameAsTyped(m_view.m_Veranstaltungsart, m_view.m_Datum,
                                                            m_strVereinsname, m_strStartnummer));
        return false;
    }
    m_strFilePath = heatfile::DisplayPath(m_strEventPath, *rel);
    m_writeFailure = {};
    CIniTextFile file(4);
    if (!TeamPlayerFile::Open(file, m_strEventPath, *rel, false, true))
        return false;
    TeamPlayerFile::Players players;
    std::copy(m_strSpieler.begin(), m_strSpieler.end(), players.begin());
    std::copy(m_strPassNr.begin(), m_strPassNr.end(), players.begin() + 5);
    TeamPlayerFile::FillPlayers(file, TeamPlayerFile::TextNumber(m_strStartnummer), players, m_view.m_cipher);
    file.Save(false);
    m_writeFailure = file.LastSaveFailure();
    return !file.LastSaveFailed();
}

void CTeamEntryLogic::KeepFormerPlayerFile(const std::string& club, const std::string& number)
{
    const auto former = TeamPlayerFile::FileName(m_view.m_Veranstaltungsart, m_view.m_Datum, club, number);
    // Start numbers "01" and "1" name one file: the one just written.
    if (!former || former == TeamPlayerFile::FileName(m_view.m_Veranstaltungsart, m_view.m_Datum,
                                                      m_strVereinsname, m_strStartnummer))
        return;
    TeamPlayerFile::WaitForSave(m_view, club, number, m_strVereinsname, m_strStartnummer);
}

void CTeamEntryLogic::ReadPlayerFile(int row)
{
    m_strSpieler.fill({});
    m_strPassNr.fill({});
    const auto rel = TeamPlayerFile::FileName(m_view.m_Veranstaltungsart, m_view.m_Datum,
                                              List()->GetItemText(row, 2), List()->GetItemText(row, 1));
    if (!rel)
        return;
    m_strFilePath = heatfile::DisplayPath(m_strEventPath, *rel);
    // Only read: a team without players gets its file when it is stored.
    CIniTextFile file(4);
    if (!TeamPlayerFile::Open(file, m_strEventPath, *rel, false, false))
        return;
    if (const auto players = TeamPlayerFile::ReadPlayers(file, m_view.m_cipher)) {
        std::copy_n(players->begin(), 5, m_strSpieler.begin());
        std::copy_n(players->begin() + 5, 5, m_strPassNr.begin());
    }
}

void CTeamEntryLogic::ReportPlayerFileFailure(const std::string& path)
{
    const CEntryTexts t(m_view.m_languageName);
    if (m_writeFailure.failed()) {
        t.show(t.get("Mannschaft eingeben", "Datei_nicht_geschrieben") + "\n" + path + "\n"
                   + lang::writeFailureText(t.file(), m_writeFailure),
               lang::Caption::Warnung, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        return;
    }
    t.show(t.msg(19) + "\n" + t.msg(20) + "\n" + path + " (" + std::to_string(path.size()) + " " + t.msg(21) + "\n"
               + t.msg(22),
           lang::Caption::Warnung, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void CTeamEntryLogic::ReportPlayersOfAnotherTeam()
{
    const CEntryTexts t(m_view.m_languageName);
    const auto rel = TeamPlayerFile::FileName(m_view.m_Veranstaltungsart, m_view.m_Datum, m_strVereinsname,
                                              m_strStartnummer);
    t.show(t.get("Mannschaft eingeben", "Spieler_anderer_Mannschaft") + "\n"
               + (rel ? heatfile::DisplayPath(m_strEventPath, *rel) : std::string()),
           lang::Caption::Warnung, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------- printout settings

bool CTeamEntryLogic::LoadPrintSettings()
{
    m_strEventPath = m_view.m_eventFilePath;
    const auto rel = TeamPlayerFile::PrintSettingsName(m_view.m_Veranstaltungsart, m_view.m_Datum);
    if (!rel)
        return false;
    m_strFilePath = heatfile::DisplayPath(m_strEventPath, *rel);
    const auto settings = TeamPlayerFile::ReadPrintSettings(m_strEventPath, *rel, m_view.m_cipher);
    if (!settings.opened)
        return false;
    if (!settings.values)
        return true;
    const std::array<std::string, 3>& values = *settings.values;
    m_strAnzahl = values[0];
    m_bUntereinander = TeamPlayerFile::TextNumber(values[1]) != 0;
    m_bNebeneinander = TeamPlayerFile::TextNumber(values[2]) != 0;
    return true;
}

void CTeamEntryLogic::SavePrintSettings()
{
    // The settings file's name follows the header of the event shown, its
    // folder the file of the one the dialog was filled from.
    if (!StillSameEvent())
        return;
    const auto rel = TeamPlayerFile::PrintSettingsName(m_view.m_Veranstaltungsart, m_view.m_Datum);
    if (!rel) {
        eventfile::reportUnsafeName(m_view.m_languageName,
                                    "Spieler_" + m_view.m_Veranstaltungsart + "_" + m_view.m_Datum);
        return;
    }
    m_strFilePath = heatfile::DisplayPath(m_strEventPath, *rel);
    m_writeFailure = {};
    CIniTextFile file(4);
    if (TeamPlayerFile::Open(file, m_strEventPath, *rel, false, true)) {
        if (file.GetSectionCount() > 0)
            file.EmptyAll();
        const CStringCipher& cipher = m_view.m_cipher;
        const std::string section = cipher.Encrypt("Einstellungen");
        file.SetValue(section, cipher.Encrypt("Anzahl"), cipher.Encrypt(m_strAnzahl));
        file.SetValue(section, cipher.Encrypt("Untereinander"), cipher.Encrypt(m_bUntereinander ? "1" : "0"));
        file.SetValue(section, cipher.Encrypt("Nebeneinander"), cipher.Encrypt(m_bNebeneinander ? "1" : "0"));
        file.Save(false);
        if (!file.LastSaveFailed())
            return;
        m_writeFailure = file.LastSaveFailure();
    }
    ReportPlayerFileFailure(m_strFilePath);
}

void CTeamEntryLogic::OnUntereinander()
{
    m_bUntereinander = true;
    m_bNebeneinander = false;
    SavePrintSettings();
}

void CTeamEntryLogic::OnNebeneinander()
{
    m_bNebeneinander = true;
    m_bUntereinander = false;
    SavePrintSettings();
}

void CTeamEntryLogic::OnSelchangeAnzahl(int index)
{
    m_strAnzahl = std::to_string(index);
    SavePrintSettings();
}

void CTeamEntryLogic::OnEditchangeAnzahl()
{
    if (TeamPlayerFile::TextNumber(m_strAnzahl) > List()->GetItemCount()) {
        const CEntryTexts t(m_view.m_languageName);
        t.show(t.msg(38), lang::Caption::Warnung, plat::MB_OK | plat::MB_ICONEXCLAMATION);
        m_strAnzahl = "0";
        return;
    }
    SavePrintSettings();
}

// ---------------------------------------------------------------- following the row shown

std::vector<std::string*> CTeamEntryLogic::RowFields()
{
    return {&m_strRang, &m_strStartnummer, &m_strVereinsname, &m_strLand};
}

void CTeamEntryLogic::FollowShownRow()
{
    if (m_editMode)
        m_shown.Follow(RowFields());
}

void CTeamEntryLogic::ReportShownTeamGone() const
{
    const CEntryTexts t(m_view.m_languageName);
    t.show(t.get("Mannschaft eingeben", "Nicht_mehr_in_Liste"), lang::Caption::Warnung,
           plat::MB_OK | plat::MB_ICONEXCLAMATION);
}
