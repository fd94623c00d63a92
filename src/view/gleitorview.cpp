#include "view/gleitorview.h"

#include "core/language.h"
#include "entry/aufabsteigerdlg.h"
#include "entry/bahnkartendlg.h"
#include "entry/besspielplan.h"
#include "entry/ergebnislistedlg.h"
#include "entry/mannschafteneingebendlg.h"
#include "entry/mannschaftsschiessenfinaledlg.h"
#include "entry/teilnehmerlistedlg.h"
#include "entry/wettkampfdatendlg.h"
#include "entry/zahlungsbestaetigung.h"
#include "entry/zielschiessendlg.h"
#include "eventfile/changenote.h"
#include "eventfile/eventfiles.h"
#include "pdf/acrobatreader.h"
#include "pdf/pdfreader.h"
#include "platform/idlestep.h"
#include "platform/inputguard.h"
#include "platform/paths.h"
#include "platform/reportlistmodel.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "printing/druckenbahnkartendlg.h"
#include "printing/mypreviewview.h"
#include "printing/printdialogs.h"
#include "results/cardnote.h"
#include "results/heatfiles.h"
#include "results/ranking.h"
#include "results/statusnote.h"
#include "results/statuswalk.h"
#include "results/tournamentabort.h"
#include "view/listprintouts.h"
#include "view/mainframeaccess.h"

#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QStyleHints>
#include <QThread>

CGleitorView::CGleitorView(QWidget* parent)
    : CMultiColumnSortListView(parent)
    , m_printouts(std::make_unique<CListPrintouts>(*this))
{
    // The event's data exists only now, so the list is made here.
    OnCreate(*this);
    GetListView()->viewport()->installEventFilter(this);
    // The view shows the row menu itself, on the button's press.
    GetListView()->setContextMenuPolicy(Qt::PreventContextMenu);
    // A double click on a row and Enter.
    connect(GetListView(), &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.isValid())
            OnRowActivate(index.row());
    });
    RegisterCommands();
    // "Ergebnisse" of the lane-card entry opens the result list.
    CBahnkartenDlg::SetResultListFactory(&CErgebnisListeDlg::Open);
}

CGleitorView::~CGleitorView()
{
    // A status change not finished leaves the heat files and the event as
    // they were.
    plat::releaseHeldWork(this);
    delete m_preview.data();
    for (DialogSlot* slot : {&m_pTeamEntryDlg, &m_pTarget1Dlg, &m_pTarget2Dlg, &m_pContestDataDlg, &m_pPaymentDlg,
                             &m_pLaneCardPrintDlg, &m_pParticipantListDlg, &m_pSponsorDlg}) {
        if (QWidget* dialog = *slot) {
            *slot = nullptr;
            dialog->hide();
            delete dialog;
        }
    }
}

std::string CGleitorView::GetProgramFolder()
{
    return plat::programFolder();
}

bool CGleitorView::IsUiThread() const
{
    return QThread::currentThread() == thread();
}

int CGleitorView::RowCount() const
{
    return m_pList->GetItemCount();
}

// ------------------------------------------------------------ start and drawing

void CGleitorView::SetLoadedListStyle()
{
    SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE);
}

int CGleitorView::ViewWindowRight() const
{
    return mapToGlobal(QPoint(width(), 0)).x();
}

void CGleitorView::OnInitialUpdate()
{
    Q_ASSERT(IsUiThread());
    update();

    ReadPoints();

    m_openByPath = false;
    m_noModeYet = false;
    m_teamLoaded = false;
    m_target1Loaded = false;
    m_target2Loaded = false;
    m_modeTarget1 = false;
    m_modeTarget2 = false;
    m_modeTeam = false;
    m_groupA = false;
    m_groupB = false;
    m_modeTarget = false;
    m_modeTeamLayout = false;
    m_target1ColumnsShown = false;
    m_teamColumnsShown = false;
    m_target2ColumnsShown = false;
    m_target1SetUp = false;
    m_target2SetUp = false;
    m_noModeYet = true;

    // A missing language file shows nothing here; the view's texts stay empty.
    ReloadLanguageFile();

    IMainFrameAccess* frame = MainFrameAccess();
    if (!frame)
        return;
    frame->SetStartDirectory(plat::fromQString(QDir::currentPath()).substr(0, 260));

    // Check the active language's item: its handler finds that the item names
    // the active language and only checks it (and reloads the banner texts).
    const std::vector<std::string> languages = lang::listLanguages(false);
    for (size_t i = 0; i < languages.size(); ++i)
        if (languages[i] == m_languageName && i < 20)
            frame->OnLanguage(static_cast<int>(i));
}

void CGleitorView::OnDraw(QPainter& painter, const QRect& client)
{
    if (m_hasBackground && !m_hBackground.isNull())
        PaintBitmap(painter, client, m_hBackground, client);
}

void CGleitorView::PaintBitmap(QPainter& painter, const QRect& destination, const QImage& bitmap,
                               const QRect& source)
{
    painter.drawImage(destination, bitmap, source);
}

