// Commands of the event as a whole: the group switch, the dialogs of the
// settings menu and the finals set-up, the recent files, the tournament
// reset and the start of the layout program.
#include "clubdata/pwddialogs.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "eventfile/eventfiles.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "results/cardnote.h"
#include "results/deductions.h"
#include "results/deletedteams.h"
#include "results/entrynote.h"
#include "results/heatfiles.h"
#include "results/ranking.h"
#include "results/statusnote.h"
#include "results/tournamentabort.h"
#include "settings/levsponsorenneudlg.h"
#include "view/gleitorview.h"
#include "view/mainframeaccess.h"

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kEventFileFilter = "DAT Files (*.dat)|*.dat||";
// The longest path the reset builds, as the folder walk of the heat folder allows.
constexpr size_t kMaxResetPath = 260;

} // namespace

// ----------------------------------------------------------- group switch

void CGleitorView::OnSwitchGroups()
{
    m_groupSwitchLoad = true;

    auto learn = [this](std::string& groupPath) {
        plat::FileDialogRequest request;
        request.save = false;
        request.filter = kEventFileFilter;
        const auto chosen = plat::fileDialog(request, this);
        if (!chosen || chosen->empty()) {
            m_groupSwitchLoad = false;
            return;
        }
        const std::string former = m_eventFilePath;
        m_eventFilePath = *chosen;
        // A file that does not open is not learnt: the next switch asks again.
        if (eventfile::OpenEventFile(*this, *chosen))
            groupPath = *chosen;
        else
            m_eventFilePath = former;
    };
    auto open = [this](const std::string& path) {
        if (eventfile::OpenEventFile(*this, path))
            m_eventFilePath = path;
    };

    if (m_groupAFilePath.empty())
        learn(m_groupAFilePath);
    else if (m_groupBFilePath.empty())
        learn(m_groupBFilePath);
    else if (m_eventFilePath == m_groupBFilePath)
        open(m_groupAFilePath);
    else if (m_eventFilePath == m_groupAFilePath)
        open(m_groupBFilePath);
}

// ------------------------------------------------------ dialogs of the menus

void CGleitorView::OnPromotionRelegation()
{
    if (!FinishStatusChangeFirst())
        return;
    RunModalDialog(ViewDialog::PromotionRelegation);
}

void CGleitorView::OnAssociationSponsors()
{
    RunModalDialog(ViewDialog::AssociationSponsors, [this] {
        CLEVSponsorenNeuDlg dialog(*this, nullptr);
        return dialog.DoModal();
    });
}

void CGleitorView::OnPdfReaderPath()
{
    RunModalDialog(ViewDialog::PdfReaderPath);
}

void CGleitorView::OnFinals()
{
    struct Flags {
        bool teamLayout, finals, team, groupA, groupB, target1, target2, finalsWithGroups, finals3, finals4;
    };
    const Flags before{m_modeTeamLayout, m_modeFinals, m_modeTeam,          m_groupA,   m_groupB,
                       m_modeTarget1,    m_modeTarget2, m_finalsWithGroups, m_finals3, m_finals4};

    // The set-up dialog builds the finals on these flags.
    m_modeTeamLayout = true;
    m_modeFinals = true;
    m_modeTeam = false;
    m_groupA = false;
    m_groupB = false;
    m_modeTarget1 = false;
    m_modeTarget2 = false;
    m_finalsWithGroups = false;
    if (RunModalDialog(ViewDialog::Finals) == plat::IDOK)
        return;

    // Cancelled: the event shown keeps its mode, or a later save would write
    // the group's rows into its file as finals.
    m_modeTeamLayout = before.teamLayout;
    m_modeFinals = before.finals;
    m_modeTeam = before.team;
    m_groupA = before.groupA;
    m_groupB = before.groupB;
    m_modeTarget1 = before.target1;
    m_modeTarget2 = before.target2;
    m_finalsWithGroups = before.finalsWithGroups;
    m_finals3 = before.finals3;
    m_finals4 = before.finals4;
}

// -------------------------------------------------------------- recent files

