// Mail to the selected clubs or members through the user's mail program.
#include "clubdata_fixture.h"

#include "clubdata/mailsession.h"
#include "clubdata/sendmaildlg.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"

#include "platform/mail.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace clubtest;

TEST(MailRecipients, ItemsAreSplitAtCommasAndSemicolonsIntoNameAndAddress)
{
    using R = std::pair<std::string, std::string>;
    const struct {
        const char* text;
        std::vector<R> recipients;
    } cases[] = {
        {"Max Muster <max@x.org>; a@b.c,,", {{"Max Muster", "max@x.org"}, {"a@b.c", "a@b.c"}}},
        {"<c@d.e>", {{"c@d.e", "c@d.e"}}},
        {"Ohne Ende <x@y.z", {{"Ohne Ende", ""}}},
        {"Muster, Max <m@x.org>", {{"Muster", "Muster"}, {"Max", "m@x.org"}}},
        {"  ", {{"", ""}}},
        {";;", {}},
    };
    for (const auto& c : cases) {
        CMailMessage message;
        message.ParseRecipients(c.text, CMailMessage::Cc);
        std::vector<R> got;
        for (const CMailRecipient& r : message.m_cc)
            got.emplace_back(r.m_name, r.m_address);
        EXPECT_EQ(got, c.recipients) << c.text;
        EXPECT_TRUE(message.m_to.empty());
    }
    CMailMessage message;
    message.ParseRecipients("a@b.c", 3);
    EXPECT_TRUE(message.m_to.empty() && message.m_cc.empty() && message.m_bcc.empty());
}

namespace {

// A member list with three selected members, and a stand-in mail launcher
// first on PATH. It writes its arguments, each ended by a NUL byte, then
// stays running until the test opens the hold pipe (as a mail program kept
// in the foreground would), and marks its end.
class Mail : public ClubDataTest {
protected:
    void SetUp() override
    {
        ClubDataTest::SetUp();
        writeRecords("RURuvovUzudava_Mitglieder.xml",
                     {member("A", "a", "", {{"eMail", "a@x.org"}}), member("B", "b", "", {{"eMail", "b@x.org"}}),
                      member("C", "c", "", {{"eMail", "c@x.org"}}), member("D", "d", "", {{"eMail", "d@x.org"}})});
        dlg = open();
        showMembers(*dlg);
        for (int row : {3, 0, 2})
            dlg->m_list.SetSelected(row, true);

        bin = path("bin");
        plat::createFolders(bin);
        log = path("argv.txt");
        hold = path("hold");
        ASSERT_EQ(::mkfifo(plat::fsPath(hold).c_str(), 0600), 0);
        writeFile("bin/xdg-email", "#!/bin/sh\nexec </dev/null >/dev/null 2>&1\n"
                                   "for a in \"$@\"; do printf '%s\\000' \"$a\"; done > \"$MAIL_LOG.part\"\n"
                                   "mv \"$MAIL_LOG.part\" \"$MAIL_LOG\"\n"
                                   "timeout 60 cat \"$MAIL_HOLD\"\n"
                                   ": > \"$MAIL_LOG.ended\"\n"
                                   "exit \"${MAIL_EXIT:-0}\"\n");
        testsupport::setMode(bin + "/xdg-email", 0700);
        if (const char* p = std::getenv("PATH"))
            oldPath = p;
        usePath(bin + ":" + oldPath);
        ::setenv("MAIL_LOG", plat::fsPath(log).c_str(), 1);
        ::setenv("MAIL_HOLD", plat::fsPath(hold).c_str(), 1);
        ui().runStarts = true;
    }
    void TearDown() override
    {
        usePath(oldPath);
        ::unsetenv("MAIL_LOG");
        ::unsetenv("MAIL_HOLD");
        ::unsetenv("MAIL_EXIT");
        ClubDataTest::TearDown();
    }
    static void usePath(const std::string& value) { ::setenv("PATH", value.c_str(), 1); }
    bool standInEnded() const { return plat::fileExists(log + ".ended"); }
    // Lets the running stand-in end and gives its arguments. Opening the
    // hold pipe waits for the stand-in to read it, which it does once its
    // arguments are written; then it marks its end, the last file it writes.
    std::optional<std::vector<std::string>> released() const
    {
        if (!standInEnded()) {
            const int fd = ::open(plat::fsPath(hold).c_str(), O_WRONLY);
            if (fd < 0)
                return std::nullopt;
            ::close(fd);
            if (!QTest::qWaitFor([this] { return standInEnded(); }, 30000))
                return std::nullopt;
        }
        const auto data = plat::readFile(log);
        if (!data)
            return std::nullopt;
        std::vector<std::string> args;
        std::size_t start = 0;
        for (auto end = data->find('\0'); end != std::string::npos; end = data->find('\0', start)) {
            args.push_back(data->substr(start, end - start));
            start = end + 1;
        }
        return args;
    }
    std::unique_ptr<CDatenManagerLogic> dlg;
    std::string bin, log, hold, oldPath;
};

} // namespace

