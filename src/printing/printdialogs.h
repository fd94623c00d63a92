#pragma once
// What printing reads and calls of the three modeless print dialogs, and of
// the printouts of the list. While a print dialog is open in its view slot,
// its printout is printed: the payment confirmation first, then the lane-card
// print dialog, then the participant list (the first open one decides).
//
// Each print dialog derives from its interface and owns its record; the
// printouts of the list are one object the view holds (listprintouts.h).

#include <array>
#include <string>

class CPrintLayout;
class PrintContext;

// --- The lane-card print dialog: lane cards, team stripes, game results and
// blank team stripes of the team competition.
struct CLaneCardPrintState {
    // The cards (stripes, sheets) per page; the first checked decides.
    bool m_chk1PerPage = false;
    bool m_chk2PerPage = false;
    bool m_chk4PerPage = false;
    bool m_chkLandscape = false; // "Querformat": the dialog keeps it hidden
    // The texts of the combo boxes "von", "bis" (heats) and the team count of
    // the blank stripes, read as numbers where they are used.
    std::string m_cbVon;
    std::string m_cbBis;
    std::string m_cbTeamCount;
    // The heat the layouters start from (the page count sets it to "von").
    int m_nHeat = 1;
};

class ILaneCardPrintDialog {
public:
    virtual ~ILaneCardPrintDialog() = default;
    virtual CLaneCardPrintState& LaneCardPrintState() = 0;
    // A print or preview starts, from whichever command, while the dialog is
    // open: its choices are taken as its controls show them now and checked
    // as its own buttons check them. False (the reason shown) ends the job.
    virtual bool TakeChoicesForJob(bool /*preview*/) { return true; }
    // The layouters: each lays out page `number` (from 1) of the job on
    // `page`, by its number alone, from the event and the job's context, and
    // keeps the page it laid out last.
    virtual void PrintLaneCards1PerPage(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintLaneCards2PerPage(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintLaneCards4PerPage(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintFinalLaneCards1PerPage(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintFinalLaneCards2PerPage(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintFinalLaneCards4PerPage(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintScheduleLaneCards1PerPage(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintScheduleLaneCards2PerPage(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintScheduleLaneCards4PerPage(const PrintContext& context, CPrintLayout& page, int number) = 0;
    // The pages that `sheets` team stripes or game-result sheets, one or two
    // to a page, take on paper like `paper`, which stays blank: more than
    // one a sheet when its heats do not fit a page. By default every sheet
    // fits its page or half page.
    virtual int SheetPages(CPrintLayout& /*paper*/, int sheets, bool twoPerPage)
    {
        return twoPerPage ? sheets / 2 + sheets % 2 : sheets;
    }
};

// --- The payment-confirmation dialog.
struct CPaymentPrintState {
    // "1 Name / Seite", "2 Namen / Seite", "3 Namen / Seite" of the group
    // "Zielschiessen", then the same three of "Mannschaftsschiessen".
    std::array<bool, 6> m_chkNamesPerPage{};
};

class IPaymentPrintDialog {
public:
    virtual ~IPaymentPrintDialog() = default;
    virtual CPaymentPrintState& PaymentPrintState() = 0;
};

// --- The participant-list and schedule dialog.
struct CParticipantListPrintState {
    bool m_bSchedule = false;        // opened by the schedule command
    bool m_chk1ListPerPage = false;  // "1 Liste / Seite"
};

class IParticipantListPrintDialog {
public:
    virtual ~IParticipantListPrintDialog() = default;
    virtual CParticipantListPrintState& ParticipantListPrintState() = 0;
};

// --- The printouts of the list: each painter draws page `number` (from 1)
// of its printout on `page`, from the event and the job's context.
class IListPrintouts {
public:
    virtual ~IListPrintouts() = default;
    virtual void PrintTeamStandings(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintFinalPairsStandings(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintFinalPairsWithGroupTables(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintFinalGroupsStandings(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintFinalGroupsWithGroupTables(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintTargetOneHeatResults(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintTargetAssociationResults(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintTargetTwoHeatsResults(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintPaymentConfirmations1(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintPaymentConfirmations2(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintPaymentConfirmations3(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintSchedule(const PrintContext& context, CPrintLayout& page, int number) = 0;
    virtual void PrintParticipantList(const PrintContext& context, CPrintLayout& page, int number) = 0;
    // The pages of the printouts that go on to as many pages as their rows
    // need: the standings of a team event or a final, the result lists of a
    // target competition, the schedule, the participant list and the
    // payment confirmations (one, two or three a page; none without rows),
    // laid out on paper like `page`, which stays blank.
    enum class Standings {
        Team,
        FinalPairs,
        FinalPairsWithGroupTables,
        FinalGroups,
        FinalGroupsWithGroupTables,
        TargetOneHeat,
        TargetTwoHeats,
        TargetAssociation,
        Schedule,
        ParticipantList,
        Payments1,
        Payments2,
        Payments3
    };
    virtual int CountStandingsPages(Standings /*standings*/, const PrintContext& /*context*/, CPrintLayout& /*page*/)
    {
        return 1;
    }
    // At the start of a job, into its context: the header and footer
    // pictures of the association and the club
    // ("Sonstiges\Landesverband_Sponsoren_neu.ini"), and one section of the
    // place-range fonts ("Sonstiges\Eigenschafts_Werte.ini").
    virtual void ReadSponsorTexts(PrintContext& context) = 0;
    virtual void LoadPlaceRangeFont(PrintContext& context, int section) = 0;
    // At the start of a job of a final with the group tables: the tables of
    // the qualifying groups, from their files.
    virtual void ReadGroupTables(PrintContext& /*context*/) {}
};
