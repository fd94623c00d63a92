/*
 * Checks a mail draft, turns it into the launcher's arguments and starts the launcher. Addresses
 * are checked before the launcher is looked up, so an unfit address gives Refused even where no
 * launcher is installed. A failed start is told by the return value, while an error exit comes
 * later through the callback, translated from the exit code.
 */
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

namespace {

bool isLetterOrDigit(char c)
{
    // A plain char may be signed, so the byte is made unsigned before it is compared and looked
    // up.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Letters of the code page (umlauts, accents) as a typed address holds them.
    return QChar(static_cast<char16_t>(cp1252ToUnicode(byte))).isLetter();
}

// "\r\n" and a lone "\r" each become one "\n".
std::string singleLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // Skips the second half of a pair: "a\r\nb\rc" becomes "a\nb\nc".
        if (i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    return out;
}

} // namespace

bool isSafeMailAddress(const std::string& address)
{
    static constexpr std::string_view localSpecials = ".!#$%&'*+/=?^_`{|}~-";
    const std::size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.front() == '-')
        return false;
    for (std::size_t i = 0; i < at; ++i)
        if (!isLetterOrDigit(address[i]) && localSpecials.find(address[i]) == std::string_view::npos)
            return false;
    // A second "@" needs no check of its own: it lies behind the first one and is refused here as
    // a domain character.
    for (std::size_t i = at + 1; i < address.size(); ++i)
        if (!isLetterOrDigit(address[i]) && address[i] != '-' && address[i] != '.')
            return false;
    return true;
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
        args.insert(args.end(), {"--body", singleLineEnds(draft.body)});
    if (!draft.attachment.empty())
        args.insert(args.end(), {"--attach", draft.attachment});
    // Recipients are bare arguments, so one with a leading "-" would be read as an option. Nothing
    // is checked here; openMailComposer does that before it calls this.
    for (const std::string& to : draft.to)
        if (!to.empty())
            args.push_back(to);
    return args;
}

MailResult mailLauncherFailure(int exitCode)
{
    switch (exitCode) {
    case 1:
    case 2:
    case 5:
        return MailResult::Refused;
    // Codes 3 and 4, a crash (-1) and any unlisted code end here.
    default:
        return MailResult::NoMailProgram;
    }
}

MailResult openMailComposer(const MailDraft& draft, std::function<void(MailResult)> onFailure)
{
    // Empty addresses pass, since the argument list leaves them out.
    for (const auto* list : {&draft.to, &draft.cc, &draft.bcc})
        for (const std::string& address : *list)
            if (!address.empty() && !isSafeMailAddress(address))
                return MailResult::Refused;
    const QString launcher = QStandardPaths::findExecutable(QString::fromLatin1(kMailLauncher));
    if (launcher.isEmpty())
        return MailResult::NoMailProgram;
    ProcessRequest request;
    request.program = fromFsPath(launcher.toStdString());
    // "--utf8": every text is handed over as UTF-8, whatever the locale.
    request.arguments = mailComposerArguments(draft);
    // Not waited for: the launcher may keep the mail program in the
    // foreground until the user closes it. Its failure comes afterwards.
    if (onFailure)
        request.onFailure = [onFailure = std::move(onFailure)](int exitCode) {
            onFailure(mailLauncherFailure(exitCode));
        };
    // Opened says only that the launcher started; it may still fail afterwards.
    return startProcess(request) ? MailResult::Opened : MailResult::NoMailProgram;
}

} // namespace plat
