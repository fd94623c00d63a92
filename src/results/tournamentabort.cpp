// The abort marker of a team competition: "Turnierabbruch.ini" in the
// event's heat folder. Only whether it can be opened counts, never its content.
#include "core/inifile.h"
#include "results/heatfiles.h"
#include "view/viewdata.h"

bool CGleitorViewData::IsTournamentAborted() const
{
    const auto folder = heatfile::HeatFolderName(m_Veranstaltungsart, m_Datum, false);
    if (!folder)
        return false;
    CIniTextFile marker(4);
    return marker.LoadPath(heatfile::PathBesideEvent(m_eventFilePath, *folder + "/Turnierabbruch.ini"), false, false,
                           true, false);
}