bool CGleitorView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == GetListView()->viewport())
        RememberPaintedRows();
    // The background goes under the rows: the list paints over it next.
    if (event->type() == QEvent::Paint && watched == GetListView()->viewport() && m_hasBackground) {
        QPainter painter(GetListView()->viewport());
        OnDraw(painter, GetListView()->viewport()->rect());
    }
    if (watched == GetListView()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            m_lastListClick = static_cast<QMouseEvent*>(event)->timestamp();
    }
    if (watched == GetListView()->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // Qt makes a double click of two quick clicks wherever the first one
        // landed: the click that closes a box over the list and a click on
        // the row under it would open the row (and its warning) once more.
        // Only two clicks on the list are a double click on a row; the
        // second click stays a click.
        const quint64 at = static_cast<QMouseEvent*>(event)->timestamp();
        const auto interval = static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        if (!m_lastListClick || at < *m_lastListClick || at - *m_lastListClick > interval)
            return true;
        m_lastListClick.reset();
    }
    if (event->type() == QEvent::MouseButtonPress && watched == GetListView()->viewport()) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            // The row under the pointer is selected first, as a press of the
            // left button would; a press beside the rows selects none.
            QAbstractItemView* list = GetListView();
            const QModelIndex index = list->indexAt(press->position().toPoint());
            if (index.isValid())
                list->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            else
                list->selectionModel()->clearSelection();
            BuildRowContextMenu(press->globalPosition().toPoint());
            return true;
        }
    }
    return CMultiColumnSortListView::eventFilter(watched, event);
}

void CGleitorView::AutoSizeAllColumns()
{
    GetListView()->setUpdatesEnabled(false);
    for (int c = 0; c < GetColumnCount(); ++c)
        GetListView()->resizeColumnToContents(c);
    GetListView()->setUpdatesEnabled(true);
}

void CGleitorView::AutoSizeColumn(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    GetListView()->setUpdatesEnabled(false);
    GetListView()->resizeColumnToContents(column);
    GetListView()->setUpdatesEnabled(true);
}

// ------------------------------------------------------- modeless dialog slots

CGleitorView::SlotDialog CGleitorView::CreateSlotDialog(ViewDialog kind)
{
    if (m_slotDialogFactory)
        return m_slotDialogFactory(kind);
    if (kind == ViewDialog::TeamEntry) {
        auto* dialog = new CMannschaftenEingebenDlg(*this, [this] { CloseTeamEntryDialog(); }, this);
        return {dialog, [dialog] { return dialog->CreateAndInit(); }};
    }
    if (kind == ViewDialog::Target1Names) {
        auto* dialog = new CZielschiessen1Dlg(*this, [this] { CloseTarget1NamesDialog(); }, this);
        return {dialog, [dialog] { return dialog->CreateAndInit(); }};
    }
    if (kind == ViewDialog::Target2Names) {
        auto* dialog = new CZielschiessen2Dlg(*this, [this] { CloseTarget2NamesDialog(); }, this);
        return {dialog, [dialog] { return dialog->CreateAndInit(); }};
    }
    if (kind == ViewDialog::LaneCardPrint) {
        CDruckenBahnkartenDlg::ViewCalls calls{[this] { PrintList(); }, [this] { PreviewList(); },
                                               [this] { CloseLaneCardPrintDialog(); }};
        auto* dialog = new CDruckenBahnkartenDlg(*this, std::move(calls), this);
        return {dialog, [dialog] { return dialog->CreateAndInit(); }};
    }
    if (kind == ViewDialog::ContestData) {
        auto* dialog = new CWettkampfdatenDlg(*this, [this] { CloseContestDataDialog(); }, this);
        return {dialog, [dialog] { return dialog->CreateAndInit(); }};
    }
    if (kind == ViewDialog::ParticipantList) {
        CTeilnehmerlisteDlg::Handlers handlers{
            [this] { PrintList(); },
            [this] { PreviewList(); },
            [this] { CloseParticipantListDialog(); },
        };
        auto* dialog = new CTeilnehmerlisteDlg(*this, std::move(handlers), this);
        const bool schedule = m_participantListForSchedule;
        dialog->ParticipantListPrintState().m_bSchedule = schedule;
        return {dialog, [this, dialog, schedule] {
                    if (!dialog->CreateAndInit())
                        return false;
                    // The command names the window.
                    CIniTextFile texts(4);
                    lang::loadLanguageFile(texts, m_languageName);
                    const std::string caption = schedule
                                                    ? texts.GetValue("Drucken_Mannschaft_Bahnkarten", "DlgText_Spielplan", "")
                                                    : texts.GetValue("Teilnehmerliste_drucken", "DlgText", "");
                    dialog->setWindowTitle(plat::toQString(caption));
                    return true;
                }};
    }
    if (kind == ViewDialog::Payment) {
        CZahlungsbestaetigung::Handlers handlers{
            [this] { PrintList(); },
            [this] { PreviewList(); },
            [this] { ClosePaymentDialog(); },
        };
        auto* dialog = new CZahlungsbestaetigung(*this, std::move(handlers), this);
        return {dialog, [this, dialog] {
                    if (!dialog->CreateAndInit())
                        return false;
                    CIniTextFile texts(4);
                    lang::loadLanguageFile(texts, m_languageName);
                    dialog->setWindowTitle(plat::toQString(texts.GetValue("Zahlungsbestaetigung", "DlgText", "")));
                    return true;
                }};
    }
    // The modal kinds have no slot.
    return {};
}

