#pragma once
// Mail through the user's mail program: xdg-email opens its composer with
// the recipients, subject, text and attachment filled in. Nothing is sent
// by the program itself. The launcher starts with an argument list, never
// through a shell, and is left running (plat::startProcess, replaceable in
// tests): a mail program it keeps in the foreground must not hold the window.

#include <functional>
#include <string>
#include <vector>

namespace plat {

struct MailDraft {
    std::vector<std::string> to; // addresses, Windows-1252
    std::vector<std::string> cc;
    std::vector<std::string> bcc;
    std::string subject;
    std::string body;
    std::string attachment; // one path, or empty
};

enum class MailResult {
    Opened,         // the launcher started with the draft
    NoMailProgram,  // the launcher is missing or could not be started, or it
                    // found no mail program to hand the draft to
    Refused,        // an address that would be read as something else, or
                    // a draft the launcher would not take (its addresses,
                    // its attachment)
};

// The launcher's name, looked up on PATH.
inline constexpr const char* kMailLauncher = "xdg-email";

// Whether the launcher can be found.
bool mailLauncherAvailable();
// An address the launcher reads as an address only: a local part of
// letters, digits and ".!#$%&'*+/=?^_`{|}~-", one "@" and a domain of
// letters, digits, "-" and "."; no leading "-" (an option). Nothing else:
// a backslash, a quote, a blank or a line break may be decoded by whoever
// reads the launcher's mailto: text into further fields (an attachment).
bool isSafeMailAddress(const std::string& address);
// "--utf8 [--cc ADDR]... [--bcc ADDR]... [--subject S] [--body B] [--attach FILE] TO...":
// empty addresses are left out, empty texts too. The body's line ends are
// single "\n": the launcher makes each one the mail's CR LF itself.
std::vector<std::string> mailComposerArguments(const MailDraft& draft);
// What a launcher's exit code other than 0 says (-1: it crashed). Its
// documented codes: 1 an argument it cannot read, 2 a file that is not
// there, 3 no tool found to hand over to (no mail program on the desktop),
// 4 the hand-over failed, 5 a file it may not read.
MailResult mailLauncherFailure(int exitCode);
// `onFailure` is called later, on the UI thread, when the launcher ends
// with an error, with what that error says (NoMailProgram or Refused).
MailResult openMailComposer(const MailDraft& draft, std::function<void(MailResult)> onFailure = {});

} // namespace plat
