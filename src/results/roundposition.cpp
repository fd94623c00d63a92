#include "view/viewdata.h"

// Placeholder until the round position file lands.
void CGleitorViewData::ReadRoundState(std::string eventPath)
{
    (void)eventPath;
}
