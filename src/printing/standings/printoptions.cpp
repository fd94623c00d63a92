// What the standings read of the settings: the place ranges with their print
// fonts ("Sonstiges\Eigenschafts_Werte.ini") and the per-event print options
// the team entry writes beside the player files.
#include "event/columnsorter.h"
#include "event/viewdata.h"
#include "eventfile/teamplayerfile.h"
#include "settings/settingsfile.h"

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
    if (section < settingsfile::kPlaceRanges || section > settingsfile::kFontRange3)
        return;
    // A file, section or key count that does not fit keeps what was read before.
    const settingsfile::SectionRead read = settingsfile::ReadSection(section);
    if (!read.values)
        return;
    const std::vector<std::string>& v = *read.values;
    if (section == settingsfile::kPlaceRanges) {
        for (size_t i = 0; i < 6; ++i)
            m_placeRange[i] = v[i];
        m_placeFontsInPrint = settings::IsFlagSet(v[6]);
        return;
    }
    m_placeFont.face = v[0];
    m_placeFont.size = ReadCellInteger(v[1]) / 10;
    m_placeFont.bold = settings::IsFlagSet(v[2]);
    m_placeFont.italic = settings::IsFlagSet(v[3]);
    m_placeFont.strikeOut = settings::IsFlagSet(v[4]);
    m_placeFont.underline = settings::IsFlagSet(v[5]);
    m_placeFont.red = ReadCellInteger(v[6]);
    m_placeFont.green = ReadCellInteger(v[7]);
    m_placeFont.blue = ReadCellInteger(v[8]);
}
