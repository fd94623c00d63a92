#pragma once
// Orders the rows of a report list by the texts of one column. Every sort is
// stable: rows whose values are equal keep their order, and rankings are
// built as chains of such sorts, least significant key first.

#include "platform/reportlist.h"

#include <string_view>

// Cell texts read as numbers: leading white space skipped, then an optional
// sign and digits up to the first other character; anything else is 0.
// Reals take a full stop as decimal point and an exponent (e or d).
int ReadCellInteger(std::string_view text);
// A sum or difference of such numbers, held within the range of an int: a
// file may hold any number, and the standings must not overflow on it.
int SaturateInt(long long value);
double ReadCellReal(std::string_view text);

class CColumnSorter {
public:
    CColumnSorter(plat::ReportList& list, int column, bool integerMode);
    virtual ~CColumnSorter() = default;

    // Integer mode: by the integer keys. Text mode: by the texts read as real
    // numbers (descending) or as integers (ascending). The flag is ignored.
    void SortDescending(bool unused = false);
    void SortAscending(bool unused = false);
    // Integer mode: by the keys; text mode: by the bytes of the texts, case
    // sensitive ("Z" before "a", "10" before "9").
    void Sort(bool ascending);

private:
    plat::ReportList& m_list;
    int m_column;
    bool m_integerMode;
};
