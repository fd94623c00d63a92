/*
 * Ends the modeless dialogs of the view's slots and runs the shared print window. The button row's
 * clicks and reject lead to the OnButton methods; printing and closing both finish in
 * EndSlotDialog, after which the window may no longer exist. A derived window calls AddButtonRow
 * before SetButtonTexts, which writes to the buttons made there.
 */
#include "controls/slotdialog.h"

#include "controls/controlid.h"
#include "core/inifile.h"
#include "platform/text.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QWidget>

void EndSlotDialog(QWidget* dialog, const std::function<void()>& closeHandler, DialogSlot& slot)
{
    dialog->hide();
    // The handler is called through a copy, since the reference may lead into the dialog that is
    // destroyed during the call.
    if (closeHandler) {
        // The view destroys the dialog: nothing of it is touched afterwards.
        const std::function<void()> handler = closeHandler;
        handler();
        return;
    }
    if (slot == dialog)
        slot = nullptr;
    // Deletion waits for the event loop, so a button click still running inside the dialog can
    // return.
    dialog->deleteLater();
}

CPrintSlotDialog::CPrintSlotDialog(CGleitorViewData& view, DialogSlot CGleitorViewData::*slot, Handlers handlers,
                                   QWidget* parent)
    : QDialog(parent)
    , m_view(view)
    , m_slot(slot)
    , m_handlers(std::move(handlers))
{
    setModal(false);
}

void CPrintSlotDialog::AddButtonRow(QBoxLayout* layout, int previewId)
{
    auto button = [this](int id, void (CPrintSlotDialog::*onClick)()) {
        auto* b = new QPushButton(this);
        SetDlgCtrlID(b, id);
        // Otherwise the focused button would take over Enter from the default one.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, onClick] { (this->*onClick)(); });
        return b;
    };
    m_printButton = button(1055, &CPrintSlotDialog::OnButtonPrint);
    m_previewButton = button(previewId, &CPrintSlotDialog::OnButtonPreview);
    m_closeButton = button(2, &CPrintSlotDialog::OnButtonClose);
    m_printButton->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addWidget(m_printButton);
    row->addWidget(m_previewButton);
    row->addWidget(m_closeButton);
    layout->addLayout(row);
}

void CPrintSlotDialog::SetButtonTexts(const CIniTextFile& texts)
{
    auto text = [&texts](const char* key) {
        return plat::toQString(texts.GetValue("Drucken_Mannschaft_Bahnkarten", key, ""));
    };
    m_printButton->setText(text("Drucken"));
    m_previewButton->setText(text("Seitenansicht"));
    m_closeButton->setText(text("Schliessen"));
}

void CPrintSlotDialog::OnButtonPrint()
{
    if (m_closing)
        return;
    hide();
    if (m_handlers.print)
        m_handlers.print();
    OnButtonClose();
}

void CPrintSlotDialog::OnButtonPreview()
{
    if (m_handlers.preview)
        m_handlers.preview();
}

void CPrintSlotDialog::OnButtonClose()
{
    if (m_closing)
        return;
    // Set before the handler runs, so a second close request during it returns early.
    m_closing = true;
    EndSlotDialog(this, m_handlers.close, m_view.*m_slot);
}

void CPrintSlotDialog::reject()
{
    OnButtonClose();
}
