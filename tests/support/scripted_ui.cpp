#include "support/scripted_ui.h"

namespace testsupport {

void ScriptedUi::reset()
{
    messages.clear();
    answers.clear();
    fileRequests.clear();
    fileAnswers.clear();
    processes.clear();
    processResult = true;
    fontRequests.clear();
    fontAnswers.clear();
}

int ScriptedUi::messageBox(QWidget*, const std::string& text, const std::string& caption, unsigned flags)
{
    messages.push_back({text, caption, flags});
    if (!answers.empty()) {
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (flags & 0xF) {
    case plat::MB_YESNO:
    case plat::MB_YESNOCANCEL:
        return plat::IDYES;
    case plat::MB_RETRYCANCEL:
        return plat::IDRETRY;
    default:
        return plat::IDOK;
    }
}

std::optional<std::string> ScriptedUi::fileDialog(QWidget*, const plat::FileDialogRequest& request)
{
    fileRequests.push_back(request);
    if (fileAnswers.empty())
        return std::nullopt;
    auto a = fileAnswers.front();
    fileAnswers.pop_front();
    return a;
}

bool ScriptedUi::startProcess(const plat::ProcessRequest& request)
{
    processes.push_back(request);
    return processResult;
}

std::optional<plat::FontChoice> ScriptedUi::fontDialog(QWidget*, const plat::FontChoice& initial)
{
    fontRequests.push_back(initial);
    if (fontAnswers.empty())
        return std::nullopt;
    auto a = fontAnswers.front();
    fontAnswers.pop_front();
    return a;
}

ScriptedUi& scriptedUi()
{
    static ScriptedUi ui;
    return ui;
}

} // namespace testsupport