int CGleitorView::RunModalDialog(ViewDialog kind, const std::function<int()>& run)
{
    // What the user does in the dialog are commands of their own, each
    // told its failures.
    const QScopedValueRollback ownCommands(m_saveTroubleTold, static_cast<SaveTroubleTold*>(nullptr));
    if (m_modalRunner)
        return m_modalRunner(kind);
    if (run)
        return run();
    if (kind == ViewDialog::LaneCards) {
        // A local object that ends with its modal run.
        CBahnkartenDlg dialog(*this);
        return dialog.DoModal();
    }
    if (kind == ViewDialog::Finals) {
        CMannschaftsschiessenFinaleDlg dialog(*this, this);
        return dialog.DoModal();
    }
    if (kind == ViewDialog::SpecialScheduleChoice) {
        CBesSpielplan dialog(*this, this);
        return dialog.DoModal();
    }
    if (kind == ViewDialog::PromotionRelegation) {
        CAuf_Absteiger_Dlg dialog(*this, this);
        return dialog.DoModal();
    }
    if (kind == ViewDialog::PdfReaderPath) {
        CAcrobatReader dialog(*this, this);
        return dialog.DoModal();
    }
    // The other modal dialogs come with their run.
    return plat::IDCANCEL;
}

bool CGleitorView::OpenDialogInSlot(DialogSlot& slot, ViewDialog kind)
{
    if (slot)
        return false;
    const SlotDialog made = CreateSlotDialog(kind);
    if (!made.dialog)
        return false;
    slot = made.dialog;
    const QPointer<QWidget> alive(made.dialog);
    const bool created = !made.createAndInit || made.createAndInit();
    // A dialog without its window would hold the slot for good and the
    // command would never open one again.
    if (!created && alive && slot == made.dialog)
        CloseDialogInSlot(slot);
    return created && slot != nullptr;
}

void CGleitorView::CloseDialogInSlot(DialogSlot& slot)
{
    Q_ASSERT(IsUiThread());
    QWidget* dialog = slot;
    if (!dialog)
        return;
    slot = nullptr;
    dialog->hide();
    // The dialog may be inside one of its own handlers: it goes once that returns.
    dialog->deleteLater();
}

void CGleitorView::CloseTeamEntryDialog()
{
    if (!m_pTeamEntryDlg)
        return;
    CloseDialogInSlot(m_pTeamEntryDlg);
    m_saveOnDialogClose = false;
}

void CGleitorView::CloseTarget1NamesDialog()
{
    if (!m_pTarget1Dlg)
        return;
    CloseDialogInSlot(m_pTarget1Dlg);
    if (m_saveOnDialogClose)
        eventfile::SaveEvent(*this);
    m_saveOnDialogClose = false;
}

void CGleitorView::CloseTarget2NamesDialog()
{
    if (!m_pTarget2Dlg)
        return;
    CloseDialogInSlot(m_pTarget2Dlg);
    if (m_saveOnDialogClose)
        eventfile::SaveEvent(*this);
    m_saveOnDialogClose = false;
}

void CGleitorView::CloseContestDataDialog()
{
    CloseDialogInSlot(m_pContestDataDlg);
}

void CGleitorView::OnEventReplaced()
{
    // Every window was filled from the event that goes, and its input or its
    // printout would reach the one that comes. Nothing is saved on the way:
    // the command that replaces the event asked about its changes first, and
    // by now the path may name the file being opened.
    m_saveOnDialogClose = false;
    // A status change still in steps is finished on the event it was made
    // in. Its note belongs to that event: a save that failed leaves it for
    // that event's next Open, and what waited goes with the event
    // (EventReplaced).
    FinishStatusChange();
    // A command taken back whose files did not all go back gets them back
    // now, as that event's next Open would: an event opened beside it (the
    // heat folder shared) would otherwise count the records it left. What
    // still cannot go back waits for that Open.
    std::vector<std::string> notPutBack;
    for (const WaitingForSave::ChangeNoteLeft& left : m_waiting.changeNotesLeft)
        if (left.putBack)
            notPutBack.push_back(left.eventPath);
    for (const std::string& eventPath : notPutBack)
        changenote::SettleLeft(*this, eventPath);
    CloseTeamEntryDialog();
    CloseTarget1NamesDialog();
    CloseTarget2NamesDialog();
    CloseContestDataDialog();
    ClosePaymentDialog();
    CloseLaneCardPrintDialog();
    CloseParticipantListDialog();
    CloseSponsorDialog();
    m_readAhead.Stop();
}