void CGleitorView::OnOpenRecentFile(int index)
{
    IMainFrameAccess* frame = MainFrameAccess();
    const std::string path = frame ? frame->GetRecentFilePath(index) : std::string();
    // An empty entry names no file.
    if (path.empty())
        return;

    const std::string formerPath = m_eventFilePath;
    const bool formerOpenByPath = m_openByPath;
    m_eventFilePath = path;
    m_groupAFilePath.clear();
    m_groupBFilePath.clear();
    m_openByPath = true;
    m_openingRecentFile = true;
    const bool opened = eventfile::OpenEventFile(*this, m_eventFilePath);
    m_openingRecentFile = false;
    if (!opened) {
        // The event shown stays, with its own file.
        m_eventFilePath = formerPath;
        m_openByPath = formerOpenByPath;
        return;
    }
    ReadRoundState(m_eventFilePath);
}

// ---------------------------------------------------------- tournament reset

namespace {

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The files of a heat folder that the reset throws away: the heat files
// "Durchgang_<kind>_<heat>_<round>.dat" with their numbered copies, the
// round position file, the abort marker with the record of the games it
// took back, the record of the games taken off for absent teams, the record
// of deleted teams, the note of a status change, the notes of cards a
// stopped program left and those of heats entered. Anything else stays.
bool ownedByReset(const std::string& name, const std::string& kind)
{
    if (name == "Durchgang_Runde.dat" || name == "Turnierabbruch.ini" || name == deductions::kFileName
        || name == tournament::kTakenBackFileName || name == deletedteams::kFileName
        || name == statusnote::kFileName || cardnote::IsNoteName(name) || entrynote::IsNoteName(name))
        return true;
    const std::string prefix = "Durchgang_" + kind + "_";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    const auto dat = rest.find(".dat");
    if (dat == std::string_view::npos)
        return false;
    const std::string_view numbers = rest.substr(0, dat);
    const std::string_view after = rest.substr(dat + 4);
    const auto underscore = numbers.find('_');
    if (underscore == std::string_view::npos || !allDigits(numbers.substr(0, underscore))
        || !allDigits(numbers.substr(underscore + 1)))
        return false;
    return after.empty() || (after[0] == '.' && allDigits(after.substr(1)));
}

struct ResetTexts {
    CIniTextFile file{4};
    std::string message(int number) const { return lang::messageText(file, number); }
    std::string caption(lang::Caption kind) const { return lang::captionText(file, kind); }
};

void reportPathTooLong(const ResetTexts& texts, const std::string& path, QWidget* owner)
{
    char middle[1024];
    std::snprintf(middle, sizeof middle, "\n %s \n \n (%d ", path.c_str(), static_cast<int>(path.size()));
    plat::messageBox(texts.message(109) + "\n" + middle + texts.message(110) + "\n" + "\n" + texts.message(22),
                     texts.caption(lang::Caption::Warnung), plat::MB_OK | plat::MB_ICONEXCLAMATION, owner);
}

} // namespace

