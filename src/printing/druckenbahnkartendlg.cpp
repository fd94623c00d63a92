/*
 * Builds the print dialog's controls in code, fills and enables them for the printout that the
 * view's flags name, and copies their contents into the inherited print state before a run. The
 * constructor builds the controls, CreateAndInit fills the fixed lists and shows the window, and
 * SetUpForPrintout then reads the flags, which must be set by that time. Printing and previewing
 * both pass through UpdateData and PrepareRun, and a refused run leaves the dialog open. A
 * finished print, the close button and reject all end in EndSlotDialog.
 */
#include "printing/druckenbahnkartendlg.h"

#include "controls/controlid.h"
#include "controls/editfields.h"
#include "controls/numberfield.h"
#include "controls/resourceimages.h"
#include "controls/slotdialog.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "platform/text.h"
#include "results/schedulexml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr const char* kSection = "Drucken_Mannschaft_Bahnkarten";

// Both ends are included. With `to` below `from`, as for an event of no heats, the box is left
// without entries.
void fillNumbers(QComboBox* box, int from, int to)
{
    box->clear();
    for (int n = from; n <= to; ++n)
        box->addItem(QString::number(n));
}

} // namespace

CDruckenBahnkartenDlg::CDruckenBahnkartenDlg(CGleitorViewData& view, ViewCalls calls, QWidget* parent)
    : QDialog(parent)
    , CLaneCardPrint(view)
    , m_event(view)
    , m_calls(std::move(calls))
    , m_heatCheck(view, this)
{
    // A window of its own beside the main window, as a modeless dialog is.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // This caption stands until SetTexts replaces it with the one for the chosen printout.
    setWindowTitle(QStringLiteral("Bahnkarten drucken"));
    BuildControls();
}

CDruckenBahnkartenDlg::~CDruckenBahnkartenDlg() = default;

