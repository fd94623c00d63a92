#pragma once
// How a modeless entry dialog of one of the view's slots ends: it hides and
// hands itself to the view's close operation for its slot, the very last
// thing it does (the view deletes it later). Without a close operation, as
// in tests, it empties the slot and deletes itself later, as the view would.

#include "view/viewdata.h"

#include <functional>

void EndSlotDialog(QWidget* dialog, const std::function<void()>& closeHandler, DialogSlot& slot);
