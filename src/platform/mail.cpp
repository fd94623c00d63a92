#include "platform/mail.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QStandardPaths>
#include <QString>

namespace plat {

bool mailLauncherAvailable()
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(kMailLauncher)).isEmpty();
}

bool isSafeMailAddress(const std::string& address)
{
    if (!address.empty() && address.front() == '-')
        return false;
    for (const char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return toUpperCp1252(address.substr(0, 7)) != "MAILTO:";
}

std::vector<std::string> mailComposerArguments(const MailDraft& draft)
{
    std::vector<std::string> args{"--utf8"};
    for (const std::string& cc : draft.cc)
        if (!cc.empty())
            args.insert(args.end(), {"--cc", cc});
    for (const std::string& bcc : draft.bcc)
        if (!bcc.empty())
            args.insert(args.end(), {"--bcc", bcc});
    if (!draft.subject.empty())
        args.insert(args.end(), {"--subject", draft.subject});
    if (!draft.body.empty())
        args.insert(args.end(), {"--body", draft.body});
    if (!draft.attachment.empty())
        args.insert(args.end(), {"--attach", draft.attachment});
    for (const std::string& to : draft.to)
        if (!to.empty())
            args.push_back(to);
    return args;
}

MailResult openMailComposer(const MailDraft& draft)
{
    for (const auto* list : {&draft.to, &draft.cc, &draft.bcc})
        for (const std::string& address : *list)
            if (!address.empty() && !isSafeMailAddress(address))
                return MailResult::Refused;
    ProcessRequest request;
    const QString launcher = QStandardPaths::findExecutable(QString::fromLatin1(kMailLauncher));
    if (launcher.isEmpty())
        return MailResult::NoMailProgram;
    request.program = fromFsPath(launcher.toStdString());
    // "--utf8": every text is handed over as UTF-8, whatever the locale.
    for (const std::string& arg : mailComposerArguments(draft))
        request.arguments.push_back(arg);
    const std::optional<int> exit = runProcess(request);
    if (!exit)
        return MailResult::NoMailProgram;
    return *exit == 0 ? MailResult::Opened : MailResult::Failed;
}

} // namespace plat
