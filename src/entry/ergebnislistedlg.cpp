/*
 * Shows the results of the owner's current heat in a modeless window with a banner and a
 * six-column list. Open creates the window as a child of the owner, and CreateAndFill builds the
 * controls, fills them and shows it; Fill needs the controls to exist. Fill takes the games from
 * the heat file, lets resultlist turn them into rows and copies texts and colours into the list.
 * The buttons and reject all end in ReleaseThroughOwner, which hides the window and leaves its
 * deletion to the owner.
 */
#include "entry/ergebnislistedlg.h"

#include "controls/cellstylelistctrl.h"
#include "controls/controlid.h"
#include "core/inifile.h"
#include "core/language.h"
#include "entry/bahnkartendlg.h"
#include "event/viewdata.h"
#include "platform/text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr const char* kSection = "Ergebnisliste";
constexpr const char* kPrintSection = "Drucken_Mannschaft_Bahnkarten";

QColor colourOf(resultlist::Colour colour)
{
    switch (colour) {
    case resultlist::Colour::Red:
        return QColor(255, 0, 0);
    case resultlist::Colour::Blue:
        return QColor(0, 0, 255);
    case resultlist::Colour::Green:
        return QColor(0, 255, 0);
    case resultlist::Colour::None:
        break;
    }
    // An invalid QColor stands for no colour; Fill skips Colour::None before it gets here.
    return {};
}

} // namespace

CErgebnisListeDlg::CErgebnisListeDlg(CBahnkartenDlg& owner, QWidget* parent)
    : QDialog(parent)
    , m_owner(owner)
{
    setModal(false);
    setWindowTitle(QStringLiteral("Ergebnisliste"));
}

QWidget* CErgebnisListeDlg::Open(CBahnkartenDlg& owner)
{
    // A window of the modal lane-card dialog: one without a parent would
    // open behind it and take no input while the dialog runs.
    auto* dialog = new CErgebnisListeDlg(owner, &owner);
    dialog->CreateAndFill();
    return dialog;
}