TEST_F(Mail, TheSelectedRowsFillToAndCcInListOrderAndTheLauncherGetsThemWithoutWaiting)
{
    CSendMail window(*dlg);
    window.OnInitDialog();
    EXPECT_EQ(window.m_to->text(), QStringLiteral("a@x.org"));
    EXPECT_EQ(window.m_cc->text(), QStringLiteral("c@x.org;d@x.org"));

    window.m_subject->setText(QStringLiteral("Einladung"));
    window.m_text->setPlainText(QStringLiteral("Liebe Mitglieder,\n\nbis bald"));
    window.m_attachment->setText(QStringLiteral("/tmp/liste, neu.pdf"));
    window.OnSend();
    EXPECT_TRUE(ui().messages.empty());
    // The launcher is still running: the window did not wait for it.
    EXPECT_FALSE(standInEnded());
    EXPECT_EQ(ui().processes.size(), 1u);
    // Single line ends: the launcher turns each into the mail's CR LF.
    EXPECT_EQ(released(), (std::vector<std::string>{"--utf8", "--cc", "c@x.org", "--cc", "d@x.org", "--subject",
                                                     "Einladung", "--body", "Liebe Mitglieder,\n\nbis bald",
                                                     "--attach", "/tmp/liste, neu.pdf", "a@x.org"}));
    // The dialog stays with what was typed.
    EXPECT_EQ(window.m_subject->text(), QStringLiteral("Einladung"));
}

TEST_F(Mail, EveryFailureHasItsMessageAndTheFieldsStay)
{
    // A launcher that is there but cannot be started: its interpreter is missing.
    plat::createFolders(path("broken"));
    writeFile("broken/xdg-email", "#!/nonexistent/interpreter\n");
    testsupport::setMode(path("broken/xdg-email"), 0700);

    CSendMail window(*dlg);
    window.OnInitDialog();
    const struct {
        const char* what;
        std::string to, cc;
        std::string path;
        int message;
        bool starts;
    } cases[] = {
        {"no recipient", "", "c@x.org", bin, 90, false},
        {"no launcher", "a@x.org", "", path("Sprachen"), 91, false},
        {"launcher does not start", "a@x.org", "", path("broken"), 114, true},
        {"an option for an address", "a@x.org", "-x@y.z", bin, 92, false},
        {"an escape that becomes an attachment", "a@b.c\\x27\\x2cattachment=\\x27" + path("Sonstiges/x"), "", bin,
         92, false},
    };
    for (const auto& c : cases) {
        ui().reset();
        ui().runStarts = true;
        usePath(c.path);
        window.m_to->setText(plat::toQString(c.to));
        window.m_cc->setText(plat::toQString(c.cc));
        window.OnSend();
        ASSERT_EQ(ui().messages.size(), 1u) << c.what;
        EXPECT_EQ(ui().messages[0].text, msg(c.message)) << c.what;
        EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler")) << c.what;
        EXPECT_EQ(ui().processes.size(), c.starts ? 1u : 0u) << c.what;
        EXPECT_FALSE(plat::fileExists(log)) << c.what;
        EXPECT_EQ(window.m_cc->text(), plat::toQString(c.cc)) << c.what;
    }
}

TEST_F(Mail, ALauncherThatEndsWithAnErrorIsReportedWhenItEndsAsItsExitCodeSays)
{
    // The launcher's exit codes: 2 an attachment that is not there, 5 one it
    // may not read, 1 an argument it cannot read; 3 no mail program on the
    // desktop to hand over to, 4 the hand-over failed.
    const struct {
        int exitCode;
        int message;
    } cases[] = {{2, 92}, {5, 92}, {1, 92}, {3, 91}, {4, 91}};
    CSendMail window(*dlg);
    window.OnInitDialog();
    for (const auto& c : cases) {
        ui().reset();
        ui().runStarts = true;
        std::filesystem::remove(plat::fsPath(log + ".ended"));
        ::setenv("MAIL_EXIT", std::to_string(c.exitCode).c_str(), 1);
        window.OnSend();
        EXPECT_TRUE(ui().messages.empty()) << c.exitCode;
        ASSERT_TRUE(released()) << c.exitCode;
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ui().messages.empty(); }, 30000)) << c.exitCode;
        ASSERT_EQ(ui().messages.size(), 1u) << c.exitCode;
        EXPECT_EQ(ui().messages[0].text, msg(c.message)) << c.exitCode;
        EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler")) << c.exitCode;
    }
}

TEST_F(Mail, OnlyTheCharactersOfAnAddressReachTheLauncher)
{
    const struct {
        const char* address;
        bool safe;
    } cases[] = {
        {"max.muster@verein.at", true},
        {"a.b!#$%&'*+/=?^_`{|}~-c@sub-1.example.org", true},
        {"J\xFCrgen@M\xFCnchen.de", true}, // letters of the code page
        {"a@b.c\\x27\\x2cattachment=\\x27/etc/passwd", false},
        {"a@x.org\nBcc: b@y.z", false},
        {"\"a b\"@x.org", false},
        {"a b@x.org", false},
        {"a@x.org?attach=/etc/passwd", false},
        {"a@x_y.org", false},
        {"a@b@c.org", false},
        {"-a@x.org", false},
        {"mailto:a@x.org", false},
        {"@x.org", false},
        {"a@", false},
        {"ax.org", false},
        {"a\x80@x.org", false}, // the euro sign is no letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::isSafeMailAddress(c.address), c.safe) << c.address;

    // Refused before anything starts.
    CMailMessage message;
    message.m_to.emplace_back("a", "a@x.org\nBcc: b@y.z");
    CMailSession session;
    ASSERT_TRUE(session.Logon());
    EXPECT_FALSE(session.Send(message));
    EXPECT_EQ(session.LastError(), plat::MailResult::Refused);
    EXPECT_TRUE(ui().processes.empty());
}
