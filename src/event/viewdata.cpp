#include "event/viewdata.h"

CGleitorViewData::CGleitorViewData()
{
    m_pairing.fill(-1);
    // A fresh event has nothing to lose.
    MarkEventSaved();
}

void CGleitorViewData::EventReplaced()
{
    ++m_eventSerial;
    OnEventReplaced();
}