void CDruckenBahnkartenDlg::BuildControls()
{
    // Dialog units of the dialog's font: a quarter of the average character
    // width across, an eighth of the line height down.
    const QFontMetrics metrics(font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The string has 52 letters, so an advance of 364 pixels makes 7 a letter and 1.75 a unit; an
    // x of 15 then becomes 26.25 and is cut to pixel 26.
    const double unitX = metrics.horizontalAdvance(alphabet) / 52.0 / 4.0;
    const double unitY = metrics.height() / 8.0;
    auto place = [&](QWidget* widget, int x, int y, int w, int h) {
        widget->setGeometry(int(x * unitX), int(y * unitY), int(w * unitX), int(h * unitY));
    };
    // The controls have absolute positions and no layout to move them, so the window keeps one
    // size.
    setFixedSize(int(411 * unitX), int(153 * unitY));

    // The frames first, so that the controls lie on them.
    m_grpArt = withId(new QGroupBox(QStringLiteral("Mannschaftsschiessen"), this), 1063);
    place(m_grpArt, 15, 10, 136, 66);
    m_grpHeats = withId(new QGroupBox(QStringLiteral("Drucken bestimmter Durchgänge"), this), 1218);
    place(m_grpHeats, 15, 80, 136, 42);
    m_grpBlank = withId(new QGroupBox(QStringLiteral("Mannschaftsstreifen ohne Namen"), this), 1221);
    place(m_grpBlank, 164, 10, 136, 42);
    m_grpSettings = withId(new QGroupBox(QStringLiteral("Einstellungen"), this), 1223);
    place(m_grpSettings, 309, 10, 95, 51);
    m_grpOrientation = withId(new QGroupBox(QStringLiteral("Orientierung"), this), 1070);
    place(m_grpOrientation, 164, 80, 136, 42);
    m_grpRound = withId(new QGroupBox(QStringLiteral("Einstellung Runde"), this), 1348);
    place(m_grpRound, 308, 80, 95, 31);

    m_chkOne = withId(new QCheckBox(QStringLiteral("1 Bahnkarte / Seite"), this), 1067);
    place(m_chkOne, 27, 25, 116, 10);
    m_chkTwo = withId(new QCheckBox(QStringLiteral("2 Bahnkarten / Seite"), this), 1068);
    place(m_chkTwo, 27, 42, 116, 10);
    // Made without a text: SetTexts supplies one when lane cards are printed.
    m_chkFour = withId(new QCheckBox(this), 1071);
    place(m_chkFour, 27, 59, 116, 10);
    m_chkThree = withId(new QCheckBox(QStringLiteral("3 Bahnkarten / Seite"), this), 1069);
    place(m_chkThree, 227, 116, 65, 10);
    m_chkThree->hide();

    m_lblVon = withId(new QLabel(QStringLiteral("von"), this), 1219);
    place(m_lblVon, 53, 92, 19, 8);
    m_cbVon = editCombo(this, 1054);
    AcceptNumbers(m_cbVon, NumberKind::Whole);
    place(m_cbVon, 79, 90, 26, 12);
    m_lblBis = withId(new QLabel(QStringLiteral("bis"), this), 1220);
    place(m_lblBis, 53, 106, 20, 8);
    m_cbBis = editCombo(this, 1056);
    AcceptNumbers(m_cbBis, NumberKind::Whole);
    place(m_cbBis, 79, 105, 26, 12);

    m_lblTeamCount = withId(new QLabel(QStringLiteral("Anzahl der Mannschaften:"), this), 1222);
    place(m_lblTeamCount, 170, 29, 88, 8);
    m_cbTeamCount = editCombo(this, 1057);
    AcceptNumbers(m_cbTeamCount, NumberKind::Whole);
    place(m_cbTeamCount, 263, 27, 26, 12);
    m_chkCut = withId(new QCheckBox(this), 1077);
    place(m_chkCut, 164, 63, 116, 10);

    m_lblLineHeight = withId(new QLabel(QStringLiteral("Zeilenhöhe:"), this), 1224);
    place(m_lblLineHeight, 314, 25, 47, 8);
    m_cbLineHeightBox = editCombo(this, 1058);
    place(m_cbLineHeightBox, 367, 23, 31, 12);
    m_lblFontSize = withId(new QLabel(QStringLiteral("Schriftgrösse:"), this), 1225);
    place(m_lblFontSize, 314, 42, 47, 8);
    m_cbFontSizeBox = editCombo(this, 1059);
    AcceptNumbers(m_cbFontSizeBox, NumberKind::Whole, 3);
    place(m_cbFontSizeBox, 367, 40, 31, 12);

    m_icon = withId(new QLabel(this), 1073);
    place(m_icon, 182, 93, 20, 20);
    m_icon->setAlignment(Qt::AlignCenter);
    m_chkPortraitBox = withId(new QCheckBox(QStringLiteral("Hochformat"), this), 1075);
    place(m_chkPortraitBox, 221, 100, 66, 10);
    m_chkLandscapeBox = withId(new QCheckBox(QStringLiteral("Querformat"), this), 1076);
    place(m_chkLandscapeBox, 169, 117, 51, 10);
    m_chkLandscapeBox->hide();

    m_lblRound = withId(new QLabel(QStringLiteral("Runde:"), this), 1226);
    place(m_lblRound, 314, 93, 47, 8);
    m_cbRundeBox = editCombo(this, 1060);
    AcceptNumbers(m_cbRundeBox, NumberKind::Whole);
    place(m_cbRundeBox, 368, 91, 31, 12);

    m_btnPrint = withId(new QPushButton(QStringLiteral("Drucken"), this), 1055);
    place(m_btnPrint, 18, 132, 50, 14);
    m_btnPreview = withId(new QPushButton(QStringLiteral("Seitenansicht"), this), 1066);
    place(m_btnPreview, 179, 132, 50, 14);
    // Enter previews rather than prints, unless another button has the focus.
    m_btnPreview->setDefault(true);
    m_btnClose = withId(new QPushButton(QStringLiteral("Schliessen"), this), 2);
    place(m_btnClose, 354, 132, 50, 14);

    // clicked is not emitted by setChecked, so the handlers can set and clear these boxes without
    // calling one another.
    connect(m_chkOne, &QCheckBox::clicked, this, [this] { OnOnePerPage(); });
    connect(m_chkTwo, &QCheckBox::clicked, this, [this] { OnTwoPerPage(); });
    connect(m_chkFour, &QCheckBox::clicked, this, [this] { OnFourPerPage(); });
    connect(m_chkPortraitBox, &QCheckBox::clicked, this, [this] { OnPortrait(); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this] { OnPreview(); });
    connect(m_btnClose, &QPushButton::clicked, this, [this] { OnClose(); });
    // Both boxes must exist by now, as Connect hooks into their line edits.
    m_heatCheck.Connect(m_cbVon, m_cbBis);
}

// Comes before SetUpForPrintout and does not look at the kind of printout itself, so that what is
// filled here suits them all.
bool CDruckenBahnkartenDlg::CreateAndInit()
{
    m_chkPortraitBox->setChecked(true);
    OnPortrait();
    // A first value: PrepareRun computes it again from the flags and boxes that hold when the run
    // starts.
    LanesPerHeat = ComputeLanesPerHeat();
    // Both buttons wait for the number of cards a page, since no such box is checked yet;
    // OnPerPage enables them.
    m_btnPrint->setEnabled(false);
    m_btnPreview->setEnabled(false);
    m_cbLineHeightBox->clear();
    for (const char* height : {"0.2", "0.3", "0.4", "0.5"})
        m_cbLineHeightBox->addItem(QString::fromLatin1(height));
    m_cbLineHeightBox->setCurrentIndex(0);
    fillNumbers(m_cbFontSizeBox, 6, 19);
    m_cbFontSizeBox->setCurrentText(QStringLiteral("9"));
    show();
    return true;
}

// The flags are tested in a fixed order: lane cards come before named team stripes, those before
// blank stripes, and the game results are what remains when none of the three is set. Both kinds
// of stripes share the per-page labels but have captions of their own.
void CDruckenBahnkartenDlg::SetTexts(const CIniTextFile& texts)
{
    const CGleitorViewData& view = View();
    auto value = [&texts](const char* key) { return plat::toQString(texts.GetValue(kSection, key, "")); };
    const bool laneCards = view.m_printLaneCards;
    const bool stripes = view.m_printTeamStripes || view.m_printBlankTeamStripes;

    const char* caption = laneCards ? "DlgText"
                          : view.m_printTeamStripes ? "DlgText_Mannschaftsstreifen"
                          : view.m_printBlankTeamStripes ? "DlgText_Mannschaftsstreifen_ohne_Namen"
                                                         : "DlgText_Spielergebnisse";
    setWindowTitle(value(caption));
    m_grpArt->setTitle(value("Art"));
    m_grpOrientation->setTitle(value("Orientierung"));
    m_chkOne->setText(value(laneCards ? "1_Bahnkarte" : stripes ? "1_Mannschaftsstreifen" : "1_Spielergebnis"));
    m_chkTwo->setText(value(laneCards ? "2_Bahnkarten" : stripes ? "2_Mannschaftsstreifen" : "2_Spielergebnisse"));
    m_chkThree->setText(value(laneCards ? "3_Bahnkarten" : stripes ? "3_Mannschaftsstreifen" : "3_Spielergebnisse"));
    // For the other printouts the box keeps the text it had, and SetUpForPrintout disables it.
    if (laneCards)
        m_chkFour->setText(value("4_Bahnkarten"));
    m_chkCut->setText(value("Schneidlinie"));
    m_grpBlank->setTitle(value("Mannschaftsstreifen_ohne_Namen"));
    m_lblTeamCount->setText(value("Anzahl_Mannschaften"));
    m_grpSettings->setTitle(value("Einstellungen_Drucken"));
    m_lblLineHeight->setText(value("Zeilenhoehe"));
    m_lblFontSize->setText(value("Schriftgroesse"));
    // The finals keep the frame's own words for a range they do not offer.
    if (!laneCards || !view.m_modeFinals) {
        m_grpHeats->setTitle(value("Bestimmte_Durchgaenge"));
        m_lblVon->setText(value("von_Durchgang"));
        m_lblBis->setText(value("bis_Durchgang"));
    }
    m_chkPortraitBox->setText(value("Hochformat"));
    m_grpRound->setTitle(value("Einstellung_Runde"));
    m_lblRound->setText(value("Einstellung_Runde_Runde"));
    m_btnPrint->setText(value("Button_Drucken"));
    m_btnPreview->setText(value("Button_Seitenansicht"));
    m_btnClose->setText(value("Button_Schliessen"));
}

// The controls are siblings of the frame, not its children, so disabling the frame alone would
// leave them usable. Membership goes by position: the "von" label, placed at 53, 92 and 19 by 8
// units, has its centre at about 62, 96 and so lies in the heats frame, which spans 15 to 151
// across and 80 to 122 down. Moving a label or box out of its frame takes it out of the group.
void CDruckenBahnkartenDlg::EnableGroup(QGroupBox* group, bool enable)
{
    // A group is its frame with the labels and boxes that stand in it.
    group->setEnabled(enable);
    const QRect frame = group->geometry();
    // Direct children share the frame's coordinates, so their centres can be compared without
    // mapping.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == group || qobject_cast<QGroupBox*>(child) || qobject_cast<QPushButton*>(child))
            continue;
        // Check boxes inside a frame are passed over and keep their own state.
        if (qobject_cast<QLabel*>(child) || qobject_cast<QComboBox*>(child))
            if (frame.contains(child->geometry().center()))
                child->setEnabled(enable);
    }
}

