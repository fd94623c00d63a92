#include "entry/bahnkartenlogic.h"

#include "event/columnsorter.h"
#include "event/eventframe.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "eventfile/eventfiles.h"
#include "eventfile/lanecardwriters.h"
#include "platform/filerights.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/steptimes.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/ranking.h"
#include "results/standings.h"
#include "results/statuswalk.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

namespace {

constexpr const char* kSection = "Bahnkarten eingeben";
constexpr const char* kNoShowGerman = "nicht angetreten";

int valueOf(const std::string& text)
{
    return ReadCellInteger(text);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

CBahnkartenLogic::CBahnkartenLogic(CGleitorViewData& view)
    : m_view(view)
    , m_results(view, m_IniFile)
{
}

CBahnkartenLogic::~CBahnkartenLogic() = default;

// ---------------------------------------------------------------- modes

bool CBahnkartenLogic::FinalsInPairs() const
{
    return m_view.m_modeFinals && !m_view.m_finals3 && !m_view.m_finals4;
}

bool CBahnkartenLogic::ScheduleMode() const
{
    return m_bScheduleXml || (m_view.m_modeFinals && (m_view.m_finals3 || m_view.m_finals4));
}

CBahnkartenLogic::HeaderKind CBahnkartenLogic::GeneralHeaderKind() const
{
    return ScheduleMode() ? HeaderKind::Schedule : HeaderKind::Computed;
}

int CBahnkartenLogic::LaneCount() const
{
    if (ScheduleMode())
        return m_nScheduleBahnen;
    return m_view.m_list.GetItemCount() / 2;
}

int CBahnkartenLogic::HighestHeat() const
{
    if (ScheduleMode())
        return m_nScheduleDurchgaenge;
    if (FinalsInPairs())
        return m_view.m_teamColumnCount == 11 ? 2 : 1;
    return m_view.m_list.GetItemCount();
}

// ---------------------------------------------------------------- cells

CBahnkartenLogic::CellKind CBahnkartenLogic::KindOf(int cell)
{
    if (cell < 1 || cell >= kCellCount || cell == heatfile::kOpponentNumber)
        return CellKind::None;
    const int local = cell - SideBase(cell); // 0..21
    if (local < 12)
        return CellKind::ScoreEnd;
    if (local < 18)
        return CellKind::PenaltyEnd;
    if (local < 20)
        return CellKind::RowSum;
    if (local == 20)
        return CellKind::PenaltySum;
    return CellKind::Net;
}

std::string CBahnkartenLogic::CheckEndValue(const std::string& text)
{
    const int v = valueOf(text);
    return v >= 0 && v <= 4 ? text : std::string();
}

bool CBahnkartenLogic::IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

void CBahnkartenLogic::OnCellUpdate(int cell, const std::string& text)
{
    if (KindOf(cell) == CellKind::None)
        return;
    m_cells[static_cast<size_t>(cell)] = text;
    if (!text.empty()) {
        RunCellRule(cell);
        return;
    }
    // What the user deleted counts nothing any more: the sums and the net
    // value shown are what the card stores. A row or side left without any
    // value shows none, so an emptied card is still caught as not entered.
    // An emptied net value stays empty, to be typed anew.
    const int base = SideBase(cell);
    switch (KindOf(cell)) {
    case CellKind::ScoreEnd:
    case CellKind::PenaltyEnd:
        RecomputeRowSum(cell, true);
        RecomputeNet(base, true);
        break;
    case CellKind::RowSum:
    case CellKind::PenaltySum:
        RecomputeNet(base, true);
        break;
    case CellKind::Net:
    case CellKind::None:
        break;
    }
}

void CBahnkartenLogic::SetCellText(int cell, const std::string& text)
{
    if (KindOf(cell) == CellKind::None)
        return;
    m_cells[static_cast<size_t>(cell)] = text;
    // Emptied by the program (a new lane, a stored card's empty cells), a
    // cell changes nothing else: a cleared card keeps no "0" sums.
    if (!text.empty())
        RunCellRule(cell);
}

void CBahnkartenLogic::RunCellRule(int cell)
{
    std::string& text = m_cells[static_cast<size_t>(cell)];
    const int base = SideBase(cell);
    switch (KindOf(cell)) {
    case CellKind::ScoreEnd:
    case CellKind::PenaltyEnd:
        if (text.size() > 1)
            text.clear();
        if (KindOf(cell) == CellKind::ScoreEnd)
            text = CheckEndValue(text);
        RecomputeRowSum(cell);
        RecomputeNet(base);
        break;
    case CellKind::RowSum:
    case CellKind::PenaltySum:
        if (!IsNumber(text) || (KindOf(cell) == CellKind::RowSum && valueOf(text) > kLimit))
            text.clear();
        RecomputeNet(base);
        break;
    case CellKind::Net: {
        if (!IsNumber(text) || valueOf(text) > kLimit)
            text.clear();
        const int other = cell == kStarterNet ? kOpponentNet : kStarterNet;
        if (static_cast<long long>(valueOf(text)) + valueOf(Cell(other)) > kLimit)
            text.clear();
        break;
    }
    case CellKind::None:
        break;
    }
}

void CBahnkartenLogic::RecomputeRowSum(int cell, bool noneWhenEmpty)
{
    const int base = SideBase(cell);
    const int row = (cell - base) / 6;
    // A stored card may hold any number in its cells.
    long long sum = 0;
    bool empty = true;
    for (int e = 0; e < 6; ++e) {
        const std::string& end = Cell(base + 6 * row + e);
        sum += valueOf(end);
        empty = empty && end.empty();
    }
    std::string& shown = m_cells[static_cast<size_t>(base + 18 + row)];
    shown = noneWhenEmpty && empty ? std::string() : std::to_string(SaturateInt(sum));
}

void CBahnkartenLogic::RecomputeNet(int base, bool noneWhenEmpty)
{
    std::string& shown = m_cells[static_cast<size_t>(base + 21)];
    if (noneWhenEmpty && Cell(base + 18).empty() && Cell(base + 19).empty() && Cell(base + 20).empty()) {
        shown.clear();
        return;
    }
    const int net = SaturateInt(static_cast<long long>(valueOf(Cell(base + 18))) - valueOf(Cell(base + 19))
                                - valueOf(Cell(base + 20)));
    shown = std::to_string(net);
}

void CBahnkartenLogic::ClearScoreCells()
{
    for (int side = 0; side < 2; ++side) {
        const int base = side ? 24 : 1;
        for (int i = 0; i < 21; ++i)
            SetCellText(base + i, "");
        if (!m_bNetPreset)
            SetCellText(base + 21, "");
    }
}

// ---------------------------------------------------------------- messages

std::string CBahnkartenLogic::Text(const char* section, const char* key) const
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, m_view.m_languageName);
    return language.GetValue(section, key, "");
}

std::string CBahnkartenLogic::Msg(int number) const
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, m_view.m_languageName);
    return lang::messageText(language, number);
}

int CBahnkartenLogic::Show(const std::string& text, lang::Caption caption, unsigned flags) const
{
    CIniTextFile language(4);
    lang::loadLanguageFile(language, m_view.m_languageName);
    return plat::messageBox(text, lang::captionText(language, caption), flags, m_owner);
}

bool CBahnkartenLogic::OpenLanguageFile()
{
    return lang::loadLanguageFileOrReport(m_IniFile, m_view.m_languageName, false, m_owner);
}

