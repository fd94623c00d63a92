// What the standings read of the settings: the place ranges with their print
// fonts ("Sonstiges\Eigenschafts_Werte.ini") and the per-event print options
// the team entry writes beside the player files.
#include "controls/columnsorter.h"
#include "core/inifile.h"
#include "entry/teamplayerfile.h"
#include "results/heatfiles.h"
#include "view/viewdata.h"

#include <optional>

namespace {

// The print options of the view's event; none when kind and date make no
// harmless folder name.
std::optional<TeamPlayerFile::PrintSettings> PrintOptions(const CGleitorViewData& view)
{
    const auto rel = TeamPlayerFile::PrintSettingsName(view.m_Veranstaltungsart, view.m_Datum);
    if (!rel)
        return std::nullopt;
    return TeamPlayerFile::ReadPrintSettings(TeamPlayerFile::EventFolder(view.m_eventFilePath), *rel, view.m_cipher);
}

int PrintOption(const CGleitorViewData& view, size_t position)
{
    const auto options = PrintOptions(view);
    if (!options || !options->values)
        return 0;
    return ReadCellInteger((*options->values)[position]);
}

bool IsOne(const std::string& value)
{
    return ReadCellInteger(value) == 1;
}

} // namespace

bool CGleitorViewData::HasPrintOptionsFile() const
{
    const auto options = PrintOptions(*this);
    return options && options->opened;
}

int CGleitorViewData::ReadPrintOptionCount() const
{
    return PrintOption(*this, 0);
}

int CGleitorViewData::ReadPrintOptionOneBelowOther() const
{
    return PrintOption(*this, 1);
}

int CGleitorViewData::ReadPrintOptionSideBySide() const
{
    return PrintOption(*this, 2);
}

void CGleitorViewData::LoadPlaceRangeFont(int /*unused*/, int section)
{
    CIniTextFile file(4);
    if (!file.Load("Sonstiges\\Eigenschafts_Werte.ini", false, false, true, false))
        return;
    std::string name;
    std::vector<std::string> keys;
    if (!heatfile::SectionKeys(file, section, name, keys))
        return;
    std::vector<std::string> v;
    for (const std::string& key : keys)
        v.push_back(m_cipher.Decrypt(file.GetValue(name, key, "")));
    if (section == 1 && v.size() == 7) {
        for (size_t i = 0; i < 6; ++i)
            m_placeRange[i] = v[i];
        m_placeFontsInPrint = IsOne(v[6]);
    } else if (section != 1 && v.size() == 10) {
        m_placeFont.face = v[0];
        m_placeFont.size = ReadCellInteger(v[1]) / 10;
        m_placeFont.bold = IsOne(v[2]);
        m_placeFont.italic = IsOne(v[3]);
        m_placeFont.strikeOut = IsOne(v[4]);
        m_placeFont.underline = IsOne(v[5]);
        m_placeFont.red = ReadCellInteger(v[6]);
        m_placeFont.green = ReadCellInteger(v[7]);
        m_placeFont.blue = ReadCellInteger(v[8]);
    }
}