// After the part common to all printouts there are three ways out: without lane cards the heat
// range is switched off; a final offers no range to choose; otherwise both boxes are filled with
// the event's heats and the whole range is preselected.
void CDruckenBahnkartenDlg::SetUpForPrintout()
{
    CGleitorViewData& view = m_event;
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, view.m_languageName);
    SetTexts(texts);
    m_chkCut->setChecked(true);

    const bool laneCards = view.m_printLaneCards;
    // DispatchOtherPrintout has layouts of one and two sheets a page for the other printouts, so
    // four a page is left to the lane cards.
    m_chkFour->setEnabled(laneCards);
    EnableGroup(m_grpBlank, view.m_printBlankTeamStripes);
    if (view.m_printBlankTeamStripes) {
        fillNumbers(m_cbTeamCount, 2, 30);
        m_cbTeamCount->setCurrentText(QStringLiteral("2"));
    }
    EnableGroup(m_grpSettings, !laneCards);
    EnableGroup(m_grpRound, view.m_printGameResults);
    if (view.m_printGameResults) {
        fillNumbers(m_cbRundeBox, 1, 2);
        // A current round of 0 or less is shown as round 1.
        m_cbRundeBox->setCurrentText(QString::number(view.m_currentRound > 0 ? view.m_currentRound : 1));
    }

    if (!laneCards) {
        EnableGroup(m_grpHeats, false);
        return;
    }
    if (view.m_modeFinals) {
        // Both boxes get the same text, so PrepareRun reads two equal limits and does not refuse
        // the range.
        m_cbVon->setEditText(QString());
        m_cbBis->setEditText(QString());
        EnableGroup(m_grpHeats, false);
        if (view.m_finals3 || view.m_finals4) {
            m_chkOne->setEnabled(false);
            // The boxes are disabled but UpdateData still reads them, so the fixed range 1 to 3
            // reaches PrepareRun.
            m_cbVon->setEditText(QStringLiteral("1"));
            m_cbBis->setEditText(QStringLiteral("3"));
        }
        return;
    }
    // This number must agree with CHeatRangeCheck::HighestHeat, which judges what the user types:
    // the number of list rows, or the schedule's heats for a special schedule.
    int heats = view.m_list.GetItemCount();
    if (view.m_modeSpecialSchedule) {
        // The schedule is loaded before its heat count is read, since loading puts the count into
        // the view.
        schedule::LoadIntoView(view);
        heats = view.m_scheduleHeatCount;
    }
    EnableGroup(m_grpHeats, true);
    fillNumbers(m_cbVon, 1, heats);
    fillNumbers(m_cbBis, 1, heats);
    m_cbVon->setEditText(QStringLiteral("1"));
    m_cbBis->setEditText(QString::number(heats));
}