void CGleitorView::OnResetTournament()
{
    ResetTexts texts;
    lang::loadLanguageFile(texts.file, m_languageName);
    std::string question = texts.message(113);
    std::string caption = texts.caption(lang::Caption::Information);
    // Throwing every game away is never asked with an empty box.
    if (question.empty()) {
        question = "Soll das Turnier zur\xFC" "ckgesetzt werden? Alle eingegebenen Spiele werden gel\xF6scht.\n"
                   "Reset the tournament? Every game entered is deleted.";
        if (caption.empty())
            caption = "Velmora";
    }
    if (plat::messageBox(question, caption, plat::MB_YESNO | plat::MB_ICONINFORMATION, this) != plat::IDYES)
        return;

    plat::ReportList& list = *m_pList;
    auto setCells = [&list](std::initializer_list<std::pair<int, const char*>> cells) {
        for (int r = 0; r < list.GetItemCount(); ++r)
            for (const auto& [column, value] : cells)
                list.SetItemText(r, column, value);
    };
    auto rankByStartNumber = [this, &list] {
        SortColumnAscending(1);
        ranking::Renumber(list);
    };

    if (m_modeTeam || m_modeFinals) {
        const auto folderName = heatfile::HeatFolderName(m_Veranstaltungsart, m_Datum, m_modeFinals);
        if (!folderName) {
            heatfile::ReportUnsafeEventName(m_Veranstaltungsart, m_Datum, m_languageName);
            return;
        }
        const std::string folder = heatfile::PathBesideEvent(m_eventFilePath, *folderName);
        // A link in place of the folder leads elsewhere: nothing is deleted through it.
        if (const auto refused = heatfile::RefusedPath(m_eventFilePath, *folderName)) {
            heatfile::ReportRefused(m_languageName, {*refused}, this);
            return;
        }
        if (!plat::folderExists(folder))
            return;
        plat::removeLeftoverTemporaryFiles(folder);
        const std::string pattern = plat::joinPath(folder, "*.*");
        if (pattern.size() > kMaxResetPath) {
            reportPathTooLong(texts, pattern, this);
            return;
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        std::vector<std::string> owned;
        for (fs::directory_iterator it(plat::fsPath(folder), ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = plat::fromFsPath(it->path().filename());
            if (ownedByReset(name, m_Veranstaltungsart))
                owned.push_back(name);
        }
        for (const std::string& name : owned) {
            const std::string path = plat::joinPath(folder, name);
            if (path.size() > kMaxResetPath) {
                reportPathTooLong(texts, path, this);
                continue;
            }
            std::error_code removed;
            const fs::path file = plat::fsPath(path);
            if (fs::is_directory(fs::symlink_status(file, removed)) || !fs::remove(file, removed))
                plat::messageBox(texts.message(111) + "\n" + path + "\n" + texts.message(112),
                                 texts.caption(lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP, this);
        }

        if (m_modeTeam) {
            setCells({{4, "0"}, {5, "0"}, {6, "0 : 0"}, {7, "0"}, {8, "0"}, {9, ""}, {10, ""}});
            rankByStartNumber();
        } else {
            int group = 2;
            if (m_finals3 || m_finals4) {
                group = m_finals3 ? 3 : 4;
                setCells({{4, "0"}, {5, "0"}, {6, "0 : 0"}, {7, "0"}, {8, "0"}, {9, ""}, {10, ""}});
            } else if (GetColumnCount() == 11) {
                setCells({{4, ""}, {5, ""}, {6, "0"}, {7, "0"}, {8, "0"}, {9, ""}, {10, ""}});
            } else {
                setCells({{4, ""}, {5, "0"}, {6, "0"}, {7, "0"}, {8, ""}, {9, ""}});
            }
            // The finals keep their order: places by group, or by pair.
            for (int r = 0; r < list.GetItemCount(); ++r)
                list.SetItemText(r, 0, std::to_string(r / group * group + 1));
        }
        eventfile::OnFileSave(*this);
    } else if (m_modeTarget1) {
        setCells({{4, "0"}, {5, "0"}, {6, "0"}, {7, "0"}, {8, "0"}, {9, ""}});
        rankByStartNumber();
        eventfile::OnFileSave(*this);
    } else if (m_modeTarget2) {
        setCells({{4, "0"},
                  {5, "0"},
                  {6, "0"},
                  {7, "0"},
                  {8, "0"},
                  {10, "0"},
                  {11, "0"},
                  {12, "0"},
                  {13, "0"},
                  {14, "0"},
                  {15, "0"},
                  {16, ""}});
        rankByStartNumber();
        eventfile::OnFileSave(*this);
    }
}

// ---------------------------------------------------------- layout program

namespace {

// What the layout program expects to find enciphered in its argument; kept
// as a setting so that both programs can agree on another one.
std::string layoutStartText()
{
    const auto stored =
        plat::SettingsStore::readString(plat::RegRoot::CurrentUser, "Software\\Velmora\\Layout", "StartText");
    return stored && !stored->empty() ? *stored : std::string("VelmoraLayout");
}

} // namespace

void CGleitorView::OnClubDataManager()
{
    RunModalDialog(ViewDialog::ClubDataManager, [this] { return clubdata::OpenClubDataManager(this); });
}

void CGleitorView::OnLayout()
{
    StartLayoutProgram();
}

void CGleitorView::StartLayoutProgram()
{
    const std::string argument = m_cipher.Encrypt(layoutStartText());
    m_externalProgramPath = plat::joinPath(GetProgramFolder(), "Layout");
    const bool found = plat::fileExists(m_externalProgramPath);

    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_languageName);
    if (!found) {
        plat::messageBox(lang::messageText(texts, 104), lang::captionText(texts, lang::Caption::Information),
                         plat::MB_OK | plat::MB_ICONINFORMATION, this);
        return;
    }
    plat::ProcessRequest request;
    request.program = m_externalProgramPath;
    request.arguments = {argument};
    if (!plat::startProcess(request)) {
        std::string title = plat::fromQString(QCoreApplication::applicationName());
        if (title.empty())
            title = "Velmora";
        plat::messageBox(lang::captionText(texts, lang::Caption::Fehler), title, plat::MB_OK, this);
    }
}
