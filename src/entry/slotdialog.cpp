/*
 * Ends a modeless dialog, through the view's close handler or by emptying its slot, and builds the
 * button row of the print windows.
 */
#include "entry/slotdialog.h"

#include "controls/controlid.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QWidget>

void EndSlotDialog(QWidget* dialog, const std::function<void()>& closeHandler, DialogSlot& slot)
{
    dialog->hide();
    if (closeHandler) {
        // The view destroys the dialog: nothing of it is touched afterwards.
        const std::function<void()> handler = closeHandler;
        // The call goes through a local copy, because closeHandler may refer to something that the
        // call itself destroys.
        handler();
        return;
    }
    // A slot that already points to another dialog is left alone.
    if (slot == dialog)
        slot = nullptr;
    // Deletion waits for the event loop, since the call may come from one of the dialog's own
    // handlers.
    dialog->deleteLater();
}

PrintButtonRow AddPrintButtonRow(QWidget* dialog, QBoxLayout* layout, int previewId, std::function<void()> onPrint,
                                 std::function<void()> onPreview, std::function<void()> onClose)
{
    PrintButtonRow row;
    auto button = [dialog](int id, std::function<void()> onClick) {
        auto* b = new QPushButton(dialog);
        SetDlgCtrlID(b, id);
        // Without this, a focused button would take over the default role, and Enter would no
        // longer mean print.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, dialog, [onClick = std::move(onClick)] { onClick(); });
        return b;
    };
    row.print = button(1055, std::move(onPrint));
    row.preview = button(previewId, std::move(onPreview));
    row.close = button(2, std::move(onClose));
    row.print->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(row.print);
    buttons->addWidget(row.preview);
    buttons->addWidget(row.close);
    layout->addLayout(buttons);
    return row;
}