void CGleitorView::OnEventOpened(const std::string& path)
{
    const bool finalsGroups = m_modeFinals && (m_finals3 || m_finals4);
    std::vector<std::string> refused;
    m_readAhead.Start(path, m_Veranstaltungsart, m_Datum, finalsGroups, &refused);
    heatfile::ReportRefused(m_languageName, refused, this);
    // A card the program stopped writing is named, not lost without a word.
    // Finals in pairs and in groups key their cards into the finals folder.
    cardnote::ReportCardsNotKept(path, m_Veranstaltungsart, m_Datum, m_modeFinals, m_languageName, this);
    const bool cut = heatfile::ReportCutHeatFiles(*this, this);
    // So is a record beside them that cannot be read whole, or at all: what
    // would be counted from one not read at all waits for a later Open.
    const bool recordsRead = !statuswalk::RecordsRefused(*this, this);
    heatfile::ReportDamagedRecords(m_languageName, statuswalk::DamagedRecords(*this), this);
    // The files are read when the program waits, so after this.
    std::vector<std::string> left;
    const EventAsOpened opened{statusnote::EventFileDigest(path), plat::fileStamp(path)};
    FinishStoppedDeletion(opened, recordsRead ? nullptr : &left);
    FinishInterruptedStatusChange(opened, recordsRead ? nullptr : &left);
    CountStoppedEntry(recordsRead ? nullptr : &left);
    if (!left.empty())
        heatfile::ReportError(m_languageName, "Zaehlen_wartet_auf_Vermerk", left, this);
    // The cut cards were named as counting for nobody: the rows, saved when
    // they were whole, count them no more either.
    if (cut && recordsRead && CurrentRowLayout() == RowLayout::Team) {
        // Nothing is written at Open: the record of games taken off is kept
        // to the games counted in the rows alone, as every rebuild keeps it.
        heatfile::DamagedCards named;
        deductions::Record kept;
        statuswalk::RebuildAfterStatus(*this, -1, std::string(), &named, nullptr, &kept);
        ranking::RankList(*this);
    }
    ScheduleReadAhead();
}

void CGleitorView::ScheduleReadAhead()
{
    if (m_readAheadScheduled)
        return;
    m_readAheadScheduled = true;
    // After every event before it, the repaint of what Open showed too: a
    // zero timer ran ahead of it, and the event list came up a step late.
    // The files first, then the "0"s of the next status change.
    plat::postIdleStep(this, [this] {
        m_readAheadScheduled = false;
        bool more = false;
        // A status change left to steps comes first; the rest after it.
        // A change whose step waits for a message box is stepped on by that
        // step once the box is answered.
        if (m_pendingStatus) {
            more = StepStatusChange() || !m_pendingStatus;
        } else if (m_readAhead.Pending())
            more = m_readAhead.Step(m_cipher) || !m_readAhead.Pending();
        else
            more = statuswalk::MakeZerosAhead(*this);
        if (more)
            ScheduleReadAhead();
    });
}

bool CGleitorView::FinishReadAhead()
{
    FinishStatusChange();
    const bool pending = m_readAhead.Pending();
    while (m_readAhead.Step(m_cipher)) {
    }
    while (statuswalk::MakeZerosAhead(*this)) {
    }
    return pending;
}

void CGleitorView::ClosePaymentDialog()
{
    CloseDialogInSlot(m_pPaymentDlg);
}

void CGleitorView::CloseLaneCardPrintDialog()
{
    CloseDialogInSlot(m_pLaneCardPrintDlg);
}

void CGleitorView::CloseParticipantListDialog()
{
    CloseDialogInSlot(m_pParticipantListDlg);
}

void CGleitorView::CloseSponsorDialog()
{
    CloseDialogInSlot(m_pSponsorDlg);
}

// ------------------------------------------------------------- input commands

void CGleitorView::OnInputTeams()
{
    if (!FinishStatusChangeFirst())
        return;
    OpenDialogInSlot(m_pTeamEntryDlg, ViewDialog::TeamEntry);
}

void CGleitorView::OnInputTargetNames()
{
    // A dialog that is open already keeps its mode and the participant it
    // shows; it only comes to the front.
    auto openOrRaise = [this](DialogSlot& slot, ViewDialog kind) {
        if (!slot) {
            OpenDialogInSlot(slot, kind);
            return;
        }
        slot->raise();
        slot->activateWindow();
    };
    if (m_modeTarget1)
        openOrRaise(m_pTarget1Dlg, ViewDialog::Target1Names);
    if (m_modeTarget2)
        openOrRaise(m_pTarget2Dlg, ViewDialog::Target2Names);
}

void CGleitorView::OnContestData()
{
    // Kind and date name the heat folders.
    if (!FinishStatusChangeFirst())
        return;
    m_noModeYet = false;
    m_teamLoaded = false;
    m_target1Loaded = false;
    OpenDialogInSlot(m_pContestDataDlg, ViewDialog::ContestData);
}

