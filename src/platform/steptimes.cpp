#include "platform/steptimes.h"

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {
QElapsedTimer& clock()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
qint64 g_inputAt = 0;
} // namespace

const bool steptimes_detail::on = std::getenv("VELMORA_TIMES") != nullptr;

void steptimes_detail::print(const char* what, const char* detail)
{
    const qint64 now = clock().nsecsElapsed();
    std::fprintf(stderr, "times %10.3f ms  +%8.3f ms  %s%s%s\n", now / 1e6, (now - g_inputAt) / 1e6, what,
                 detail ? " " : "", detail ? detail : "");
}

void markInput(const char* what, const char* detail)
{
    if (!steptimes_detail::on)
        return;
    g_inputAt = clock().nsecsElapsed();
    steptimes_detail::print(what, detail);
}

} // namespace plat