// A click on the checked box has just unchecked it, so it is checked again here; with the
// landscape box hidden, portrait stays the one orientation on offer.
void CDruckenBahnkartenDlg::OnPortrait()
{
    m_chkLandscapeBox->setChecked(false);
    m_chkPortraitBox->setChecked(true);
    m_icon->setPixmap(QPixmap::fromImage(ResourceIcon(186)));
}

// Makes the per-page boxes exclude one another, which plain check boxes do not do by themselves.
// The hidden box for three a page is cleared along with the rest.
void CDruckenBahnkartenDlg::OnPerPage(QCheckBox* clicked)
{
    m_btnPrint->setEnabled(true);
    m_btnPreview->setEnabled(true);
    for (QCheckBox* box : {m_chkOne, m_chkTwo, m_chkThree, m_chkFour})
        if (box != clicked)
            box->setChecked(false);
}

void CDruckenBahnkartenDlg::OnOnePerPage()
{
    OnPerPage(m_chkOne);
}

void CDruckenBahnkartenDlg::OnTwoPerPage()
{
    OnPerPage(m_chkTwo);
}

void CDruckenBahnkartenDlg::OnFourPerPage()
{
    OnPerPage(m_chkFour);
}

// Copies enabled and disabled controls alike, partly into m_state and partly into inherited
// members. The layouts work from these copies, so a change in the window counts only after the
// next call. The box for three a page is not copied.
void CDruckenBahnkartenDlg::UpdateData()
{
    m_state.m_chk1PerPage = m_chkOne->isChecked();
    m_state.m_chk2PerPage = m_chkTwo->isChecked();
    m_state.m_chk4PerPage = m_chkFour->isChecked();
    m_state.m_chkLandscape = m_chkLandscapeBox->isChecked();
    m_state.m_cbVon = comboText(m_cbVon);
    m_state.m_cbBis = comboText(m_cbBis);
    m_state.m_cbTeamCount = comboText(m_cbTeamCount);
    m_chkCutLine = m_chkCut->isChecked();
    m_chkPortrait = m_chkPortraitBox->isChecked();
    m_cbLineHeight = comboText(m_cbLineHeightBox);
    m_cbFontSize = comboText(m_cbFontSizeBox);
    m_cbRunde = comboText(m_cbRundeBox);
}

