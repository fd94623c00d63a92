/*
 * Sets every pairing entry to -1 when the event data is built.
 */
#include "view/viewdata.h"

CGleitorViewData::CGleitorViewData()
{
    m_pairing.fill(-1);
}
