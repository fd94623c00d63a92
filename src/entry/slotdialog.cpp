#include "entry/slotdialog.h"

#include <QWidget>

void EndSlotDialog(QWidget* dialog, const std::function<void()>& closeHandler, DialogSlot& slot)
{
    dialog->hide();
    if (closeHandler) {
        // The view destroys the dialog: nothing of it is touched afterwards.
        const std::function<void()> handler = closeHandler;
        handler();
        return;
    }
    if (slot == dialog)
        slot = nullptr;
    dialog->deleteLater();
}
