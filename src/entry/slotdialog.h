#pragma once
// How a modeless entry dialog of one of the view's slots ends: it hides and
// hands itself to the view's close operation for its slot, the very last
// thing it does (the view deletes it later). Without a close operation, as
// in tests, it empties the slot and deletes itself later, as the view would.

#include "view/viewdata.h"

#include <functional>

void EndSlotDialog(QWidget* dialog, const std::function<void()>& closeHandler, DialogSlot& slot);

class QBoxLayout;
class QPushButton;

// The button row of the small print windows: "Drucken" (1055, the default
// button), "Seitenansicht" (`previewId`) and "Schliessen" (2), each calling
// its handler when clicked.
struct PrintButtonRow {
    QPushButton* print = nullptr;
    QPushButton* preview = nullptr;
    QPushButton* close = nullptr;
};
PrintButtonRow AddPrintButtonRow(QWidget* dialog, QBoxLayout* layout, int previewId, std::function<void()> onPrint,
                                 std::function<void()> onPreview, std::function<void()> onClose);
