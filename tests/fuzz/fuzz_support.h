#pragma once
// What every fuzz target shares: one temporary program folder for the whole
// run (with the built language files and schedules), a settings folder
// beside it, and a UI stand-in that answers every box without a window.
//
// The targets write the fuzzer's bytes to a file where the program would
// find it and then run the program's own loader on it.

#include "platform/ui.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace fuzzsupport {

// Answers message boxes: scripted answers first, then "No" to yes/no
// questions, "Cancel" to OK/Cancel ones and "OK" otherwise. File dialogs
// take scripted paths, else they are cancelled. Processes never start; print
// dialogs are cancelled.
class QuietUi : public plat::UiHandler {
public:
    std::deque<int> answers;
    std::deque<std::string> fileAnswers;
    int messageCount = 0;

    void reset();
    int messageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned flags) override;
    std::optional<std::string> fileDialog(QWidget* owner, const plat::FileDialogRequest& request) override;
    bool startProcess(const plat::ProcessRequest& request) override;
    bool printDialog(QWidget* owner, QPrinter& printer, const plat::PrintDialogRequest& request) override;
};

// Once per process (from LLVMFuzzerInitialize): the program folder with
// "Sprachen" and "Spielplan" copied from the build, "deutsch" chosen, and the
// fast cipher (fuzz_cipher.h) in place.
void init();
QuietUi& ui();
// At the start of every input: the UI stand-in and the cipher's salt series
// start afresh.
void beginInput();

// The temporary program folder ('/' separators, Windows-1252).
const std::string& programFolder();
std::string path(std::string_view rel);

// Writes `bytes` to `rel` below the program folder, creating its folders.
void writeFile(std::string_view rel, std::string_view bytes);
// Removes `rel` below the program folder with everything in it.
void removeAll(std::string_view rel);

// Takes a plain key-file text and enciphers every section name (once per
// section line), key and value on its own, as the program's writers do, so
// that the fuzzer reaches the readers behind the cipher. Lines end with CR LF.
std::string encipherKeyFile(std::string_view plain);

// Aborts (a finding) with a message when `condition` fails.
void check(bool condition, const char* what);

} // namespace fuzzsupport
