/*
 * Runs each input dialog as a local modal object and turns what it holds into a plain result
 * struct. Presets from the caller go into the dialog before DoModal, and the results are read
 * after it returns, while the dialog object still exists. An empty optional means the user did not
 * confirm, so a caller must test the result before using it. Each call builds a new dialog, so
 * nothing here carries over from one run to the next.
 */
#include "pdf/pdfdialogs.h"

#include "entry/mannschaftsstartkartedlg.h"
#include "entry/spielberichtdlg.h"
#include "entry/zielbewerbdlg.h"
#include "pdf/urkundedlg.h"
#include "platform/ui.h"

std::optional<RefereeReportInput> RunRefereeReportDialog(CGleitorViewData&, const std::string& presetHost,
                                                         const std::string& presetOrganiser)
{
    CSpielberichtDlg dialog(nullptr);
    // Presets and results are separate members: the host club goes in as m_presetExecutor and
    // comes back from m_executor.
    dialog.m_presetExecutor = presetHost;
    dialog.m_presetOrganiser = presetOrganiser;
    // Has to be in place before DoModal, because the dialog runs to its end inside that call.
    dialog.m_shortReportFits = &CPdfAusgabe::ShortReportFits;
    if (dialog.DoModal() != plat::IDOK)
        return std::nullopt;
    RefereeReportInput input;
    input.organiser = dialog.m_organiser;
    input.hostClub = dialog.m_executor;
    input.reportLines = dialog.m_shortReport;
    // Only the value 1 gives true; 0 or any other value gives false. The number itself is copied
    // whatever this flag says.
    input.showPermitNumber = dialog.m_showPermitNumber == 1;
    input.permitNumber = dialog.m_permitNumber;
    input.absentClubs = dialog.m_absentClub;
    input.absentPlayers = dialog.m_absentPlayer;
    input.absentBirthDates = dialog.m_absentBirthDate;
    input.offenderName = dialog.m_offenderName;
    input.offenderBirthDate = dialog.m_offenderBirthDate;
    input.offenderAddress = dialog.m_offenderAddress;
    input.offenceKind = dialog.m_offenceKind;
    return input;
}

std::optional<TargetCardsInput> RunTargetSheetDialog(CGleitorViewData& view, const std::string& from,
                                                     const std::string& to)
{
    CZielbewerbDlg dialog(view, nullptr);
    // The same two members carry the range in and out, so after OK the result holds what the
    // dialog left in them, which may differ from the arguments.
    dialog.m_fromStartNumber = from;
    dialog.m_toStartNumber = to;
    if (dialog.DoModal() != plat::IDOK)
        return std::nullopt;
    TargetCardsInput input;
    input.startNumber = dialog.m_startNumber;
    input.laneNumber = dialog.m_laneNumber;
    input.name = dialog.m_participantName;
    input.club = dialog.m_clubName;
    input.competition = dialog.m_competition;
    input.venue = dialog.m_place;
    input.date = dialog.m_sheetDate;
    input.fromNumber = dialog.m_fromStartNumber;
    input.toNumber = dialog.m_toStartNumber;
    return input;
}

std::optional<StartCardInput> RunStartCardDialogOf(CGleitorViewData& view)
{
    CMannschaftsstartkarteDlg dialog(view, nullptr);
    if (dialog.DoModal() != plat::IDOK)
        return std::nullopt;
    StartCardInput input;
    input.startNumber = dialog.m_strStartNr;
    input.date = dialog.m_dtDatum;
    input.competition = dialog.m_strWettbewerb;
    input.place = dialog.m_strOrt;
    input.club = dialog.m_strVerein;
    input.association = dialog.m_strVerband;
    input.teamName = dialog.m_strMannschaftsbezeichnung;
    input.refereeEntries = dialog.m_strEintragungenSchiri;
    input.remarks = dialog.m_strBemerkungen;
    input.passReason = dialog.m_strGrundSpielerpass;
    input.fontSize = dialog.m_strSchriftgroesse;
    input.players = dialog.m_rows;
    return input;
}

// Unlike the other three, this one decides by a member of the dialog, not by the result of
// DoModal, and the dialog builds the result struct itself.
std::optional<CertificateSettings> RunCertificateDialogOf(CGleitorViewData& view)
{
    CUrkundeDlg dialog(view, nullptr);
    dialog.DoModal();
    // OK ends the dialog like Cancel: the confirmation tells them apart.
    if (!dialog.m_bConfirmed)
        return std::nullopt;
    return dialog.Settings();
}
