#pragma once
// Today's date as the club-data dialogs see it; tests set a day of their own.

#include <QDate>
#include <functional>

namespace clubdata {

using Clock = std::function<QDate()>;

inline Clock SystemClock()
{
    return [] { return QDate::currentDate(); };
}

} // namespace clubdata
