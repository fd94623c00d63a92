#include "entry/teilnehmerlistedlg.h"

#include "controls/controlid.h"
#include "core/inifile.h"
#include "core/language.h"
#include "entry/slotdialog.h"
#include "platform/text.h"
#include "view/viewdata.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kSection = "Drucken_Mannschaft_Bahnkarten";

template <typename W> W* withId(W* widget, int id)
{
    SetDlgCtrlID(widget, id);
    return widget;
}

} // namespace

CTeilnehmerlisteDlg::CTeilnehmerlisteDlg(CGleitorViewData& view, Handlers handlers, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_handlers(std::move(handlers))
{
    setModal(false);
}

void CTeilnehmerlisteDlg::BuildControls()
{
    auto* outer = new QVBoxLayout(this);
    m_listGroup = withId(new QGroupBox(this), 1107);
    auto* groupLayout = new QVBoxLayout(m_listGroup);
    m_oneListCheck = withId(new QCheckBox(m_listGroup), 1108);
    m_twoListsCheck = withId(new QCheckBox(m_listGroup), 1109);
    m_twoListsCheck->hide();
    groupLayout->addWidget(m_oneListCheck);
    auto* groupRow = new QHBoxLayout;
    groupRow->addStretch(1);
    groupRow->addWidget(m_listGroup);
    groupRow->addStretch(1);
    outer->addLayout(groupRow);
    connect(m_oneListCheck, &QCheckBox::clicked, this, [this] { OnCheckOneList(); });

    const PrintButtonRow buttons = AddPrintButtonRow(
        this, outer, 1066, [this] { OnButtonPrint(); }, [this] { OnButtonPreview(); }, [this] { OnButtonClose(); });
    m_printButton = buttons.print;
    m_previewButton = buttons.preview;
    m_closeButton = buttons.close;
}

bool CTeilnehmerlisteDlg::OneListPerPage() const
{
    return m_oneListCheck && m_oneListCheck->isChecked();
}

bool CTeilnehmerlisteDlg::CreateAndInit()
{
    if (!m_listGroup)
        BuildControls();
    CIniTextFile texts(4);
    lang::loadLanguageFile(texts, m_view.m_languageName);
    auto text = [&texts](const char* key) { return plat::toQString(texts.GetValue(kSection, key, "")); };
    m_listGroup->setTitle(text(m_state.m_bSchedule ? "DlgText_Spielplan_" : "DlgText_Teilnehmerliste"));
    m_oneListCheck->setText(text("1_Liste"));
    m_twoListsCheck->setText(text("2_Listen"));
    m_printButton->setText(text("Drucken"));
    m_previewButton->setText(text("Seitenansicht"));
    m_closeButton->setText(text("Schliessen"));
    m_printButton->setEnabled(false);
    m_previewButton->setEnabled(false);
    show();
    return true;
}

void CTeilnehmerlisteDlg::OnCheckOneList()
{
    m_printButton->setEnabled(true);
    m_previewButton->setEnabled(true);
    m_oneListCheck->setChecked(true);
    m_twoListsCheck->setChecked(false);
    m_state.m_chk1ListPerPage = true;
}

void CTeilnehmerlisteDlg::OnButtonPrint()
{
    if (m_closing)
        return;
    // The job still reads this window's choice while it runs.
    hide();
    if (m_handlers.print)
        m_handlers.print();
    CloseThroughView();
}

void CTeilnehmerlisteDlg::OnButtonPreview()
{
    if (m_handlers.preview)
        m_handlers.preview();
}

void CTeilnehmerlisteDlg::OnButtonClose()
{
    CloseThroughView();
}

void CTeilnehmerlisteDlg::reject()
{
    OnButtonClose();
}

void CTeilnehmerlisteDlg::CloseThroughView()
{
    if (m_closing)
        return;
    m_closing = true;
    EndSlotDialog(this, m_handlers.close, m_view.m_pParticipantListDlg);
}
