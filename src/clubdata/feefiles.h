#pragma once
// Test seam of the fee file's renames and deletes (the writes go through the
// atomic writer, whose own seam makes them fail).

namespace clubdata {

enum class FeeFileStep { None, RenameToWork, RenameBack, RenameAside, DeleteWork };
// Makes that step fail until reset to None.
void setFeeFileFaultForTesting(FeeFileStep step);

} // namespace clubdata
