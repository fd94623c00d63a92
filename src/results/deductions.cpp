#include "results/deductions.h"

#include "core/inifile.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "event/startnumber.h"
#include "event/viewdata.h"
#include "eventfile/eventfilesupport.h"
#include "platform/paths.h"
#include "platform/reportlist.h"
#include "platform/ui.h"
#include "results/heatfiles.h"
#include "results/standings.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace deductions {

namespace {

std::optional<std::string> recordPath(const CGleitorViewData& view, bool finalsGroups)
{
    const auto folder = heatfile::HeatFolderName(view.m_Veranstaltungsart, view.m_Datum, finalsGroups);
    if (!folder)
        return std::nullopt;
    return heatfile::PathBesideEvent(view.m_eventFilePath, *folder + "/" + kFileName);
}

int number(const std::string& text)
{
    return ReadCellInteger(text);
}

} // namespace

std::string RecordPath(const CGleitorViewData& view, bool finalsGroups)
{
    return recordPath(view, finalsGroups).value_or(std::string());
}

void ReportNotRecorded(const CGleitorViewData& view, bool finalsGroups)
{
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, view.m_languageName);
    plat::messageBox(texts.GetValue("KONTEXT", "Abzug_nicht_vermerkt", "") + "\n" + RecordPath(view, finalsGroups),
                     lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONSTOP,
                     eventfile::messageOwner());
}

Record Record::Load(const CGleitorViewData& view, bool finalsGroups)
{
    Record record;
    const auto path = recordPath(view, finalsGroups);
    CIniTextFile file(4);
    if (!path || !file.LoadPathReadOnly(*path, true))
        return record;
    std::vector<std::string> names;
    file.GetSectionNames(names);
    const CStringCipher& cipher = view.m_cipher;
    for (int position = 1; position <= file.GetSectionCount(); ++position) {
        if (static_cast<size_t>(position) >= names.size() || names[static_cast<size_t>(position)].empty())
            continue;
        const std::string& section = names[static_cast<size_t>(position)];
        std::vector<std::string> keys;
        file.GetKeys(section, keys);
        if (keys.empty())
            continue;
        AbsentTeam team{cipher.Decrypt(file.GetValue(section, keys[0], "")), {}};
        for (size_t k = 1; k + 1 < keys.size(); k += 2)
            team.games.push_back({cipher.Decrypt(file.GetValue(section, keys[k], "")),
                                  number(cipher.Decrypt(file.GetValue(section, keys[k + 1], "")))});
        record.m_teams.push_back(std::move(team));
    }
    return record;
}

bool Record::Save(const CGleitorViewData& view, bool finalsGroups) const
{
    const auto path = recordPath(view, finalsGroups);
    if (!path)
        return false;
    // The heat folder, when no heat was entered yet.
    plat::createFolders(plat::folderOf(*path));
    CIniTextFile file(4);
    if (!file.LoadPath(*path, false, true, true, false))
        return false;
    file.EmptyAll();
    const CStringCipher& cipher = view.m_cipher;
    for (const AbsentTeam& team : m_teams) {
        const std::string section = cipher.Encrypt("Nicht_angetreten");
        file.SetValue(section, cipher.Encrypt("Startnummer"), cipher.Encrypt(team.number));
        for (const Deduction& game : team.games) {
            file.SetValue(section, cipher.Encrypt("Gegner"), cipher.Encrypt(game.opponent));
            file.SetValue(section, cipher.Encrypt("Punkte"), cipher.Encrypt(std::to_string(game.points)));
        }
    }
    file.Save(false);
    return !file.LastSaveFailed();
}

bool Record::Has(const std::string& absent) const
{
    return std::any_of(m_teams.begin(), m_teams.end(),
                       [&](const AbsentTeam& t) { return startnumber::Same(t.number, absent); });
}

void Record::Add(AbsentTeam team)
{
    m_teams.push_back(std::move(team));
}

bool Record::Forget(const std::string& absent)
{
    return std::erase_if(m_teams, [&](const AbsentTeam& t) { return startnumber::Same(t.number, absent); }) > 0;
}

void TakeOffGame(plat::ReportList& list, int row, int points, standings::QuotientStyle style)
{
    auto numberText = [](long long value) { return std::to_string(SaturateInt(value)); };
    list.SetItemText(row, standings::kColPoints,
                     numberText(static_cast<long long>(number(list.GetItemText(row, standings::kColPoints))) - points));
    std::istringstream parts(list.GetItemText(row, standings::kColStockPoints));
    std::vector<std::string> words;
    for (std::string word; parts >> word;)
        words.push_back(word);
    if (words.size() > 2) {
        const int plus = SaturateInt(static_cast<long long>(number(words[0])) - kStockPoints);
        const int minus = number(words[2]);
        list.SetItemText(row, standings::kColStockPoints, std::to_string(plus) + " : " + std::to_string(minus));
        const double quotient = standings::QuotientOf(plus, minus);
        list.SetItemText(row, standings::kColQuotient,
                         style == standings::QuotientStyle::Cut ? standings::FormatQuotientCut(quotient)
                                                                : standings::FormatQuotient(quotient));
    }
    list.SetItemText(row, standings::kColDifference,
                     numberText(static_cast<long long>(number(list.GetItemText(row, standings::kColDifference)))
                                - kStockPoints));
}

bool Record::TakeOffAgain(plat::ReportList& list, int row, const standings::StatusTexts& status,
                          standings::QuotientStyle style) const
{
    // Only a team without a status had its games taken off.
    if (status.IsAny(list.GetItemText(row, standings::kColStatus)))
        return false;
    const std::string own = list.GetItemText(row, standings::kColStartNumber);
    bool changed = false;
    for (const AbsentTeam& team : m_teams) {
        // A team whose games now count for nobody has none to take off.
        bool leftOut = false;
        for (int r = 0; r < list.GetItemCount() && !leftOut; ++r)
            leftOut = startnumber::Same(list.GetItemText(r, standings::kColStartNumber), team.number)
                      && status.LeavesGameOut(list.GetItemText(r, standings::kColStatus));
        if (leftOut)
            continue;
        for (const Deduction& game : team.games) {
            if (!startnumber::Same(game.opponent, own))
                continue;
            TakeOffGame(list, row, game.points, style);
            changed = true;
        }
    }
    return changed;
}

} // namespace deductions
