// Mail to the selected clubs or members through the user's mail program.
#include "clubdata_fixture.h"

#include "clubdata/mailsession.h"
#include "clubdata/sendmaildlg.h"
#include "platform/filewriter.h"
#include "platform/paths.h"
#include "platform/text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstdlib>
#include <filesystem>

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
// first on PATH that writes its arguments, one a line, and ends with the
// exit code it is given.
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
        writeFile("bin/xdg-email", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$MAIL_LOG\"\n"
                                   "exit \"${MAIL_EXIT:-0}\"\n");
        std::filesystem::permissions(plat::fsPath(bin + "/xdg-email"), std::filesystem::perms::owner_all);
        if (const char* p = std::getenv("PATH"))
            oldPath = p;
        usePath(bin + ":" + oldPath);
        ::setenv("MAIL_LOG", plat::fsPath(log).c_str(), 1);
        ::setenv("MAIL_EXIT", "0", 1);
    }
    void TearDown() override
    {
        usePath(oldPath);
        ::unsetenv("MAIL_LOG");
        ::unsetenv("MAIL_EXIT");
        ClubDataTest::TearDown();
    }
    static void usePath(const std::string& value) { ::setenv("PATH", value.c_str(), 1); }
    // The launcher's arguments of its last run, or nothing when it did not run.
    std::optional<std::vector<std::string>> launched() const
    {
        const auto data = plat::readFile(log);
        if (!data)
            return std::nullopt;
        std::vector<std::string> args;
        std::size_t start = 0;
        for (auto end = data->find('\n'); end != std::string::npos; end = data->find('\n', start)) {
            args.push_back(data->substr(start, end - start));
            start = end + 1;
        }
        return args;
    }
    std::unique_ptr<CDatenManagerLogic> dlg;
    std::string bin, log, oldPath;
};

} // namespace

TEST_F(Mail, TheSelectedRowsFillToAndCcInListOrderAndTheComposerGetsThem)
{
    CSendMail window(*dlg);
    window.OnInitDialog();
    EXPECT_EQ(window.m_to->text(), QStringLiteral("a@x.org"));
    EXPECT_EQ(window.m_cc->text(), QStringLiteral("c@x.org;d@x.org"));

    window.m_subject->setText(QStringLiteral("Einladung"));
    window.m_text->setPlainText(QStringLiteral("Liebe Mitglieder"));
    window.m_attachment->setText(QStringLiteral("/tmp/liste, neu.pdf"));
    window.OnSend();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(launched(), (std::vector<std::string>{"--utf8", "--cc", "c@x.org", "--cc", "d@x.org", "--subject",
                                                    "Einladung", "--body", "Liebe Mitglieder", "--attach",
                                                    "/tmp/liste, neu.pdf", "a@x.org"}));
    // The dialog stays with what was typed.
    EXPECT_EQ(window.m_subject->text(), QStringLiteral("Einladung"));
}

TEST_F(Mail, EveryFailureHasItsMessageAndTheFieldsStay)
{
    CSendMail window(*dlg);
    window.OnInitDialog();
    const struct {
        const char* what;
        std::string to, cc;
        bool launcherOnPath;
        const char* exitCode;
        int message; // 0: none
        bool runs;
    } cases[] = {
        {"no recipient", "", "c@x.org", true, "0", 90, false},
        {"no launcher", "a@x.org", "", false, "0", 91, false},
        {"launcher fails", "a@x.org", "", true, "1", 92, true},
        {"an option for an address", "a@x.org", "-x@y.z", true, "0", 92, false},
    };
    for (const auto& c : cases) {
        ui().reset();
        std::filesystem::remove(plat::fsPath(log));
        usePath(c.launcherOnPath ? bin : path("Sprachen"));
        ::setenv("MAIL_EXIT", c.exitCode, 1);
        window.m_to->setText(plat::toQString(c.to));
        window.m_cc->setText(plat::toQString(c.cc));
        window.OnSend();
        ASSERT_EQ(ui().messages.size(), 1u) << c.what;
        EXPECT_EQ(ui().messages[0].text, msg(c.message)) << c.what;
        EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler")) << c.what;
        EXPECT_EQ(launched().has_value(), c.runs) << c.what;
        EXPECT_EQ(window.m_cc->text(), plat::toQString(c.cc)) << c.what;
    }
}

TEST_F(Mail, AnAddressWithALineBreakStartsNothing)
{
    CMailMessage message;
    message.m_to.emplace_back("a", "a@x.org\nBcc: b@y.z");
    CMailSession session;
    ASSERT_TRUE(session.Logon());
    EXPECT_FALSE(session.Send(message));
    EXPECT_FALSE(launched().has_value());
}