void CGleitorView::OnInputLaneCards()
{
    if (tournament::IsTournamentAborted(*this)) {
        // No card of an aborted tournament is entered, with or without the message.
        if (lang::loadLanguageFile(m_languageFile, m_languageName, true))
            plat::messageBox(lang::messageText(m_languageFile, 62) + "\n",
                             lang::captionText(m_languageFile, lang::Caption::Information),
                             plat::MB_OK | plat::MB_ICONEXCLAMATION, this);
        return;
    }
    if (!FinishStatusChangeFirst())
        return;
    RunModalDialog(ViewDialog::LaneCards);
}

void CGleitorView::OnUpdateInputTeams(CCmdUI& ui)
{
    ui.Enable(m_modeTeam);
    ui.SetCheck(0);
}

void CGleitorView::OnUpdateInputTargetNames(CCmdUI& ui)
{
    ui.Enable(m_modeTarget);
    ui.SetCheck(0);
}

void CGleitorView::OnUpdateInputLaneCards(CCmdUI& ui)
{
    ui.Enable(m_modeTeamLayout && RowCount() > 0);
    ui.SetCheck(0);
}

// ------------------------------------------------------ modeless print dialogs

bool CGleitorView::OpenPrintDialog(DialogSlot& slot, ViewDialog kind)
{
    if (OpenDialogInSlot(slot, kind))
        return true;
    // The slot is empty again, so the command can be tried once more.
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_languageName);
    plat::messageBox(texts.GetValue(lang::kCaptionSection, "Dialog_nicht_erstellt", ""),
                     lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR, this);
    return false;
}

void CGleitorView::OnPrintPaymentConfirmation()
{
    if (m_pPaymentDlg)
        return;
    OpenPrintDialog(m_pPaymentDlg, ViewDialog::Payment);
}

void CGleitorView::OnPrintParticipantList()
{
    // An open window keeps its list or schedule.
    if (m_pParticipantListDlg)
        return;
    m_participantListForSchedule = false;
    if (OpenPrintDialog(m_pParticipantListDlg, ViewDialog::ParticipantList))
        if (IParticipantListPrintDialog* dialog = ParticipantListPrintDialog())
            dialog->ParticipantListPrintState().m_bSchedule = false;
}

void CGleitorView::OnPrintSchedule()
{
    // An open window keeps its list or schedule.
    if (m_pParticipantListDlg)
        return;
    m_participantListForSchedule = true;
    if (OpenPrintDialog(m_pParticipantListDlg, ViewDialog::ParticipantList))
        if (IParticipantListPrintDialog* dialog = ParticipantListPrintDialog())
            dialog->ParticipantListPrintState().m_bSchedule = true;
}

void CGleitorView::OpenLaneCardPrintDialog(bool& printout)
{
    // An open dialog keeps its printout.
    if (m_pLaneCardPrintDlg)
        return;
    if (!OpenPrintDialog(m_pLaneCardPrintDlg, ViewDialog::LaneCardPrint))
        return;
    m_printLaneCards = false;
    m_printTeamStripes = false;
    m_printBlankTeamStripes = false;
    m_printGameResults = false;
    printout = true;
    // The dialog's texts and choices follow the printout just chosen.
    if (auto* dialog = dynamic_cast<CDruckenBahnkartenDlg*>(m_pLaneCardPrintDlg))
        dialog->SetUpForPrintout();
}

void CGleitorView::OnPrintLaneCards()
{
    OpenLaneCardPrintDialog(m_printLaneCards);
}

void CGleitorView::OnPrintTeamStripes()
{
    OpenLaneCardPrintDialog(m_printTeamStripes);
}

void CGleitorView::OnPrintBlankTeamStripes()
{
    OpenLaneCardPrintDialog(m_printBlankTeamStripes);
}

void CGleitorView::OnPrintGameResults()
{
    OpenLaneCardPrintDialog(m_printGameResults);
}

// ----------------------------------------------------------- display settings

void CGleitorView::OnShowQuotient()
{
    m_showQuotient = true;
    m_hideQuotient = false;
}

void CGleitorView::OnHideQuotient()
{
    m_hideQuotient = true;
    m_showQuotient = false;
}

void CGleitorView::OnShowGameResults()
{
    m_showGameResults = true;
    m_hideGameResults = false;
}

void CGleitorView::OnHideGameResults()
{
    m_hideGameResults = true;
    m_showGameResults = false;
}

void CGleitorView::OnRefereeStacked()
{
    m_refereeStacked = true;
    m_refereeSideBySide = false;
}

void CGleitorView::OnRefereeSideBySide()
{
    m_refereeSideBySide = true;
    m_refereeStacked = false;
}

// ------------------------------------------------------------ update handlers

void CGleitorView::OnUpdateDisabled(CCmdUI& ui)
{
    ui.Enable(false);
}

