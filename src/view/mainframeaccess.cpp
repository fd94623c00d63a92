#include "view/mainframeaccess.h"

namespace {
IMainFrameAccess* g_frame = nullptr;
}

IMainFrameAccess* MainFrameAccess()
{
    return g_frame;
}

void SetMainFrameAccess(IMainFrameAccess* frame)
{
    g_frame = frame;
}
