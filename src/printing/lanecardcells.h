#pragma once
// The cells of the lane cards and of the team stripes (both drawn by
// CLaneCardPrint) are cut alike.

namespace lanecards {

// A cell's texts end this far before the rule on its right.
constexpr double cellEnd(double rule)
{
    return rule - 0.03;
}

} // namespace lanecards
