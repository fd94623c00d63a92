/*
 * Searches the list from the bottom up, so the first match is already the last such row.
 */
#include "results/teamrow.h"

#include "event/startnumber.h"

namespace standings {

std::optional<int> TeamRowOf(const plat::ReportList& list, int number)
{
    for (int row = list.GetItemCount() - 1; row >= 0; --row)
        if (startnumber::Names(list.GetItemText(row, 1), number))
            return row;
    return std::nullopt;
}

} // namespace standings