void CBahnkartenLogic::WarnEventNotSaved()
{
    Show(Msg(3) + "\n" + Msg(4), lang::Caption::Warnung, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------------- set-up

bool CBahnkartenLogic::OnInitDialog()
{
    m_bScheduleXml = m_view.m_modeSpecialSchedule;
    m_view.m_pairing[0] = -1;
    m_buttons.ergebnisse = false;
    m_buttons.ok = false;

    // A set-up that cannot go on ends the dialog before anything could be
    // discarded: no card is shown that Cancel might empty.
    // A deletion left for later goes first: the pairing counts the rows.
    if (!m_view.FinishDeletionFirst() || !OpenLanguageFile()
        || !AcceptPairingTeamCount(m_view.m_list.GetItemCount(), m_view.m_languageName, m_owner)) {
        EndWithoutSteps();
        return false;
    }
    bool ready;
    if (m_view.m_modeFinals)
        ready = InitCommon(ScheduleMode() ? HeaderKind::Schedule : HeaderKind::Final);
    else
        ready = InitCommon(m_bScheduleXml ? HeaderKind::Schedule : HeaderKind::Computed);
    if (ready) {
        m_strStartDurchgang = m_heatText;
        m_strStartRunde = m_strRunde;
        CardShown();
    }
    return ready;
}

bool CBahnkartenLogic::InitCommon(HeaderKind kind)
{
    if (kind == HeaderKind::Schedule)
        LoadScheduleXml();

    m_texts.caption = m_IniFile.GetValue(kSection, kind == HeaderKind::Final ? "DlgTextFinale" : "DlgText", "");
    m_texts.ok = m_IniFile.GetValue(kSection, "BtnOK", "");
    m_texts.zurueck = m_IniFile.GetValue(kSection, "BtnZurueck", "");
    m_texts.weiter = m_IniFile.GetValue(kSection, "BtnWeiter", "");
    m_texts.cancel = m_IniFile.GetValue(kSection, "BtnCancel", "");
    m_texts.ergebnisse = m_IniFile.GetValue(kSection, "BtnErgebnisse", "");
    m_texts.durchgang = m_IniFile.GetValue(kSection, "StaticDurchgang", "");
    m_texts.runde = m_IniFile.GetValue(kSection, "StaticRunde", "");

    const int lastHeat = HighestHeat();
    const int lanes = LaneCount();
    if (kind == HeaderKind::Schedule && lastHeat < 1) {
        Show(Text(kSection, "Kein_Spielplan"), lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONERROR);
        EndWithoutSteps();
        return false;
    }
    if (lanes > kMaxPairingLanes) {
        Show(Text(kSection, "Zu_viele_Bahnen") + " (" + std::to_string(lanes) + " / " +
                 std::to_string(kMaxPairingLanes) + ")",
             lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONERROR);
        EndWithoutSteps();
        return false;
    }

    if (m_nBahn > 1)
        m_buttons.zurueck = true;
    if (lanes == 1) {
        m_buttons.weiter = false;
        m_buttons.ok = !m_bReadOnly;
        m_buttons.ergebnisse = true;
    } else {
        m_buttons.weiter = true;
    }

    for (int d = m_nDurchgang; d <= lastHeat; ++d) {
        m_view.m_currentHeat = d;
        if (m_view.m_eventFilePath.empty()) {
            WarnEventNotSaved();
            EndWithoutSteps();
            return false;
        }
        if (kind == HeaderKind::Final) {
            // Finals in pairs have round 1 only, where the ranking reads their
            // games; the view's round may be that of the group heats, where
            // finals saved earlier recorded their position.
            m_strRunde = "1";
            m_view.m_currentRound = 1;
        } else if (m_view.m_currentRound > 1) {
            m_strRunde = std::to_string(m_view.m_currentRound);
        } else {
            m_view.m_currentRound = valueOf(m_strRunde);
        }
        if (!EnsureHeatFolder())
            return false;

        m_nDurchgang = d;
        // A heat before the last is only looked at for a card: its file is
        // read as far as its first one.
        if (d < lastHeat && CIniTextFile::FileHoldsSection(HeatFilePath()))
            continue;
        if (LoadHeatFile(false) && HoldsCards()) {
            if (d < lastHeat)
                continue;
            // Every heat holds cards: the last one is offered again.
            m_heatText.clear();
            OnEditchangeDurchgang(true);
            if (m_end != End::None)
                return false;
        } else {
            RememberHeat(false);
        }
        break;
    }

    UpdateHeader(kind);

    m_heatText = std::to_string(m_nDurchgang);
    m_heatItems.clear();
    for (int d = 1; d <= lastHeat; ++d)
        m_heatItems.push_back(std::to_string(d));
    m_roundItems.push_back("1");
    if (lastHeat >= 2 && kind != HeaderKind::Final)
        m_roundItems.push_back("2");
    if (m_nDurchgang != lastHeat)
        m_bReadOnly = false;
    return true;
}

bool CBahnkartenLogic::EnsureHeatFolder()
{
    const auto name = heatfile::HeatFolderName(m_view.m_Veranstaltungsart, m_view.m_Datum, m_view.m_modeFinals);
    if (!name) {
        heatfile::ReportUnsafeEventName(m_view.m_Veranstaltungsart, m_view.m_Datum, m_view.m_languageName);
        EndWithoutSteps();
        return false;
    }
    // A folder that leads elsewhere takes no card and shows none.
    if (const auto refused = heatfile::RefusedPath(m_view.m_eventFilePath, *name)) {
        heatfile::ReportRefused(m_view.m_languageName, {*refused}, m_owner);
        EndWithoutSteps();
        return false;
    }
    const std::string folder = plat::joinPath(heatfile::EventFolder(m_view.m_eventFilePath), *name);
    std::error_code ec;
    // Made as every folder of the program is: the user's own alone in the
    // user's folder.
    const bool created = plat::createFolder(folder, ec);
    if (!ec) {
        if (created)
            Show(Msg(30) + "\n" + folder + "\n" + Msg(31), lang::Caption::Information,
                 plat::MB_OK | plat::MB_ICONINFORMATION);
        return true;
    }
    // The missing rights and the missing path in their own words; any other
    // reason (a read-only file system, say) as the system gives it.
    std::string reason;
    if (ec == std::errc::permission_denied)
        reason = Msg(33);
    else if (ec == std::errc::no_such_file_or_directory)
        reason = Msg(34);
    else
        reason = heatfile::WriteFailureLine(m_view.m_languageName,
                                            {plat::WriteFailure::Kind::Create, folder, ec.value()});
    Show(Msg(30) + "\n" + folder + "\n" + Msg(32) + "\n" + reason, lang::Caption::Fehler,
         plat::MB_OK | plat::MB_ICONERROR);
    EndWithoutSteps();
    return false;
}

void CBahnkartenLogic::EndWithoutSteps()
{
    Leave(End::Cancelled);
}

// ---------------------------------------------------------------- header

void CBahnkartenLogic::UpdateHeader(HeaderKind kind)
{
    if (kind == HeaderKind::Final)
        UpdateFinalCardHeader(m_nFinalPair);
    else
        UpdateCardHeader(kind);
}

int CBahnkartenLogic::TextWidth() const
{
    return static_cast<int>(m_clientWidth / 2.7);
}

bool CBahnkartenLogic::IsNoShow(const standings::StatusTexts& texts, const std::string& status) const
{
    // The German wording, and the status text of any language, which is
    // what the row menu wrote in the language chosen then.
    return startsWith(status, kNoShowGerman) || texts.IsAbsent(status);
}

void CBahnkartenLogic::UpdateCardHeader(HeaderKind kind)
{
    m_bNetPreset = false;
    if (!OpenLanguageFile())
        return;
    const std::string heatLine = m_IniFile.GetValue(kSection, "Header_Durchgang", "") + ":   " +
                                 std::to_string(m_nDurchgang);
    const std::string laneLine = "\n" + m_IniFile.GetValue(kSection, "Header_Bahn", "") + ":   " +
                                 std::to_string(m_nBahn);

    const int teams = m_view.m_list.GetItemCount();
    if (kind == HeaderKind::Schedule)
        LoadScheduleXml();
    else if (m_nDurchgang == 1)
        ComputeFirstRoundLanes(m_Pairing, teams);
    else
        ComputeRoundPairing(m_Pairing, teams, m_nDurchgang);

    // Every lane is found at the same place of the table; a side no row
    // carries stays empty instead of keeping the lane shown before.
    const int a = PairingStarter(m_Pairing, m_nBahn);
    const int g = PairingOpponent(m_Pairing, m_nBahn);
    m_nStartNrAnspieler = 0;
    m_nStartNrGegner = 0;
    std::string clubA, clubG, statusA, statusG;
    const standings::StatusTexts texts = standings::ReadStatusTexts(m_IniFile);
    // A row's status cell, where it holds a status in any language (or the
    // German wording of a team that did not appear).
    auto statusOf = [&](int row) {
        const std::string& cell = m_view.m_list.GetItemText(row, standings::kColStatus);
        return texts.IsAny(cell) || IsNoShow(texts, cell) ? cell : std::string();
    };
    if (a != g) {
        for (int r = 0; r < teams; ++r) {
            // A row without a team number is no side of a game.
            const int number = startnumber::TeamOf(m_view.m_list.GetItemText(r, standings::kColStartNumber));
            if (number == 0)
                continue;
            if (number == a) {
                clubA = "\n\n\n\n" + m_view.m_list.GetItemText(r, 2);
                m_nStartNrAnspieler = number;
                statusA = statusOf(r);
            } else if (number == g) {
                clubG = "\n\n\n\n" + m_view.m_list.GetItemText(r, 2);
                m_nStartNrGegner = number;
                statusG = statusOf(r);
            }
        }
    }

    if (m_nStartNrAnspieler == 0 && m_nStartNrGegner == 0) {
        ShowNoGame();
        return;
    }
    ShowGame(heatLine, laneLine);
    const bool computed = kind == HeaderKind::Computed;
    if (statusA.empty()) {
        m_banner.description[3] = clubA;
    } else {
        m_banner.red = true;
        m_banner.description[3] = "\n\n\n\n" + statusA;
        SetCellText(kOpponentNet, computed && IsNoShow(texts, statusA) ? "6" : "0");
        SetCellText(kStarterNet, "0");
        m_bNetPreset = true;
    }
    if (statusG.empty()) {
        m_banner.description[4] = clubG;
    } else {
        m_banner.red = true;
        m_banner.description[4] = "\n\n\n\n" + statusG;
        SetCellText(kOpponentNet, "0");
        SetCellText(kStarterNet, computed && IsNoShow(texts, statusG) ? "6" : "0");
        m_bNetPreset = true;
    }
}

void CBahnkartenLogic::UpdateFinalCardHeader(int row)
{
    if (!OpenLanguageFile())
        return;
    const std::string heatLine = m_IniFile.GetValue(kSection, "Header_Durchgang", "") + ":   " +
                                 std::to_string(m_nDurchgang);
    const std::string laneLine = "\n" + m_IniFile.GetValue(kSection, "Header_Bahn", "") + ":   " +
                                 std::to_string(m_nBahn);
    const plat::ReportList& list = m_view.m_list;
    m_nStartNrAnspieler = valueOf(list.GetItemText(row, 1));
    m_nStartNrGegner = valueOf(list.GetItemText(row + 1, 1));
    if (m_nStartNrAnspieler == 0 && m_nStartNrGegner == 0) {
        ShowNoGame();
        return;
    }
    ShowGame(heatLine, laneLine);
    m_banner.description[3] = "\n\n\n\n" + list.GetItemText(row, 2);
    m_banner.description[4] = "\n\n\n\n" + list.GetItemText(row + 1, 2);
}

void CBahnkartenLogic::ShowGame(const std::string& heatLine, const std::string& laneLine)
{
    const int w = TextWidth();
    m_banner.red = false;
    m_banner.height = 110;
    m_banner.titleSize = 16;
    m_banner.descriptionSize = 16;
    m_banner.textMargin = w;
    m_banner.alignment = 0;
    m_banner.title = heatLine;
    m_banner.descriptionIndent = -w - 15;
    m_banner.description[0] = laneLine;
    const std::string format = "  Start Nr.:    ";
    m_banner.description[1] =
        "\n\n\n" + m_IniFile.GetValue(kSection, "Header_Anspiel", "") + format + std::to_string(m_nStartNrAnspieler);
    m_banner.description[2] =
        "\n\n\n" + m_IniFile.GetValue(kSection, "Header_Gegner", "") + format + std::to_string(m_nStartNrGegner);
}

void CBahnkartenLogic::ShowNoGame()
{
    const int w = TextWidth();
    m_banner.red = true;
    m_banner.height = 110;
    m_banner.titleSize = 30;
    m_banner.descriptionSize = 16;
    m_banner.textMargin = w;
    m_banner.alignment = 0;
    m_banner.title = plat::toUpperCp1252(Text("Drucken_Mannschaft_Bahnkarten", "kein_spiel"));
    m_banner.descriptionIndent = -w - 15;
    for (auto& line : m_banner.description)
        line.clear();
}

// ---------------------------------------------------------------- heat files

std::string CBahnkartenLogic::HeatFilePath() const
{
    const auto rel = heatfile::HeatFileName(m_view.m_Veranstaltungsart, m_view.m_Datum, m_view.m_modeFinals,
                                            m_nDurchgang, m_view.m_currentRound);
    return rel ? heatfile::PathBesideEvent(m_view.m_eventFilePath, *rel) : std::string();
}

bool CBahnkartenLogic::LoadHeatFile(bool create)
{
    const std::string path = HeatFilePath();
    if (path.empty()) {
        m_IniFile.Save(false);
        m_IniFile.Clear();
        return false;
    }
    if (m_IniFile.LoadPath(path, true, create, true, false))
        return true;
    // A heat file that may only be read (another user's, a read-only medium)
    // still shows its cards; a write to it fails and is reported then.
    return !create && m_IniFile.LoadPathReadOnly(path, true);
}

int CBahnkartenLogic::HeatSections() const
{
    return m_IniFile.GetSectionCount();
}

void CBahnkartenLogic::SyncResults()
{
    m_results.m_nDurchgang = m_nDurchgang;
    m_results.m_nBahn = m_nBahn;
    m_results.m_bNurAnzeige = m_bReadOnly;
    m_results.m_nStartnummerAnspieler = m_nStartNrAnspieler;
    m_results.m_nStartnummerGegner = m_nStartNrGegner;
    m_results.m_card = m_cells;
    m_results.m_strStartDurchgang = m_strStartDurchgang;
    m_results.m_strStartRunde = m_strStartRunde;
    m_results.m_owner = m_owner;
    m_results.m_heatsNotCounted.clear();
    for (const HeatSnapshot& heat : m_heatsBefore)
        m_results.m_heatsNotCounted.push_back(heat.path);
}

bool CBahnkartenLogic::StoreCard(bool append, bool heatFileOpen)
{
    if (m_bReadOnly)
        return true;
    SyncResults();
    if (append) {
        if (!m_results.AppendCardSection(heatFileOpen))
            return false; // reported
    } else {
        m_results.RewriteCardSection();
    }
    plat::markStep("card enciphered");
    // Durable before the dialog moves on: a card it has moved past survives
    // a crash.
    const bool written = m_results.WriteCard();
    plat::markStep("card written");
    return written;
}

bool CBahnkartenLogic::LoadCard()
{
    const bool pairs = FinalsInPairs();
    SyncResults();
    m_results.m_netEntry = m_bNetPreset;
    const CLaneCardResults::CardShown shown = pairs ? m_results.LoadFinalCard() : m_results.LoadCard();
    if (shown.notStored)
        return false;
    if (shown.found) {
        // The stored texts are given to the cells one by one in record order,
        // as typed text is: each cell shows what its rule leaves of the stored
        // value. An empty stored end leaves its cell as clearing left it.
        ClearScoreCells();
        for (int i = 1; i < kCellCount; ++i) {
            const std::string& value = m_results.m_card[static_cast<size_t>(i)];
            if (i == heatfile::kOpponentNumber || (KindOf(i) == CellKind::ScoreEnd && value.empty())
                || (KindOf(i) == CellKind::PenaltyEnd && value.empty()))
                continue;
            SetCellText(i, value);
        }
    }
    UpdateHeader(pairs ? HeaderKind::Final : GeneralHeaderKind());
    // No card: the lane reached starts empty, keeping only the net values its
    // own header preset, not those of the lane shown before.
    if (!shown.found)
        ClearScoreCells();
    if (shown.disableNext)
        m_buttons.weiter = false;
    CardShown();
    return shown.found;
}

void CBahnkartenLogic::LoadScheduleXml()
{
    SyncResults();
    // A schedule that cannot be read leaves the pairing and the counts as they were.
    m_results.m_aPairing = m_Pairing;
    m_results.m_nAnzahlBahnen = static_cast<std::uint16_t>(m_nScheduleBahnen);
    m_results.m_nAnzahlDurchgaenge = m_nScheduleDurchgaenge;
    m_results.LoadScheduleXml();
    m_Pairing = m_results.m_aPairing;
    m_nScheduleBahnen = m_results.m_nAnzahlBahnen;
    m_nScheduleDurchgaenge = m_results.m_nAnzahlDurchgaenge;
}

bool CBahnkartenLogic::NetCheck(bool noGameException)
{
    if (noGameException) {
        const std::string noGame = Text("Drucken_Mannschaft_Bahnkarten", "kein_spiel");
        if (plat::toUpperCp1252(m_banner.title) == plat::toUpperCp1252(noGame))
            return true;
    }
    if (Cell(kStarterNet).empty()) {
        Show(Msg(39), lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
        m_focus = Focus::StarterPenaltyLabel;
        return false;
    }
    if (Cell(kOpponentNet).empty()) {
        Show(Msg(40), lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
        m_focus = Focus::OpponentPenaltyLabel;
        return false;
    }
    return true;
}

std::optional<int> CBahnkartenLogic::ValidHeat(const std::string& text) const
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return std::nullopt;
    const int heat = valueOf(text);
    if (heat < 1 || heat > HighestHeat())
        return std::nullopt;
    return heat;
}

bool CBahnkartenLogic::TakeHeatFromCombo()
{
    // A heat field that names no heat of the event leaves the card where it
    // is: nothing is stored under a heat that does not exist.
    const auto heat = ValidHeat(m_heatText);
    if (!heat) {
        Show(Msg(11), lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
        return false;
    }
    m_nDurchgang = *heat;
    return true;
}

// ---------------------------------------------------------------- lanes

void CBahnkartenLogic::ArriveAtLastLane()
{
    if (m_nBahn >= LaneCount()) {
        m_buttons.weiter = false;
        m_buttons.ergebnisse = true;
        if (!m_bReadOnly)
            m_buttons.ok = true;
    }
}

void CBahnkartenLogic::OnWeiter()
{
    // A heat whose removal could not be saved is only shown from now on.
    if (!FinishRemoval())
        return;
    const bool pairs = FinalsInPairs();
    if (!NetCheck(!pairs))
        return;
    plat::markStep("net check");
    m_focus = Focus::StarterNet;
    if (!TakeHeatFromCombo())
        return;
    const bool open = LoadHeatFile(true);
    plat::markStep("heat file loaded");

    std::string storedStarterNet;
    heatfile::LaneCardRecord stored;
    const heatfile::CardState state = HeatSections() >= m_nBahn
                                          ? heatfile::ReadCard(m_IniFile, m_view.m_cipher, m_nBahn, stored)
                                          : heatfile::CardState::Missing;
    plat::markStep("stored card read");
    if (state == heatfile::CardState::Read) {
        storedStarterNet = stored[heatfile::kStarterNet];
        if (Cell(kStarterNet) != stored[heatfile::kStarterNet] ||
            Cell(kOpponentNet) != stored[heatfile::kOpponentNet]) {
            if (!StoreCard(false))
                return;
        }
    } else if (state == heatfile::CardState::Damaged && !StoreCard(false)) {
        // The card on screen replaces the damaged one in its place.
        return;
    }

    if (!storedStarterNet.empty() || (m_bShowSavedCards && m_bReadOnly)) {
        ++m_nBahn;
        if (pairs)
            m_nFinalPair += 2;
        const bool found = LoadCard();
        m_buttons.zurueck = true;
        if (found)
            ArriveAtLastLane();
        return;
    }

    if (HeatSections() < m_nBahn && !StoreCard(true, open && !m_IniFile.IsChanged()))
        return;
    plat::markStep("card stored");
    ++m_nBahn;
    m_buttons.zurueck = true;
    ArriveAtLastLane();
    if (pairs) {
        m_nFinalPair += 2;
        UpdateFinalCardHeader(m_nFinalPair);
    } else {
        UpdateCardHeader(GeneralHeaderKind());
    }
    plat::markStep("header");
    ClearScoreCells();
    CardShown();
    plat::markStep("next lane ready");
}

void CBahnkartenLogic::OnZurueck()
{
    // A heat whose removal could not be saved is only shown from now on.
    if (!FinishRemoval())
        return;
    if (m_nBahn <= 1)
        return;
    const bool pairs = FinalsInPairs();
    m_focus = Focus::StarterNet;
    if (!TakeHeatFromCombo())
        return;
    LoadHeatFile(true);
    const bool anyNet = !Cell(kStarterNet).empty() || !Cell(kOpponentNet).empty();
    auto stepBack = [&] {
        --m_nBahn;
        if (pairs)
            m_nFinalPair = std::max(0, m_nFinalPair - 2);
        return LoadCard();
    };

    if (anyNet) {
        if (!StoreCard(HeatSections() < m_nBahn))
            return;
        stepBack();
    } else if (m_bReadOnly) {
        if (stepBack()) {
            if (m_nBahn == 1)
                m_buttons.zurueck = false;
            else
                m_buttons.weiter = true;
        }
        return;
    } else {
        if (HeatSections() < m_nBahn && !StoreCard(true))
            return;
        stepBack();
    }

    UpdateHeader(pairs ? HeaderKind::Final : GeneralHeaderKind());
    if (m_nBahn == 1)
        m_buttons.zurueck = false;
    m_buttons.weiter = true;
    CardShown();
}

void CBahnkartenLogic::OnErgebnisse()
{
    // A heat whose removal could not be saved is only shown from now on.
    if (!FinishRemoval())
        return;
    if (!NetCheck(true))
        return;
    m_view.m_currentHeat = m_nDurchgang;
    const bool loaded = LoadHeatFile(false);
    if (loaded && m_bReadOnly) {
        LoadCard();
    } else if (!Cell(kStarterNet).empty() || !Cell(kOpponentNet).empty()) {
        if (!StoreCard(HeatSections() < m_nBahn))
            return;
        // Stored: what is on the screen is in the heat file now.
        CardShown();
        LoadHeatFile(false);
    }
    if (!HasResultList())
        OpenResultList();
}

// ---------------------------------------------------------------- heat and round

void CBahnkartenLogic::OnEditchangeDurchgang(bool everyHeatHoldsCards)
{
    FinishRemoval();
    m_buttons.ergebnisse = false;
    m_buttons.ok = false;
    std::optional<int> heat;
    if (m_heatText.empty()) {
        // Either way OK goes on with the current heat; the box says why.
        const std::string why = everyHeatHoldsCards ? Msg(10) : Text(kSection, "Kein_Durchgang_eingetragen");
        const int answer = Show(why, lang::Caption::Information, plat::MB_OKCANCEL | plat::MB_ICONINFORMATION);
        if (answer == plat::IDCANCEL) {
            Leave(End::Cancelled);
            return;
        }
        heat = m_view.m_currentHeat;
    } else {
        heat = ValidHeat(m_heatText);
    }
    m_bReadOnly = true;
    if (!heat || *heat < 1 || *heat > HighestHeat()) {
        // The last valid heat stays; nothing is stored while the field names none.
        Show(Msg(11), lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
        return;
    }
    m_nDurchgang = *heat;
    ChooseCommon(FinalsInPairs());
}

void CBahnkartenLogic::OnSelchangeDurchgang(int index)
{
    FinishRemoval();
    m_buttons.ergebnisse = false;
    m_buttons.ok = false;
    m_nDurchgang = index + 1;
    m_heatText = std::to_string(m_nDurchgang); // what the field shows after the choice
    ChooseCommon(FinalsInPairs());
}

void CBahnkartenLogic::OnEditchangeRunde()
{
    FinishRemoval();
    m_buttons.ergebnisse = false;
    m_buttons.ok = false;
    if (FinalsInPairs()) {
        m_strRunde = "1";
        m_view.m_currentRound = 1;
        return;
    }
    m_view.m_currentRound = valueOf(m_strRunde);
    ChooseCommon(false);
}

void CBahnkartenLogic::OnSelchangeRunde(int index)
{
    FinishRemoval();
    m_buttons.ergebnisse = false;
    m_buttons.ok = false;
    if (m_view.m_modeFinals)
        return;
    m_strRunde = std::to_string(index + 1);
    m_view.m_currentRound = index + 1;
    ChooseCommon(false);
}

void CBahnkartenLogic::ChooseCommon(bool pairs)
{
    const bool held = LoadHeatFile(false) && HoldsCards();
    if (held) {
        const int answer =
            Show(Msg(7) + "\n" + Msg(8), lang::Caption::Frage, plat::MB_OKCANCEL | plat::MB_ICONQUESTION);
        // Entered again, the heat leaves the standings and the event is
        // saved before its file is emptied: a file or folder that may not
        // be written (read only, a write-protected card) would leave the
        // event without games its file still holds. It is only looked at.
        const plat::WriteFailure refused = answer == plat::IDOK ? HeatFileRefused(HeatFilePath()) : plat::WriteFailure{};
        if (refused.failed())
            Show(Text(kSection, "Leeren_nicht_moeglich") + "\n"
                     + heatfile::WriteFailureLine(m_view.m_languageName, refused),
                 lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
        // Nor is a heat whose games the rows would be counted without from
        // a record that cannot be read (told), nor one whose removal would
        // finish a status change that waits: that walk counts every stored
        // heat, this one too. The change is finished first, or the heat is
        // only looked at.
        if (answer != plat::IDOK || refused.failed()
            || (!FinalsInPairs() && statuswalk::RecordsRefused(m_view, m_owner)) || !FinishWaitingChange()
            || !KeepForReentry()) {
            m_bReadOnly = true;
            m_buttons.ergebnisse = true;
            ViewStoredHeat(pairs);
            return;
        }
    }
    m_bReadOnly = false;
    EnterHeat(pairs, held);
}

plat::WriteFailure CBahnkartenLogic::HeatFileRefused(const std::string& path)
{
    // The new file is written beside it and renamed over it.
    return plat::writeRefusedByRights(path, plat::RightsAsked::FileAndFolder);
}

void CBahnkartenLogic::ViewStoredHeat(bool /*pairs*/)
{
    m_bShowSavedCards = true;
    LoadCard();
}

void CBahnkartenLogic::EnterHeat(bool pairs, bool heldCards)
{
    // Cards typed in this run were never added to the standings, so there is
    // nothing to take out for them.
    const bool enteredHere = EnteredHeat(HeatFilePath()) != nullptr;
    if (!enteredHere)
        RememberHeat(heldCards);
    if (heldCards && !enteredHere)
        m_rowsAtQuestion.emplace(m_view.m_list);
    if (heldCards && !enteredHere && !pairs && m_removalInSteps) {
        // The other heats' games are what takes long: read as the program waits.
        m_removalPending = true;
        m_removalReading.Start(m_view.m_eventFilePath, m_view.m_Veranstaltungsart, m_view.m_Datum,
                               m_view.m_finals3 || m_view.m_finals4, nullptr, false);
    } else if (heldCards && !enteredHere) {
        SyncResults();
        const bool saved = pairs ? m_results.RemoveFinalHeatFromStandings() : m_results.RemoveHeatFromStandings();
        if (!RemovalSaved(pairs, saved))
            return;
    }

    if (!m_removalPending && LoadHeatFile(false) && HoldsCards())
        EmptyHeldHeatFile();

    m_bNetPreset = false;
    ClearScoreCells();
    m_bShowSavedCards = false;
    m_nBahn = 1;
    if (LaneCount() == 1) {
        m_buttons.ergebnisse = true;
        if (!m_bReadOnly)
            m_buttons.ok = true;
    } else {
        m_buttons.weiter = true;
        m_buttons.zurueck = false;
    }
    if (pairs) {
        m_nFinalPair = 0;
        UpdateFinalCardHeader(0);
    } else {
        UpdateCardHeader(GeneralHeaderKind());
    }
    CardShown();
}

bool CBahnkartenLogic::StepRemoval()
{
    if (!m_removalPending)
        return false;
    if (m_removalReading.Step(m_view.m_cipher))
        return true;
    FinishRemoval();
    return false;
}

bool CBahnkartenLogic::FinishRemoval()
{
    if (!m_removalPending)
        return true;
    m_removalPending = false;
    m_removalReading.Stop();
    // As the choice would have done it: the event saved without the heat
    // before its file is emptied.
    LoadHeatFile(false);
    SyncResults();
    if (!RemovalSaved(false, m_results.RemoveHeatFromStandings()))
        return false;
    if (LoadHeatFile(false) && HoldsCards())
        EmptyHeldHeatFile();
    return true;
}

bool CBahnkartenLogic::KeepForReentry()
{
    // An event without a file has nothing on disk its heats must agree with.
    if (m_view.m_eventFilePath.empty())
        return true;
    const std::string heatPath = HeatFilePath();
    const bool finalsGroups = m_view.m_finals3 || m_view.m_finals4;
    // Everything the run may write for this heat until it ends: the heat
    // file, its entry notes, the records OK writes and the round position.
    std::vector<std::string> paths{heatPath};
    if (!FinalsInPairs()) {
        for (std::string& note : entrynote::NotePaths(plat::folderOf(heatPath), {m_nDurchgang, m_view.m_currentRound}))
            paths.push_back(std::move(note));
        paths.push_back(deletedteams::RecordPlace(m_view, finalsGroups).Path());
        paths.push_back(deductions::RecordPlace(m_view, finalsGroups).Path());
    }
    paths.push_back(m_results.RoundPositionPath());
    // What the question's save settles beside the event goes back with it.
    for (std::string& path : statuswalk::FilesTheSaveSettles(m_view))
        paths.push_back(std::move(path));

    const std::string heatLine = HeatLine(m_nDurchgang, m_view.m_currentRound);
    // What an earlier heat of this run could not put back goes back first:
    // the save at this question would put it back, this heat's files with
    // it, and leave this heat's new entry without its note.
    if (const std::vector<plat::WriteFailure> left = m_change.PutBackWhatWasLeft(m_view); !left.empty()) {
        Show(Text(kSection, "Neueingabe_nicht_vermerkt") + "\n"
                 + heatfile::WriteFailureLine(m_view.m_languageName, left.front()),
             lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
        return false;
    }
    const bool begun = m_change.Active();
    const plat::WriteResult kept = begun ? m_change.Keep(paths, heatLine)
                                         : m_change.Begin(m_view.m_eventFilePath, "Neueingabe", {heatLine}, paths);
    if (kept)
        return true;
    Show(Text(kSection, "Neueingabe_nicht_vermerkt") + "\n"
             + heatfile::WriteFailureLine(m_view.m_languageName, kept.failure),
         lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
    return false;
}

bool CBahnkartenLogic::RemovalSaved(bool pairs, bool saved)
{
    std::optional<plat::ReportListSnapshot> rows = std::move(m_rowsAtQuestion);
    m_rowsAtQuestion.reset();
    if (!m_change.Active() || saved)
        return true;
    // The cards stay where the rows count them: nothing of the heat changes.
    if (rows)
        rows->Restore(m_view.m_list);
    const std::string path = HeatFilePath();
    if (const HeatSnapshot* heat = EnteredHeat(path)) {
        SetNote(*heat, heat->noteBefore);
        std::erase_if(m_heatsBefore, [&](const HeatSnapshot& h) { return h.path == path; });
    }
    if (std::none_of(m_heatsBefore.begin(), m_heatsBefore.end(), [](const HeatSnapshot& h) { return h.reentered; })) {
        m_rowsBefore.reset();
        m_change.PutBackOrLeave(m_view);
    }
    Show(Text(kSection, "Neueingabe_nicht_gespeichert"), lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONSTOP);
    m_bReadOnly = true;
    m_buttons.ergebnisse = true;
    m_buttons.ok = false;
    ViewStoredHeat(pairs);
    return false;
}

void CBahnkartenLogic::EndChange(End end)
{
    if (!m_change.Active())
        return;
    // A heat not written back is put back by the next save or Open.
    if (std::exchange(m_restoreFailed, false)) {
        m_change.LeaveForPutBack(m_view);
        return;
    }
    // Cancelled and not saved: the event file still lacks the heats given
    // back, so every file goes back to what it held before the run.
    if (end != End::Accepted && eventfile::IsEventModified(m_view)) {
        for (const plat::WriteFailure& failure : m_change.PutBackOrLeave(m_view))
            heatfile::ReportNotWritten(m_view.m_languageName, kSection, "Wiederherstellen_fehlgeschlagen", failure,
                                       m_owner);
        return;
    }
    m_change.FinishAndTell(m_view, m_owner);
}

void CBahnkartenLogic::EmptyHeldHeatFile()
{
    std::string section;
    std::vector<std::string> keys;
    if (ini::SectionKeys(m_IniFile, 1, section, keys) && !keys.empty()) {
        const size_t first = keys.size() >= static_cast<size_t>(heatfile::kRecordSize)
                                 ? keys.size() - heatfile::kRecordSize
                                 : 0;
        m_IniFile.DeleteKey(section, keys[first]);
    }
    m_IniFile.EmptyAll();
    m_IniFile.Save(false);
    // The cards stay in the file: the user must know, for they would count
    // again when the heat is added to the standings.
    if (m_IniFile.LastSaveFailed())
        Show(Text(kSection, "Leeren_fehlgeschlagen") + "\n" + m_IniFile.FilePath() + "\n"
                 + heatfile::WriteFailureLine(m_view.m_languageName, m_IniFile.LastSaveFailure()),
             lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONERROR);
}

// ---------------------------------------------------------------- nothing typed is lost

const CBahnkartenLogic::HeatSnapshot* CBahnkartenLogic::EnteredHeat(const std::string& path) const
{
    for (const HeatSnapshot& heat : m_heatsBefore)
        if (heat.path == path)
            return &heat;
    return nullptr;
}

void CBahnkartenLogic::RememberHeat(bool reentered)
{
    const std::string path = HeatFilePath();
    if (path.empty() || EnteredHeat(path))
        return;
    const auto bytes = plat::readFile(path, plat::FileKind::HeatFile);
    // A heat file there that cannot be read (too large, say) is neither
    // read nor written by the dialog: nothing to give back, and it must not
    // be given back as missing.
    if (!bytes && plat::entryKind(path) != plat::EntryKind::Missing)
        return;
    const std::string folder = plat::folderOf(path);
    const entrynote::Heat heat{m_nDurchgang, m_view.m_currentRound};
    m_heatsBefore.push_back({path, heat.heat, heat.round, bytes.has_value(), bytes.value_or(""), reentered,
                             entrynote::StateOf(folder, heat), entrynote::EventOf(folder, heat)});
    // Its cards are not in the standings until the run ends: a program
    // stopped before finds them counted at the next Open.
    SetNote(m_heatsBefore.back(), entrynote::State::Entering, true);
    if (reentered && !m_rowsBefore)
        m_rowsBefore.emplace(m_view.m_list);
}

void CBahnkartenLogic::RestoreFile(const HeatSnapshot& heat)
{
    // The key file lets go of the heat file first: it would write it back.
    m_IniFile.Save(false);
    m_IniFile.Clear();
    plat::WriteResult written{true, {}};
    // A heat file that holds what it held (its writes failed meanwhile, on a
    // read-only file system, say) needs nothing put back, and no failure to
    // put it back is told of it.
    const std::optional<std::string> now = plat::readFile(heat.path, plat::FileKind::HeatFile);
    const bool asBefore = heat.existed ? now && *now == heat.bytes
                                       : plat::entryKind(heat.path) == plat::EntryKind::Missing;
    if (!asBefore && heat.existed) {
        written = plat::writeFileAtomic(heat.path, heat.bytes);
    } else if (!asBefore) {
        written = plat::removeFile(heat.path);
    }
    if (!written.ok) {
        m_restoreFailed = true;
        Show(Text(kSection, "Wiederherstellen_fehlgeschlagen") + "\n" + heat.path + "\n"
                 + heatfile::WriteFailureLine(m_view.m_languageName, written.failure),
             lang::Caption::Fehler, plat::MB_OK | plat::MB_ICONERROR);
    } else
        SetNote(heat, heat.noteBefore);
}

void CBahnkartenLogic::SetNote(const HeatSnapshot& heat, entrynote::State state, bool starting)
{
    if (FinalsInPairs())
        return;
    // Entered anew, its cards do not count until the run ends.
    if (state == entrynote::State::Entering)
        entrynote::StopWaiting(m_view, plat::folderOf(heat.path), {heat.heat, heat.round});
    // Entered, the note names this event; put back, it names whom it named.
    const std::string eventFile = starting ? plat::fileNameOf(m_view.m_eventFilePath) : heat.noteEventBefore;
    const plat::WriteResult set =
        entrynote::SetState(plat::folderOf(heat.path), {heat.heat, heat.round}, state, starting, eventFile);
    if (set)
        return;
    // Told for the moment it fails in: as the entry starts, the cards are
    // stored all the same where the heat's file may be written; as it ends,
    // they count already.
    const char* key = !starting                         ? "Notiz_nicht_geaendert"
                      : HeatFileRefused(heat.path).failed() ? "Notiz_nicht_schreibbar"
                                                        : "Notiz_nicht_geschrieben";
    heatfile::ReportNotWritten(m_view.m_languageName, kSection, key, set.failure, m_owner);
}

std::string CBahnkartenLogic::HeatLine(int heat, int round) const
{
    return Text(kSection, "StaticDurchgang") + " " + std::to_string(heat) + ", " + Text(kSection, "StaticRunde") + " "
           + std::to_string(round);
}

void CBahnkartenLogic::ReportRestored(const std::vector<HeatSnapshot>& heats)
{
    if (heats.empty())
        return;
    std::string text = Text(kSection, "Durchgang_wiederhergestellt");
    for (const HeatSnapshot& heat : heats)
        text += "\n" + HeatLine(heat.heat, heat.round);
    Show(text, lang::Caption::Information, plat::MB_OK | plat::MB_ICONINFORMATION);
}

void CBahnkartenLogic::RestoreReenteredHeats()
{
    std::vector<HeatSnapshot> restored;
    for (const HeatSnapshot& heat : m_heatsBefore)
        if (heat.reentered)
            restored.push_back(heat);
    if (restored.empty() && !m_rowsBefore)
        return;
    for (const HeatSnapshot& heat : restored)
        RestoreFile(heat);
    std::erase_if(m_heatsBefore, [](const HeatSnapshot& h) { return h.reentered; });
    if (m_rowsBefore) {
        m_rowsBefore->Restore(m_view.m_list);
        m_rowsBefore.reset();
        if (m_view.m_modeFinals)
            eventfile::SaveFinalsEventForLaneCard(m_view);
        else
            eventfile::SaveTeamEventForLaneCard(m_view);
    }
    ReportRestored(restored);
}

void CBahnkartenLogic::GiveBackReenteredHeats(const std::string& storedPath)
{
    std::vector<HeatSnapshot> restored, typed;
    std::optional<HeatSnapshot> stored;
    for (const HeatSnapshot& heat : m_heatsBefore) {
        // Stored whole by OK.
        if (heat.path == storedPath) {
            stored = heat;
            continue;
        }
        (heat.reentered ? restored : typed).push_back(heat);
    }
    const bool storedAgain = stored && stored->reentered;
    m_heatsBefore.clear();
    m_rowsBefore.reset();
    m_results.m_heatsNotCounted.clear();

    // The games of the heats given back count again, with those stored by
    // OK; so do the cards stored in this run on another heat: stored games
    // count, whichever heat OK ended on.
    std::set<int> teams;
    bool any = false;
    std::vector<const HeatSnapshot*> typedWithGames;
    for (const HeatSnapshot& heat : restored)
        RestoreFile(heat);
    for (const std::vector<HeatSnapshot>* heats : {&restored, &typed}) {
        for (const HeatSnapshot& heat : *heats) {
            CIniTextFile file(4);
            const std::vector<heatfile::GameValues> games = file.LoadPathReadOnly(heat.path, true)
                                                                ? heatfile::ReadGames(file, m_view.m_cipher)
                                                                : std::vector<heatfile::GameValues>{};
            // A heat the run only passed through has its note from before
            // again; one it stored lanes on holds them in part.
            if (heats == &typed && games.empty())
                SetNote(heat, heat.noteBefore);
            else if (heats == &typed)
                typedWithGames.push_back(&heat);
            if (games.empty())
                continue;
            any = true;
            if (FinalsInPairs())
                m_results.AddFinalHeatBack(games, heat.heat);
            else
                teams.merge(standings::TeamsOf(games));
        }
    }
    // A game stored anew as lost takes off nothing that was taken off for a
    // team that did not appear: the rows of the heat stored again are built
    // once more from every stored game where anything was.
    const bool finalsGroups = m_view.m_finals3 || m_view.m_finals4;
    if (storedAgain && !FinalsInPairs() && !deductions::Record::Load(m_view, finalsGroups).Teams().empty()) {
        CIniTextFile file(4);
        if (file.LoadPathReadOnly(storedPath, true)) {
            teams.merge(standings::TeamsOf(heatfile::ReadGames(file, m_view.m_cipher)));
            any = true;
        }
    }
    if (!restored.empty() || any) {
        if (FinalsInPairs()) {
            eventfile::SaveFinalsEventForLaneCard(m_view);
        } else {
            m_results.RebuildStandings(teams, std::string());
            ranking::RankList(m_view);
            if (m_view.m_modeFinals)
                eventfile::SaveFinalsEventForLaneCard(m_view);
            else
                eventfile::SaveTeamEventForLaneCard(m_view);
        }
    }
    // The cards stored count in the event file once it is saved: until then
    // their notes wait for the first save that holds the rows, and a
    // program ended without one counts them at the next Open, as after a
    // stop in the middle of a heat.
    if (FinalsInPairs() || !eventfile::IsEventModified(m_view)) {
        if (stored)
            SetNote(*stored, entrynote::State::None);
        for (const HeatSnapshot* heat : typedWithGames)
            SetNote(*heat, entrynote::State::InPart);
    } else {
        if (stored)
            entrynote::WaitForSave(m_view, plat::folderOf(stored->path), {stored->heat, stored->round}, false);
        for (const HeatSnapshot* heat : typedWithGames)
            entrynote::WaitForSave(m_view, plat::folderOf(heat->path), {heat->heat, heat->round}, true);
    }
    ReportRestored(restored);
}

bool CBahnkartenLogic::HasCardsToLose() const
{
    // Typed on the lane shown.
    if (!m_bReadOnly && m_cells != m_cellsShown)
        return true;
    // Confirmed in this run with weiter, zurück or Ergebnisse, on the heat
    // shown or on another heat this run entered anew.
    for (const HeatSnapshot& entered : m_heatsBefore) {
        CIniTextFile file(4);
        if (!entered.reentered && file.LoadPathReadOnly(entered.path, true) && file.GetSectionCount() > 0)
            return true;
    }
    return false;
}

void CBahnkartenLogic::Leave(End end)
{
    ReleaseResultList();
    // Ended without OK: every heat entered again comes back as it was, and
    // the cards stored on a heat entered anew and not discarded count.
    if (end != End::Accepted && !m_heatsBefore.empty()) {
        RestoreReenteredHeats();
        GiveBackReenteredHeats(std::string());
    }
    // A status change finished in this run counted the lanes stored then,
    // which may be gone again: every row is built from the heat files as
    // they are left.
    if (end != End::Accepted && m_rowsCountEntered) {
        m_rowsCountEntered = false;
        statuswalk::RebuildAll(m_view);
        ranking::RankList(m_view);
        if (m_view.m_modeFinals)
            eventfile::SaveFinalsEventForLaneCard(m_view);
        else
            eventfile::SaveTeamEventForLaneCard(m_view);
    }
    m_end = end;
    EndChange(end);
}

// ---------------------------------------------------------------- OK and Cancel

bool CBahnkartenLogic::OkRefused()
{
    SyncResults();
    if (CLaneCardResults::Outcome outcome; !m_results.CheckCard(m_banner.title, outcome)) {
        StayOn(outcome);
        return true;
    }
    // The card goes into the heat file shown: one its rights keep from
    // being written would leave the rows counted without it.
    const std::string heatPath = HeatFilePath();
    if (const plat::WriteFailure refused = HeatFileRefused(heatPath); !heatPath.empty() && refused.failed()) {
        heatfile::ReportError(m_view.m_languageName, "Karte_nicht_gespeichert",
                              {heatPath + "\n" + heatfile::WriteFailureLine(m_view.m_languageName, refused)},
                              m_owner);
        return true;
    }
    // Finals in pairs build no standings from the heat files.
    if (FinalsInPairs())
        return false;
    const bool finalsGroups = m_view.m_finals3 || m_view.m_finals4;
    std::vector<statuswalk::RecordUse> uses;
    // Rows built again from the stored games keep the record of games taken
    // off to the wins counted, and write it.
    const bool rebuilds = m_rowsCountEntered || m_view.m_waiting.statusChangeFilesLeft.has_value()
                          || std::any_of(m_heatsBefore.begin(), m_heatsBefore.end(),
                                         [](const HeatSnapshot& heat) { return heat.reentered; });
    if (rebuilds && !deductions::Record::Load(m_view, finalsGroups).Teams().empty())
        uses.push_back({deductions::RecordPlace(m_view, finalsGroups), kSection, "Neu_eingegeben_Abzug_nicht_vermerkt"});
    // A heat keyed anew holds no game of a team deleted before.
    if (const HeatSnapshot* entered = EnteredHeat(heatPath); entered && entered->reentered
        && deletedteams::Record::Load(m_view, finalsGroups).ForgetHeat(m_view.m_currentRound, m_nDurchgang))
        uses.push_back({deletedteams::RecordPlace(m_view, finalsGroups), kSection, "Neu_eingegeben_nicht_vermerkt"});
    return statuswalk::RecordsRefused(m_view, m_owner, uses);
}

void CBahnkartenLogic::StayOn(const CLaneCardResults::Outcome& outcome)
{
    if (outcome.focus == CLaneCardResults::Focus::StarterNet)
        m_focus = Focus::StarterPenaltyLabel;
    else if (outcome.focus == CLaneCardResults::Focus::OpponentNet)
        m_focus = Focus::OpponentPenaltyLabel;
}

bool CBahnkartenLogic::FinishWaitingChange()
{
    if (m_view.m_waiting.statusChangeFilesLeft)
        m_rowsCountEntered = true;
    return m_view.FinishStatusChangeFirst();
}

bool CBahnkartenLogic::RecordKeyedAnew(heatfile::WritesTogether& writes, bool changeFinished)
{
    // A heat keyed anew holds new games: a team deleted before played none
    // of them. (Should the record keep them, they only count as it says
    // where a team entered since under a deleted team's number played on
    // the same lane.) Written before the rows count the heat: they never
    // count what the record does not hold.
    const HeatSnapshot* entered = EnteredHeat(HeatFilePath());
    if (!entered || !entered->reentered)
        return true;
    const bool finalsGroups = m_view.m_finals3 || m_view.m_finals4;
    deletedteams::Record deleted = deletedteams::Record::Load(m_view, finalsGroups);
    if (!deleted.ForgetHeat(m_view.m_currentRound, m_nDurchgang))
        return true;
    if (const plat::WriteResult written =
            writes.Write(deletedteams::RecordPlace(m_view, finalsGroups).Path(),
                         [&] { return deleted.Save(m_view, finalsGroups); });
        !written) {
        heatfile::ReportNotWritten(m_view.m_languageName, kSection,
                                   changeFinished ? "Neu_eingegeben_nicht_vermerkt_Abschluss"
                                                  : "Neu_eingegeben_nicht_vermerkt",
                                   written.failure, m_owner);
        return false;
    }
    return true;
}

void CBahnkartenLogic::OnButtonOk()
{
    if (m_end != End::None)
        return;
    const SaveTroubleOnce once(m_view);
    // Whatever can refuse OK does so before anything changes: a status
    // change finished, a heat taken out or counted is not taken back by a
    // refusal after it.
    if (!m_bReadOnly && OkRefused())
        return;
    // The card counts on the event as it stands: a status change left
    // unfinished is finished first, and while it cannot be the card stays
    // in the dialog.
    const bool changeWaited = m_view.m_waiting.statusChangeFilesLeft.has_value();
    if (!FinishWaitingChange() || !FinishRemoval())
        return;
    ReleaseResultList();
    plat::markStep("removal finished");
    const int teams = m_view.m_list.GetItemCount();
    auto copyPairing = [&] {
        std::copy_n(m_Pairing.begin(), std::clamp(teams, 0, kPairingTableSize), m_view.m_pairing.begin());
    };
    if (!m_bReadOnly) {
        SyncResults();
        CLaneCardResults::Outcome outcome;
        heatfile::WritesTogether recordWrites;
        if (!FinalsInPairs()) {
            if (!RecordKeyedAnew(recordWrites, changeWaited))
                return;
            outcome = m_results.AddHeatToStandings(m_banner.title, m_rowsCountEntered);
            copyPairing();
        } else {
            outcome = m_results.AddFinalHeatToStandings(m_banner.title);
        }
        if (!outcome.close) {
            // The card stays in the dialog, and so does the heat: the record
            // holds its deleted teams' games again, as it stood.
            for (const plat::WriteFailure& failure : recordWrites.PutBack())
                heatfile::ReportNotWritten(m_view.m_languageName, "Auswertung", "Vermerk_nicht_geschrieben", failure,
                                           m_owner);
            StayOn(outcome);
            return;
        }
        if (!outcome.headerText.empty()) {
            mainframe::SetHeaderBarCentred();
            mainframe::SetHeaderBarText(outcome.headerText);
        }
        plat::markStep("heat in the standings");
    }
    // The position names a heat the event has, also when the field was left empty.
    const std::string heatText = ValidHeat(m_heatText) ? m_heatText : std::to_string(m_nDurchgang);
    SyncResults();
    m_results.WriteRoundPosition(heatText, m_strRunde);
    plat::markStep("round position written");
    copyPairing();
    // The heat shown is in the standings now; any other heat entered again
    // and left comes back as it was.
    GiveBackReenteredHeats(m_bReadOnly ? std::string() : HeatFilePath());
    Leave(End::Accepted);
    plat::markStep("OK done");
}

void CBahnkartenLogic::OnButtonCancel()
{
    // A dialog that has ended discards nothing any more.
    if (m_end != End::None)
        return;
    FinishRemoval();
    if (HasCardsToLose()
        && Show(Text(kSection, "Verwerfen_Frage"), lang::Caption::Frage,
                plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2)
               != plat::IDYES)
        return; // kept: back to the card as it is
    ReleaseResultList();
    // Every heat this run entered anew goes back to what it held before it,
    // the heat shown among them. (A heat entered again comes back with the
    // standings as the dialog ends.)
    if (!m_bReadOnly && !EnteredHeat(HeatFilePath()) && LoadHeatFile(false) && HoldsCards())
        EmptyHeldHeatFile();
    for (const HeatSnapshot& entered : m_heatsBefore)
        if (!entered.reentered)
            RestoreFile(entered);
    std::erase_if(m_heatsBefore, [](const HeatSnapshot& h) { return !h.reentered; });
    Leave(End::Cancelled);
}
