#pragma once
// Mail through the user's mail program: xdg-email opens its composer with
// the recipients, subject, text and attachment filled in. Nothing is sent
// by the program itself. The launcher runs with an argument list, never
// through a shell, and is waited for (plat::runProcess, replaceable in tests).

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
    Opened,         // the composer was handed the draft
    NoMailProgram,  // the launcher is missing or could not be started
    Failed,         // the launcher ended with an error
    Refused,        // an address that would be read as something else
};

// The launcher's name, looked up on PATH.
inline constexpr const char* kMailLauncher = "xdg-email";

// Whether the launcher can be found.
bool mailLauncherAvailable();
// An address the launcher reads as an address only: no control character
// (a line break would start a new header), no leading "-" (an option) and
// no "mailto:" of its own (taken as a whole address line with its fields).
bool isSafeMailAddress(const std::string& address);
// "--utf8 [--cc ADDR]... [--bcc ADDR]... [--subject S] [--body B] [--attach FILE] TO...":
// empty addresses are left out, empty texts too.
std::vector<std::string> mailComposerArguments(const MailDraft& draft);
MailResult openMailComposer(const MailDraft& draft);

} // namespace plat
