#include "view/viewdata.h"

// Placeholder until the event-file writer lands.
bool CGleitorViewData::SaveEvent()
{
    return false;
}