void CErgebnisListeDlg::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    m_resultList = new CCellStyleListCtrl(this);
    SetDlgCtrlID(m_resultList, 1151);
    outer->addWidget(m_resultList, 1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(m_ok, 1);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(m_cancel, 2);
    m_cancel->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    // The list was laid out 485 x 154 dialog units.
    resize(750, 320);
    connect(m_ok, &QPushButton::clicked, this, [this] { OnButtonOk(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnButtonCancel(); });
}

bool CErgebnisListeDlg::CreateAndFill()
{
    BuildControls();
    const CGleitorViewData& view = m_owner.GetView();
    // The pair view is for finals with neither m_finals3 nor m_finals4 set; those two use the
    // group fill with the schedule's lane count.
    Fill(view.m_modeFinals && !view.m_finals3 && !view.m_finals4);
    show();
    return true;
}

void CErgebnisListeDlg::Fill(bool finalPairs)
{
    CGleitorViewData& view = m_owner.GetView();
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, view.m_languageName);
    auto text = [&texts](const char* section, const char* key) { return texts.GetValue(section, key, ""); };

    setWindowTitle(plat::toQString(text(kSection, finalPairs ? "DlgTextFinale" : "DlgText")));
    m_ok->setText(plat::toQString(text(kSection, "BtnOK")));
    m_cancel->setText(plat::toQString(text(kSection, "BtnCancel")));

    m_banner.SetHeight(50);
    m_banner.SetFontSizes(25, 16);
    m_banner.SetAlignment(CBannerCtrl::AlignCentreText);
    m_banner.SetBackgroundColor(QColor(128, 255, 255));
    m_banner.SetTextColor(QColor(255, 0, 0));
    m_banner.SetTitle(text(kSection, "Header_Ergebnisse_fuer_Durchgang") + "  " + m_owner.GetHeatComboText());
    m_banner.Create(this);
    m_banner.MoveSiblingsDown(this);

    m_resultList->SetExtendedStyle(CCellStyleListCtrl::LVS_EX_FULLROWSELECT);
    m_listFont = QFont(QStringLiteral("Arial"));
    m_listFont.setPixelSize(20);
    m_listFont.setWeight(QFont::Normal);
    m_listFont.setStyleHint(QFont::SansSerif);
    m_resultList->setFont(m_listFont);

    using L = CCellStyleListCtrl;
    const struct {
        const char* key;
        int width;
        int format;
    } columns[] = {{"Spalte0", 50, L::LVCFMT_LEFT},   {"Spalte1", 100, L::LVCFMT_CENTER},
                   {"Spalte2", 120, L::LVCFMT_LEFT},  {"Spalte3", 100, L::LVCFMT_CENTER},
                   {"Spalte4", 120, L::LVCFMT_LEFT},  {"Spalte5", 100, L::LVCFMT_CENTER}};
    int index = 0;
    // The order of the table gives the column numbers, which must match the six cells and colours
    // of a resultlist::Row.
    for (const auto& column : columns)
        m_resultList->InsertColumn(index++, text(kSection, column.key), column.format, column.width, -1);

    // A heat file that is not there yet is made empty, as the lane-card entry would.
    resultlist::StoredGames games;
    // Without a path, or when both ways of loading fail, games stays as constructed and the rows
    // are still built. The read-only load is tried only after the first one failed.
    if (const auto path = resultlist::HeatFilePath(view, m_owner.GetHeat())) {
        CIniTextFile heat(4);
        if (heat.LoadPath(*path, false, true, true, false) || heat.LoadPathReadOnly(*path, true))
            games = resultlist::ReadStoredGames(heat, view.m_cipher);
    }
    const resultlist::Texts fillTexts{text(kPrintSection, "kein_spiel"), text(kPrintSection, "kein_ergebnis"),
                                      standings::ReadStatusTexts(texts)};
    // A special schedule and finals with m_finals3 or m_finals4 take the lane count from the
    // owner. Otherwise two list entries make a lane and an odd one is dropped, so 13 entries give
    // 6. The pair fill does not use the count.
    const bool schedule = view.m_modeSpecialSchedule || (view.m_modeFinals && (view.m_finals3 || view.m_finals4));
    const int lanes = schedule ? m_owner.GetScheduleLaneCount() : view.m_list.GetItemCount() / 2;
    const std::vector<resultlist::Row> rows =
        finalPairs ? resultlist::FillFinalPairResults(view.m_list, games, fillTexts)
                   : resultlist::FillGroupResults(view.m_list, m_owner.GetPairing(), lanes, games, fillTexts);

    for (size_t r = 0; r < rows.size(); ++r) {
        // The first cell comes with the row itself, so the text loop starts at 1, while the colour
        // loop starts at 0.
        const int item = m_resultList->InsertItem(static_cast<int>(r), rows[r].cells[0]);
        for (int column = 1; column < 6; ++column)
            m_resultList->SetItemText(item, column, rows[r].cells[static_cast<size_t>(column)]);
        for (int column = 0; column < 6; ++column) {
            const resultlist::Colour colour = rows[r].colours[static_cast<size_t>(column)];
            if (colour == resultlist::Colour::None)
                continue;
            m_resultList->SetItemTextColor(item, column, colourOf(colour), false);
            m_resultList->SetItemFontStyle(item, column, L::StyleTextColor, false);
        }
    }
    m_resultList->SetExtendedStyle(L::LVS_EX_FULLROWSELECT | L::LVS_EX_GRIDLINES);
    m_resultList->setFont(m_listFont);

    // The widths follow the list's large font: the window takes them all in.
    int total = 0;
    for (int column = 0; column < m_resultList->GetColumnCount(); ++column)
        total += m_resultList->header()->sectionSize(column);
    // Room for the vertical scroll bar is kept even while it is hidden, so that its appearing does
    // not cover the last column.
    const int frame = m_resultList->frameWidth() * 2 + m_resultList->verticalScrollBar()->sizeHint().width();
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // The window only grows here: columns of 800 with 20 for frame and bar and 22 for margins give
    // 842, while a sum below the present width changes nothing.
    resize(std::max(width(), total + frame + margins), height());
}

void CErgebnisListeDlg::ReleaseThroughOwner()
{
    // Closing twice before the timer fires posts one release only.
    if (m_releasing)
        return;
    m_releasing = true;
    hide();
    // The owner deletes this window: not from inside one of its own handlers.
    QPointer<CBahnkartenDlg> owner(&m_owner);
    // With this as context the call is dropped if the window dies first, and the QPointer is null
    // if the owner is gone by then.
    QTimer::singleShot(0, this, [owner] {
        if (owner)
            owner->ReleaseResultList();
    });
}

void CErgebnisListeDlg::OnButtonOk()
{
    ReleaseThroughOwner();
}

void CErgebnisListeDlg::OnButtonCancel()
{
    ReleaseThroughOwner();
}

// QDialog calls this for Escape and for closing the window. The base version is not called, so
// these take the same road as the buttons.
void CErgebnisListeDlg::reject()
{
    OnButtonCancel();
}
