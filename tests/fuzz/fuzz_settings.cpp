// The settings files and their readers: the view's points and list font from
// "Sonstiges\Eigenschafts_Werte.ini" (with the list then drawn in that font),
// the settings pages' loaders and the file's writer on what was there (each
// section written reads back in its place), the pictures file and the
// association file (read, written anew, read back),
// the team entry's completion lists "Sonstiges\Mannschaften.ini" and
// "Sonstiges\Spieler.ini" (read, then extended and written back), a team's
// player file and the printout settings beside the event.
//
// Byte 0: bit 0 whether the rest is the file as on disk (0) or a plain
// key-file text to encipher (1, for the enciphered files); bits 1-3 the file.
// The settings file comes as 0 (the view) and 5 (the pages and the writer).
#include "entry/teamentrylogic.h"
#include "eventfile/teamplayerfile.h"
#include "fuzz_support.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "settings/associationfile.h"
#include "settings/picturesettings.h"
#include "settings/proppagefont.h"
#include "settings/proppagelistview.h"
#include "settings/proppagepoints.h"
#include "settings/settingsfile.h"
#include "view/gleitorview.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

namespace {

const char* const kKind = "Liga";
const char* const kDate = "1.1.2024";

CGleitorView& view()
{
    static CGleitorView* shown = [] {
        auto* v = new CGleitorView();
        v->resize(400, 200);
        v->OnInitialUpdate();
        return v;
    }();
    return *shown;
}

void teamList(CGleitorViewData& data)
{
    data.m_languageName = "deutsch";
    data.m_Veranstaltungsart = kKind;
    data.m_Datum = kDate;
    data.m_eventFilePath = fuzzsupport::path("ev/x.dat");
    data.m_modeTeam = true;
    for (int c = 0; c < 11; ++c)
        data.m_list.InsertColumn(c, "c");
    for (int r = 0; r < 2; ++r) {
        data.m_list.InsertItem(r, std::to_string(r + 1));
        data.m_list.SetItemText(r, 1, std::to_string(r + 1));
        data.m_list.SetItemText(r, 2, "Verein");
    }
}

// The settings pages, made once as the property sheet makes them; each
// input sets them up again from the file, as opening the sheet does.
struct Pages {
    CGleitorViewData data;
    CPropPagePoints points;
    CPropPageListView list;
    CPropPageFont font{data, &points, &list};
    Pages()
    {
        teamList(data);
        points.m_strLanguage = list.m_strLanguage = data.m_languageName;
    }
};

Pages& settingsPages()
{
    static Pages* pages = new Pages;
    return *pages;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Widgets need the application object before the shared set-up makes one.
    static QApplication app(*argc, *argv);
    fuzzsupport::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::beginInput();
    if (size == 0)
        return 0;
    const bool enciphered = data[0] & 1;
    const int which = (data[0] >> 1) % 8;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string bytes = enciphered ? fuzzsupport::encipherKeyFile(rest) : rest;

    if (which == 0) {
        fuzzsupport::writeFile("Sonstiges/Eigenschafts_Werte.ini", bytes);
        CGleitorView& v = view();
        v.ReadPoints();
        v.ReadListFont(v.GetListView());
        // The list drawn in the font read.
        if (v.m_list.GetColumnCount() == 0)
            v.m_list.InsertColumn(0, "Verein");
        if (v.m_list.GetItemCount() == 0)
            v.m_list.InsertItem(0, "Verein \xE4\xF6\xFC");
        QImage image(200, 100, QImage::Format_ARGB32);
        v.GetListView()->render(&image);
    } else if (which == 1 || which == 2) {
        fuzzsupport::writeFile(which == 1 ? "Sonstiges/Mannschaften.ini" : "Sonstiges/Spieler.ini", bytes);
        CGleitorViewData data;
        teamList(data);
        CTeamEntryLogic entry(data);
        entry.LoadCountryList();
        entry.LoadClubList();
        entry.LoadPlayerLists();
        entry.m_strVereinsname = "Neuer Verein";
        entry.m_strLand = "D";
        entry.m_strSpieler = {"Eins", "Zwei", "", "Vier", ""};
        entry.m_strPassNr = {"1", "", "3", "", ""};
        entry.AddClubAndCountryToLists();
        entry.AddPlayersToLists();
        entry.LoadCountryList();
        entry.LoadClubList();
        entry.LoadPlayerLists();
    } else if (which == 5) {
        fuzzsupport::writeFile("Sonstiges/Eigenschafts_Werte.ini", bytes);
        Pages& pages = settingsPages();
        CPropPagePoints& points = pages.points;
        CPropPageListView& list = pages.list;
        CPropPageFont& font = pages.font;
        font.OnInitDialog();
        points.OnInitDialog();
        list.OnInitDialog();
        font.SaveSettings(settingsfile::kPlaceRanges);
        const auto ranges = settingsfile::ReadSection(settingsfile::kPlaceRanges).values;
        fuzzsupport::check(ranges && ranges->size() == 7, "the place ranges read back");
        const std::vector<settingsfile::SectionWrite> writes = {{settingsfile::kPoints, points.Values()},
                                                                {settingsfile::kListView, list.Values()}};
        fuzzsupport::check(settingsfile::Write(writes) == settings::WriteOutcome::Written, "the settings written");
        // Both sections read back at one reading of the file.
        std::vector<settings::WantedSection> wanted;
        for (const auto& w : writes)
            wanted.push_back({w.position, settingsfile::KeyCount(w.position)});
        const settings::SectionsRead back = settings::ReadSections(settingsfile::kFileName, wanted);
        for (size_t i = 0; i < writes.size(); ++i)
            fuzzsupport::check(back.opened && back.values[i] == writes[i].values, "a section in its place");
    } else if (which == 6) {
        fuzzsupport::writeFile("Sonstiges/Landesverband_Sponsoren_neu.ini", bytes);
        CGleitorViewData data;
        const picturesettings::Reading read = picturesettings::Read();
        picturesettings::ApplyToView(read, data);
        picturesettings::Values values = read.values.value_or(picturesettings::Values());
        values.flags[0] = "1";
        fuzzsupport::check(picturesettings::Write(values) == settings::WriteOutcome::Written, "the pictures written");
        const picturesettings::Reading back = picturesettings::Read();
        fuzzsupport::check(back.values && back.values->paths == values.paths
                               && back.values->topMargin == values.topMargin && back.FlagSet(0),
                           "the pictures read back");
    } else if (which == 7) {
        fuzzsupport::writeFile("Sonstiges/Landesverband_Sponsoren.ini", bytes);
        const associationfile::Reading read = associationfile::Read();
        (void)associationfile::ReadTitle();
        const auto association = read.association.value_or(std::vector<std::string>(8));
        const auto sponsors = read.sponsors.value_or(std::vector<std::string>(7));
        fuzzsupport::check(associationfile::Write(association, sponsors) == settings::WriteOutcome::Written,
                           "the association written");
        const associationfile::Reading back = associationfile::Read();
        fuzzsupport::check(back.association == association && back.sponsors == sponsors,
                           "the association read back");
    } else {
        const auto rel = which == 3 ? TeamPlayerFile::FileName(kKind, kDate, "Verein", "1")
                                    : TeamPlayerFile::PrintSettingsName(kKind, kDate);
        fuzzsupport::writeFile("ev/" + *rel, bytes);
        CGleitorViewData data;
        teamList(data);
        (void)TeamPlayerFile::Read(data, "Verein", "1");
        CTeamEntryLogic entry(data);
        entry.LoadPrintSettings();
        entry.ReadPlayerFile(0);
        entry.SavePrintSettings();
        entry.m_strVereinsname = "Verein";
        entry.m_strStartnummer = "1";
        entry.WritePlayerFile();
    }
    fuzzsupport::removeAll("ev");
    fuzzsupport::removeAll("Sonstiges");
    return 0;
}