void CGleitorView::OnUpdateSwitchGroups(CCmdUI& ui)
{
    (void)ui;
}

void CGleitorView::OnUpdateTournamentAbort(CCmdUI& ui)
{
    ui.Enable(tournament::TournamentAbortEnabled(*this));
    ui.SetCheck(0);
}

void CGleitorView::OnUpdateResetTournament(CCmdUI& ui)
{
    ui.Enable(RowCount() > 0 && (m_modeTeam || m_modeFinals || m_modeTarget1 || m_modeTarget2));
}

void CGleitorView::OnUpdateCertificate(CCmdUI& ui)
{
    OnUpdateResetTournament(ui);
    ui.SetCheck(0);
}

void CGleitorView::OnUpdateSort(CCmdUI& ui)
{
    ui.Enable(RowCount() > 0);
}

void CGleitorView::OnUpdatePromotionRelegation(CCmdUI& ui)
{
    ui.Enable(RowCount() > 0 && (m_modeTeam || m_modeTarget1 || m_modeTarget2));
    ui.SetCheck(0);
}

void CGleitorView::OnUpdatePrintPaymentConfirmation(CCmdUI& ui)
{
    ui.Enable(RowCount() > 0 && (m_modeTeam || m_modeTarget1 || m_modeTarget2));
    ui.SetCheck(0);
}

void CGleitorView::OnUpdatePrintParticipantList(CCmdUI& ui)
{
    OnUpdatePrintPaymentConfirmation(ui);
}

void CGleitorView::OnUpdatePrintSchedule(CCmdUI& ui)
{
    ui.Enable(m_modeTeam && RowCount() > 0);
    ui.SetCheck(0);
}

void CGleitorView::OnUpdatePrintLaneCards(CCmdUI& ui)
{
    ui.Enable((m_modeTeam || m_modeFinals) && RowCount() > 0);
    ui.SetCheck(0);
}

void CGleitorView::OnUpdatePrintTeamStripes(CCmdUI& ui)
{
    ui.Enable((m_modeTeam && RowCount() > 0) || m_finals3 || m_finals4);
    ui.SetCheck(0);
}

void CGleitorView::OnUpdatePrintGameResults(CCmdUI& ui)
{
    ui.Enable(m_modeTeam && RowCount() > 0);
    ui.SetCheck(0);
}

void CGleitorView::OnUpdatePrintBlankTeamStripes(CCmdUI& ui)
{
    ui.Enable(!m_finals3 && !m_finals4);
    ui.SetCheck(0);
}

void CGleitorView::OnUpdatePrintAssociationResults(CCmdUI& ui)
{
    ui.Enable(m_modeTarget2 && RowCount() > 0);
    ui.SetCheck(0);
}

namespace {
// The quotient and game-results items: only team-type standings print them.
void updateStandingsSetting(CCmdUI& ui, bool teamType, bool on)
{
    ui.Enable(teamType);
    ui.SetCheck(teamType && on ? 1 : 0);
}
} // namespace

void CGleitorView::OnUpdateShowQuotient(CCmdUI& ui)
{
    updateStandingsSetting(ui, (m_modeTeam || m_modeFinals) && RowCount() > 0, m_showQuotient);
}

void CGleitorView::OnUpdateHideQuotient(CCmdUI& ui)
{
    updateStandingsSetting(ui, (m_modeTeam || m_modeFinals) && RowCount() > 0, m_hideQuotient);
}

void CGleitorView::OnUpdateShowGameResults(CCmdUI& ui)
{
    updateStandingsSetting(ui, (m_modeTeam || m_modeFinals) && RowCount() > 0, m_showGameResults);
}

void CGleitorView::OnUpdateHideGameResults(CCmdUI& ui)
{
    updateStandingsSetting(ui, (m_modeTeam || m_modeFinals) && RowCount() > 0, m_hideGameResults);
}

void CGleitorView::OnUpdateRefereeStacked(CCmdUI& ui)
{
    updateStandingsSetting(ui, RowCount() > 0, m_refereeStacked);
}

void CGleitorView::OnUpdateRefereeSideBySide(CCmdUI& ui)
{
    updateStandingsSetting(ui, RowCount() > 0, m_refereeSideBySide);
}

// -------------------------------------------------------------- command table