// Takes the same steps as the two buttons but neither calls the view nor closes the window; the
// caller learns from the result whether the run may start.
bool CDruckenBahnkartenDlg::TakeChoicesForJob(bool preview)
{
    UpdateData();
    if (preview)
        ResetStepping();
    return PrepareRun(this);
}

void CDruckenBahnkartenDlg::OnPrint()
{
    UpdateData();
    // A refused range, such as "von" 5 with "bis" 3, keeps the window open for the user to correct
    // it.
    if (!PrepareRun(this))
        return;
    if (m_calls.print)
        m_calls.print();
    // Ending the slot comes last: the print before it still needs this object's choices, and
    // nothing touches the dialog afterwards.
    EndSlotDialog(this, m_calls.close, m_event.m_pLaneCardPrintDlg);
}

void CDruckenBahnkartenDlg::OnPreview()
{
    UpdateData();
    // PrepareRun does not rewind the counters, so this makes the preview begin again at the first
    // card.
    ResetStepping();
    if (!PrepareRun(this))
        return;
    if (m_calls.preview)
        m_calls.preview();
}

void CDruckenBahnkartenDlg::OnClose()
{
    EndSlotDialog(this, m_calls.close, m_event.m_pLaneCardPrintDlg);
}

// QDialog sends both Escape and the title bar's close button here. Its own reject would merely
// hide the window; this one ends the slot as the close button does.
void CDruckenBahnkartenDlg::reject()
{
    OnClose();
}
