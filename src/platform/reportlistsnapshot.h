#pragma once
// The rows of a list and its sort marks as they stand, to be put back where
// a command that changed them in place is to leave nothing changed.

#include "platform/reportlist.h"

#include <vector>

namespace plat {

class ReportListSnapshot {
public:
    explicit ReportListSnapshot(const ReportList& list);
    // Every row as it was, in its place then, with its item data and
    // selection, and the sort marks; the list holds the same number of rows.
    void Restore(ReportList& list) const;
    const std::vector<ReportRow>& Rows() const { return m_rows; }

private:
    std::vector<ReportRow> m_rows;
    std::vector<bool> m_marks;
};

} // namespace plat
