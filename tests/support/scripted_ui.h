#pragma once
// The tests' stand-in for message boxes, file dialogs and process starts:
// records every call and answers from a script.

#include "platform/ui.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A print dialog's answer: print into this PDF file, all pages or from
// `fromPage` to `toPage`.
struct PrintAnswer {
    std::string pdfPath; // UTF-8
    int fromPage = 0;
    int toPage = 0;
};

struct RecordedMessage {
    std::string text;
    std::string caption;
    unsigned flags = 0;
};

class ScriptedUi : public plat::UiHandler {
public:
    std::vector<RecordedMessage> messages;
    std::deque<int> answers; // taken in order; when empty the first button answers
    // Runs while a box stands, before its answer is returned: what the
    // program and the user do meanwhile (answerAsAUser, say).
    std::function<void()> whileShown;

    std::vector<plat::FileDialogRequest> fileRequests;
    std::deque<std::optional<std::string>> fileAnswers; // when empty: cancelled

    std::vector<plat::ProcessRequest> processes;
    bool processResult = true;
    // Starts the recorded processes for real (a stand-in first on PATH) and
    // answers whether they started; processResult is then not used.
    bool runStarts = false;

    std::vector<plat::PrintDialogRequest> printRequests;
    std::deque<std::optional<PrintAnswer>> printAnswers; // when empty: cancelled
    // The file each print job opened (UTF-8): for a job into a file, the
    // file writer's temporary file beside it. A job meant for a printer
    // (none chosen through printAnswers) never reaches one: it prints into
    // a PDF file in the test program's home instead.
    std::vector<std::string> printJobs;
    std::vector<plat::FontChoice> fontRequests; // the dialog's initial fonts
    std::deque<std::optional<plat::FontChoice>> fontAnswers; // when empty: cancelled

    void reset();

    int messageBox(QWidget* owner, const std::string& text, const std::string& caption,
                   unsigned flags) override;
    std::optional<std::string> fileDialog(QWidget* owner, const plat::FileDialogRequest& request) override;
    bool startProcess(const plat::ProcessRequest& request) override;
    // Recorded with the started ones; ends with 0 (processResult) or is not
    // found, unless runStarts.
    plat::ProcessRun runProcess(const plat::ProcessRequest& request) override;
    bool printDialog(QWidget* owner, QPrinter& printer, const plat::PrintDialogRequest& request) override;
    bool beginPrintJob(QPainter& painter, QPrinter& printer) override;
    std::optional<plat::FontChoice> fontDialog(QWidget* owner, const plat::FontChoice& initial) override;
};

// The handler the test main installs for every test.
ScriptedUi& scriptedUi();

// What a message box's own event loop meets before the user's answer: the
// events posted before it (the idle steps among them), then the key that
// answers it, which passes the program's event filters as any input does.
void answerAsAUser();

} // namespace testsupport
