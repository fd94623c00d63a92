// The settings files and their readers: the view's points and list font from
// "Sonstiges\Eigenschafts_Werte.ini" (with the list then drawn in that font),
// the team entry's completion lists "Sonstiges\Mannschaften.ini" and
// "Sonstiges\Spieler.ini" (read, then extended and written back), a team's
// player file and the printout settings beside the event.
//
// Byte 0: bit 0 whether the rest is the file as on disk (0) or a plain
// key-file text to encipher (1, for the enciphered files); bits 1-3 the file.
#include "entry/teamentrylogic.h"
#include "entry/teamplayerfile.h"
#include "fuzz_support.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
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
    const int which = (data[0] >> 1) % 5;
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