void CGleitorView::RegisterCommands()
{
    // Every handler runs on the UI thread, the only one that enters the view.
    auto on = [this](int id, std::function<void()> handler, UpdateHandler update = {}) {
        m_commands.On(
            id,
            [this, handler = std::move(handler)] {
                Q_ASSERT(IsUiThread());
                const SaveTroubleOnce once(*this);
                // However the command came (a menu, a key, the row menu, a
                // dialog), it finds a status change left to steps done.
                FinishStatusChange();
                handler();
            },
            std::move(update));
    };
    auto update = [this](void (CGleitorView::*handler)(CCmdUI&)) {
        return [this, handler](CCmdUI& ui) { (this->*handler)(ui); };
    };
    // Commands that put another event in place of the one shown: its changes
    // not saved yet are offered for saving first, and Cancel stops them.
    auto replacing = [this](std::function<void()> command) {
        return [this, command = std::move(command)] {
            if (eventfile::SaveModified(*this))
                command();
        };
    };
    // A mode command starts a new event only when the list holds another layout.
    // Commands that build on the event as it stands: a status change left
    // unfinished is finished first, or they do nothing.
    auto building = [this](std::function<void()> command) {
        return [this, command = std::move(command)] {
            if (FinishStatusChangeFirst())
                command();
        };
    };
    auto changingMode = [this](std::function<bool()> keepsRows, std::function<void()> command) {
        return [this, keepsRows = std::move(keepsRows), command = std::move(command)] {
            if (RowCount() == 0 || keepsRows() || eventfile::SaveModified(*this))
                command();
        };
    };

    // File
    on(cmd::FileNew, replacing([this] { OnNewEvent(); }));
    on(cmd::FileOpen, replacing([this] { eventfile::OnOpenEvent(*this); }));
    on(cmd::FileSave, [this] { eventfile::OnFileSave(*this); });
    on(cmd::FileSaveAs, [this] { eventfile::SaveEventAs(*this); });
    on(cmd::FilePrint, [this] { OnFilePrint(); });
    on(cmd::FilePrintPreview, [this] { OnFilePrintPreview(); });
    on(cmd::FilePrintDirect, [this] { OnFilePrintDirect(); });
    m_commands.OnRange(cmd::RecentFile1, cmd::RecentFile4, [this](int id) {
        Q_ASSERT(IsUiThread());
        FinishStatusChange();
        const int index = id - cmd::RecentFile1;
        IMainFrameAccess* frame = MainFrameAccess();
        // An empty entry names no file and replaces nothing.
        if (frame && !frame->GetRecentFilePath(index).empty() && !eventfile::SaveModified(*this))
            return;
        OnOpenRecentFile(index);
    });

    // Event
    on(cmd::ContestData, [this] { OnContestData(); });
    on(cmd::TeamGroupA, changingMode([this] { return KeepsTeamLayout(); }, [this] { SetupTeamGroupA(); }));
    on(cmd::SwitchGroups, building(replacing([this] { OnSwitchGroups(); })),
       update(&CGleitorView::OnUpdateSwitchGroups));
    on(cmd::Finals, building(replacing([this] { OnFinals(); })));
    on(cmd::SpecialSchedule, replacing([this] { OnSpecialSchedule(); }));
    on(cmd::TeamGroupB, [this] { SetupTeamGroupB(); }, update(&CGleitorView::OnUpdateDisabled));
    on(cmd::Target1Heat, changingMode([this] { return KeepsTargetLayout(1); }, [this] { SetupTarget1Event(); }));
    on(cmd::Target2Heats, changingMode([this] { return KeepsTargetLayout(2); }, [this] { SetupTarget2Event(); }));
    on(cmd::TournamentAbort, [this] { tournament::OnTournamentAbort(*this); },
       update(&CGleitorView::OnUpdateTournamentAbort));
    on(cmd::ResetTournament, [this] { OnResetTournament(); }, update(&CGleitorView::OnUpdateResetTournament));

    // Input
    on(cmd::InputTeams, [this] { OnInputTeams(); }, update(&CGleitorView::OnUpdateInputTeams));
    on(cmd::InputTargetNames, [this] { OnInputTargetNames(); }, update(&CGleitorView::OnUpdateInputTargetNames));
    on(cmd::InputLaneCards, [this] { OnInputLaneCards(); }, update(&CGleitorView::OnUpdateInputLaneCards));

    // Print
    on(cmd::PrintPaymentConfirmation, [this] { OnPrintPaymentConfirmation(); },
       update(&CGleitorView::OnUpdatePrintPaymentConfirmation));
    on(cmd::PrintParticipantList, [this] { OnPrintParticipantList(); },
       update(&CGleitorView::OnUpdatePrintParticipantList));
    on(cmd::PrintSchedule, [this] { OnPrintSchedule(); }, update(&CGleitorView::OnUpdatePrintSchedule));
    on(cmd::PrintLaneCards, [this] { OnPrintLaneCards(); }, update(&CGleitorView::OnUpdatePrintLaneCards));
    on(cmd::PrintTeamStripes, [this] { OnPrintTeamStripes(); }, update(&CGleitorView::OnUpdatePrintTeamStripes));
    on(cmd::PrintGameResults, [this] { OnPrintGameResults(); }, update(&CGleitorView::OnUpdatePrintGameResults));
    on(cmd::PrintBlankTeamStripes, [this] { OnPrintBlankTeamStripes(); },
       update(&CGleitorView::OnUpdatePrintBlankTeamStripes));
    on(cmd::PrintAssociationResults, [this] { OnAssociationResults(); },
       update(&CGleitorView::OnUpdatePrintAssociationResults));
    on(cmd::PrintResultList, [this] { OnResultListPrint(); });
    on(cmd::PreviewResultList, [this] { OnResultListPreview(); });
    on(cmd::PdfRefereeReport, [this] { OnPdfRefereeReport(); });
    on(cmd::PdfStartCardFront, [this] { OnPdfStartCardFront(); });
    on(cmd::PdfStartCardBack, [this] { OnPdfStartCardBack(); });
    on(cmd::PdfStartCardBothSides, [this] { OnPdfStartCardBothSides(); });
    on(cmd::PdfTargetStartCards, [this] { OnPdfTargetStartCards(); });
    on(cmd::PdfCertificates, [this] { OnPdfCertificates(); }, update(&CGleitorView::OnUpdateCertificate));

    // Data: the six saves and loads are never offered.
    on(cmd::DataSaveTeam, [this] { eventfile::OnDatenSaveMannschaft(*this); }, update(&CGleitorView::OnUpdateDisabled));
    on(cmd::DataSaveTarget1, [this] { eventfile::SaveTarget1EventReport(*this); },
       update(&CGleitorView::OnUpdateDisabled));
    on(cmd::DataSaveTarget2, [this] { eventfile::SaveTarget2EventReport(*this); },
       update(&CGleitorView::OnUpdateDisabled));
    on(cmd::DataLoadTeam, [this] { eventfile::OnDatenLoadMannschaft(*this); }, update(&CGleitorView::OnUpdateDisabled));
    on(cmd::DataLoadTarget1, [this] { eventfile::OnDatenLoadZielbewerb1Gang(*this); },
       update(&CGleitorView::OnUpdateDisabled));
    on(cmd::DataLoadTarget2, [this] { eventfile::OnDatenLoadZielbewerb2Gaenge(*this); },
       update(&CGleitorView::OnUpdateDisabled));
    on(cmd::Sort, [this] { ranking::RankList(*this); }, update(&CGleitorView::OnUpdateSort));

    // Blank sheets
    on(cmd::SheetTeamCardFront, [this] { pdf::OpenBlankSheet(*this, "Mannschaftskarte_Vorderseite"); });
    on(cmd::SheetTeamCardBack, [this] { pdf::OpenBlankSheet(*this, "Mannschaftskarte_Rueckseite"); });
    on(cmd::SheetTarget, [this] { pdf::OpenBlankSheet(*this, "Zielbewerb"); });
    on(cmd::SheetRefereeReport, [this] { pdf::OpenBlankSheet(*this, "Spielbericht"); });
    on(cmd::SheetPlayerPass, [this] { pdf::OpenBlankSheet(*this, "Spielerpass"); });
    on(cmd::SheetTournaments, [this] { pdf::OpenBlankSheet(*this, "Turniere"); });

    // Settings
    on(cmd::ShowQuotient, [this] { OnShowQuotient(); }, update(&CGleitorView::OnUpdateShowQuotient));
    on(cmd::HideQuotient, [this] { OnHideQuotient(); }, update(&CGleitorView::OnUpdateHideQuotient));
    on(cmd::ShowGameResults, [this] { OnShowGameResults(); }, update(&CGleitorView::OnUpdateShowGameResults));
    on(cmd::HideGameResults, [this] { OnHideGameResults(); }, update(&CGleitorView::OnUpdateHideGameResults));
    on(cmd::RefereeStacked, [this] { OnRefereeStacked(); }, update(&CGleitorView::OnUpdateRefereeStacked));
    on(cmd::RefereeSideBySide, [this] { OnRefereeSideBySide(); }, update(&CGleitorView::OnUpdateRefereeSideBySide));
    on(cmd::PromotionRelegation, [this] { OnPromotionRelegation(); },
       update(&CGleitorView::OnUpdatePromotionRelegation));
    on(cmd::AssociationSponsors, [this] { OnAssociationSponsors(); });
    on(cmd::Properties, [this] { OnProperties(); });
    on(cmd::PdfReaderPath, [this] { OnPdfReaderPath(); });

    // Miscellaneous
    on(cmd::ClubDataManager, [this] { OnClubDataManager(); });
    on(cmd::Layout, [this] { OnLayout(); });

    // The row menu, its only way in
    on(cmd::RowDisqualify, [this] { OnRowDisqualify(); });
    on(cmd::RowNotPresent, [this] { OnRowNotPresent(); });
    on(cmd::RowExcused, [this] { OnRowExcused(); });
    on(cmd::RowReadmit, [this] { OnRowReadmit(); });
    on(cmd::RowDelete, [this] { OnRowDelete(); });
    on(cmd::RowSmallPenalty, [this] { OnRowSmallPenalty(); });
    on(cmd::RowBigPenalty, [this] { OnRowBigPenalty(); });
    on(cmd::RowLiftSmallPenalty, [this] { OnRowLiftSmallPenalty(); });
    on(cmd::RowLiftBigPenalty, [this] { OnRowLiftBigPenalty(); });
}
