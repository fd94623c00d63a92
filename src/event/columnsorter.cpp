/*
 * Reads numbers from the text of list cells and orders the list's rows by one column. The readers
 * accept any text: they use the number at its start and give 0 where there is none, so empty cells
 * sort as 0. Comparisons return -1 when the first row belongs in front, 1 when it belongs behind
 * and 0 for a tie. What the non-integer mode means depends on the method called: real numbers in
 * SortDescending, plain text in Sort.
 */
#include "event/columnsorter.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Written out rather than taken from the C library, whose versions depend on the locale and are
// undefined for negative char values, such as umlauts where char is signed.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives 0 for NaN as well. Two infinite cells, whose difference is NaN, therefore tie.
int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

} // namespace

// Reads blanks, one sign and digits, and stops at the first other character: "12 (x)" gives 12,
// "3.7" gives 3 and "abc" gives 0. Numbers beyond the int range end at its limits.
int ReadCellInteger(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    while (i < text.size() && isDigit(text[i])) {
        // Once the value reaches 1'000'000'000'000, further digits are skipped without being
        // added. It thus stays below ten times that, far from overflowing long long, yet large
        // enough to be clamped below.
        if (value < 1'000'000'000'000LL)
            value = value * 10 + (text[i] - '0');
        ++i;
    }
    if (negative)
        value = -value;
    if (value > 2147483647LL)
        return 2147483647;
    if (value < -2147483648LL)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

int SaturateInt(long long value)
{
    if (value > 2147483647LL)
        return 2147483647;
    if (value < -2147483648LL)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// Only a point counts as the decimal sign, so "3,5" gives 3.
double ReadCellReal(std::string_view text)
{
    // Collect the longest number at the start, then convert it exactly and
    // independent of the locale.
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A plus sign is dropped, because from_chars does not accept one in front of a number.
        if (text[i] == '-')
            number.push_back('-');
        ++i;
    }
    bool digits = false;
    while (i < text.size() && isDigit(text[i])) {
        number.push_back(text[i++]);
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        number.push_back(text[i++]);
        while (i < text.size() && isDigit(text[i])) {
            number.push_back(text[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // The exponent joins the number only if digits follow it: "12e" stays 12. The letter d is
    // rewritten as e, so "1.5d3" becomes "1.5e3", which is 1500.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            exponent.push_back(text[j++]);
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                exponent.push_back(text[j++]);
            number += exponent;
        }
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves value untouched in this case, so the result is chosen here: "1e-999" gives
    // 0 and "-1e999" gives -HUGE_VAL.
    if (result.ec == std::errc::result_out_of_range)
        return number.find('e') != std::string::npos && number.find("e-") != std::string::npos
                   ? 0.0
                   : (number.front() == '-' ? -HUGE_VAL : HUGE_VAL);
    return value;
}

CColumnSorter::CColumnSorter(plat::ReportList& list, int column, bool integerMode)
    : m_list(list)
    , m_column(column)
    , m_integerMode(integerMode)
{
}

// The argument is ignored. A column the list does not have leaves the rows as they are; otherwise
// each row needs a cell at that index, as the comparison does not check.
void CColumnSorter::SortDescending(bool)
{
    if (m_column < 0 || m_column >= m_list.GetColumnCount())
        return;
    const size_t c = static_cast<size_t>(m_column);
    if (m_integerMode) {
        m_list.SortRows([c](const plat::ReportRow& a, const plat::ReportRow& b) {
            // Compared rather than subtracted, since the difference of two clamped values could
            // overflow an int.
            const int x = ReadCellInteger(a.cells[c]), y = ReadCellInteger(b.cells[c]);
            return x > y ? -1 : (x < y ? 1 : 0);
        });
    } else {
        m_list.SortRows([c](const plat::ReportRow& a, const plat::ReportRow& b) {
            return -sign(ReadCellReal(a.cells[c]) - ReadCellReal(b.cells[c]));
        });
    }
}

// Compares whole numbers in both modes, so "1.2" and "1.9" tie here.
void CColumnSorter::SortAscending(bool)
{
    if (m_column < 0 || m_column >= m_list.GetColumnCount())
        return;
    const size_t c = static_cast<size_t>(m_column);
    m_list.SortRows([c](const plat::ReportRow& a, const plat::ReportRow& b) {
        const int x = ReadCellInteger(a.cells[c]), y = ReadCellInteger(b.cells[c]);
        return x < y ? -1 : (x > y ? 1 : 0);
    });
}

// Without integer mode the cells are compared as text, which puts "10" before "9" and umlauts
// after "z". Descending order reverses the sign, and ties stay ties.
void CColumnSorter::Sort(bool ascending)
{
    if (m_column < 0 || m_column >= m_list.GetColumnCount())
        return;
    const size_t c = static_cast<size_t>(m_column);
    if (m_integerMode) {
        m_list.SortRows([c, ascending](const plat::ReportRow& a, const plat::ReportRow& b) {
            const int x = ReadCellInteger(a.cells[c]), y = ReadCellInteger(b.cells[c]);
            const int r = x < y ? -1 : (x > y ? 1 : 0);
            return ascending ? r : -r;
        });
    } else {
        m_list.SortRows([c, ascending](const plat::ReportRow& a, const plat::ReportRow& b) {
            // Byte order of the Windows-1252 text.
            const int r = a.cells[c].compare(b.cells[c]);
            const int s = r < 0 ? -1 : (r > 0 ? 1 : 0);
            return ascending ? s : -s;
        });
    }
}
