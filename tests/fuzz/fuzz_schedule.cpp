// A schedule file under "Spielplan" through its readers: the view's reader
// (lane count, heat count and the games of a heat) and the lane-card
// dialog's pairing, for a special schedule and for finals in groups.
//
// Byte 0 chooses the file: 0 a special schedule, 1 finals in groups of 3,
// 2 finals in groups of 4 (others like 0); byte 1 the number of teams in
// the list; byte 2 the heat asked for. The rest is the file.
#include "fuzz_support.h"
#include "event/viewdata.h"
#include "results/lanecardresults.h"
#include "results/schedulexml.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    if (size < 3)
        return 0;
    const int kind = data[0] % 4;
    const int teams = data[1];
    const int heat = static_cast<std::int8_t>(data[2]);
    const std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);

    CGleitorViewData view;
    view.m_languageName = "deutsch";
    if (kind == 1 || kind == 2) {
        view.m_modeFinals = true;
        (kind == 1 ? view.m_finals3 : view.m_finals4) = true;
        fuzzsupport::writeFile(kind == 1 ? "Spielplan/Finale/3_Mannschaften_Finale.xml"
                                         : "Spielplan/Finale/4_Mannschaften_Finale.xml",
                               rest);
    } else {
        view.m_modeTeam = true;
        view.m_modeSpecialSchedule = true;
        view.m_specialScheduleMode = "besondererSpielplan_8-7-4-0";
        view.m_specialScheduleName = "8-7-4-0";
        fuzzsupport::writeFile("Spielplan/besondererSpielplan/8-7-4-0.xml", rest);
    }
    view.m_list.InsertColumn(0, "Rang");
    for (int r = 0; r < teams; ++r)
        view.m_list.InsertItem(r, std::to_string(r + 1));

    view.m_scheduleHeat = heat;
    schedule::LoadIntoView(view);

    CIniTextFile iniFile(4);
    CLaneCardResults cards(view, iniFile);
    cards.m_nDurchgang = heat;
    cards.LoadScheduleXml();
    return 0;
}
