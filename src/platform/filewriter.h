#pragma once
// Whole-file reads and the one writer for whole files: a temporary file in the
// same folder is written, flushed and renamed over the old one, so a failed
// write leaves the old file as it was.

#include <optional>
#include <string>
#include <string_view>

namespace plat {

struct WriteResult {
    bool ok = false;
    std::string error; // a short reason in English when !ok (for messages and tests)
    explicit operator bool() const { return ok; }
};

WriteResult writeFileAtomic(std::string_view path, std::string_view data);

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readFile(std::string_view path);

// Test seam: the next writes fail at the given step until reset to None.
enum class WriteStep { None, CreateTemp, Write, Flush, Rename };
void setWriteFaultForTesting(WriteStep step);

} // namespace plat
