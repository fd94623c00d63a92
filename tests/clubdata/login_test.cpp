// The way in: which dialog command 32922 shows, the log-in, the first-use
// dialog and the password change, and how the password is kept.
#include "clubdata_fixture.h"

#include "clubdata/credentials.h"
#include "clubdata/pwddialogs.h"
#include "core/regvaluestring.h"
#include "core/stringcipher.h"
#include "platform/paths.h"
#include "platform/settingsstore.h"

#include <QLineEdit>
#include <filesystem>
#include <gmock/gmock.h>

using namespace clubtest;
using clubdata::CCredentialStore;

namespace {

// Works on the stored credentials directly, so that a test can set up, damage or inspect them
// without going through a dialog.
class Login : public ClubDataTest {
protected:
    std::string stored(const char* name) const
    {
        // The marker keeps a missing value apart from one that is stored but empty.
        return plat::SettingsStore::readString(plat::RegRoot::ClassesRoot, CCredentialStore::KeyPath(), name)
            .value_or("<none>");
    }
    void store(const std::string& user, const std::string& password)
    {
        CCredentialStore credentials;
        // A failed ASSERT leaves only this helper; the calling test records the failure and runs
        // on.
        ASSERT_TRUE(credentials.Store(user, password));
    }
    // The settings file of the classes root, made a folder: it can be neither read nor written.
    void breakStore()
    {
        const std::string file = plat::joinPath(plat::settingsFolder(), "HKEY_CLASSES_ROOT.ini");
        // The file has to go first, since a folder cannot be created where a file of that name
        // exists. Tests that need the store again remove the folder themselves.
        std::filesystem::remove(plat::fsPath(file));
        plat::createFolders(file);
    }

    // Runs command 32922 and says which dialog came; `act` works it.
    std::string openManager(const std::function<void(QDialog&)>& act = {})
    {
        std::string shown = "none";
        // The callback takes the place of running the dialog: it notes the type, lets `act` press
        // the buttons and returns the result without waiting for a user. If it is never called,
        // "none" remains, which is how a refusal to open any dialog shows.
        clubdata::OpenClubDataManager(nullptr, [&](QDialog& dialog) {
            shown = dynamic_cast<CInputPwd*>(&dialog) ? "log-in" : dynamic_cast<CSetPwd*>(&dialog) ? "first use" : "?";
            if (act)
                act(dialog);
            return dialog.result();
        });
        return shown;
    }
};

} // namespace

TEST_F(Login, TheStoredValuesDecideWhichDialogComes)
{
    EXPECT_EQ(openManager(), "first use");

    store("admin", "secret");
    EXPECT_EQ(openManager(), "log-in");

    // One value alone, or a password that is no hash we made: set them anew.
    plat::SettingsStore::deleteValue(plat::RegRoot::ClassesRoot, CCredentialStore::KeyPath(), "Passwd");
    EXPECT_EQ(openManager(), "first use");
    store("admin", "secret");
    CRegValueString passwd(CCredentialStore::KeyPath() + "\\Passwd");
    // Deciphers without trouble, but to the bare password and not to a hash record, so the log-in
    // must not be offered.
    passwd.SetValue(CStringCipher().Encrypt("secret"));
    EXPECT_EQ(openManager(), "first use");

    // A store that cannot be read never offers to set new credentials.
    ui().reset();
    // Cleared so that the single message counted below can only come from the unreadable store.
    breakStore();
    EXPECT_EQ(openManager(), "none");
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, text("ANMELDEDATEN", "Speicher_nicht_lesbar"));
    EXPECT_EQ(ui().messages[0].flags, plat::MB_OK | plat::MB_ICONERROR);
}

// Looks at the stored values in both layers, the enciphered value and the record inside it.
TEST_F(Login, ThePasswordIsKeptOnlyAsASaltedHash)
{
    store("admin", "secret");
    const std::string first = stored("Passwd");
    const CStringCipher cipher;
    EXPECT_EQ(cipher.Decrypt(stored("User")), "admin");
    const std::string record = cipher.Decrypt(first);
    EXPECT_THAT(record, testing::StartsWith("pbkdf2-sha256$"));
    // Searches the enciphered and the deciphered form together, so the password may appear in
    // neither.
    EXPECT_THAT(first + record, testing::Not(testing::HasSubstr("secret")));
    EXPECT_TRUE(clubdata::VerifyPassword("secret", record));
    EXPECT_FALSE(clubdata::VerifyPassword("secreT", record));

    store("admin", "secret");
    // The same password stored twice must differ each time. Comparing the deciphered records as
    // well shows that the difference lies in the hash record and not just in the cipher around it.
    EXPECT_NE(stored("Passwd"), first);
    EXPECT_NE(cipher.Decrypt(stored("Passwd")), record);

    // Malformed records: empty, a zero in the second field, letters that are not hex digits, and
    // another scheme's prefix.
    for (const char* bad : {"", "pbkdf2-sha256$0$00$00", "pbkdf2-sha256$10$zz$0011", "md5$1$00$00"})
        EXPECT_FALSE(clubdata::IsPasswordHash(bad)) << bad;
    EXPECT_TRUE(clubdata::EqualConstantTime("abc", "abc"));
    EXPECT_FALSE(clubdata::EqualConstantTime("abc", "abd"));
    // Equal up to the end of the shorter text, so the length has to count too.
    EXPECT_FALSE(clubdata::EqualConstantTime("abc", "abcd"));
}

TEST_F(Login, OnlyTheStoredUserWithThePasswordGetsIn)
{
    store("admin", "secret");
    // Two of these pairs, "admins" with "ecret" and the empty user with "adminsecret", join to the
    // same text as the right pair. A check of user and password run together would let them in.
    const std::pair<const char*, const char*> refused[] = {
        {"admin", "wrong"}, {"admins", "ecret"}, {"", "adminsecret"}, {"admin", ""}};
    for (const auto& [user, password] : refused) {
        ui().reset();
        int managers = 0;
        openManager([&](QDialog& dialog) {
            auto& login = dynamic_cast<CInputPwd&>(dialog);
            // The runner replaces opening the manager, so a count of 0 means that the refused
            // log-in never got that far.
            login.SetManagerRunner([&] { ++managers; });
            // The dialog fills in the stored user; the test then overwrites it with the one to be
            // refused.
            EXPECT_EQ(login.m_userEdit->text(), "admin");
            login.m_userEdit->setText(user);
            login.m_passwordEdit->setText(password);
            login.OnLogin();
            EXPECT_TRUE(login.m_passwordEdit->text().isEmpty());
        });
        EXPECT_EQ(managers, 0) << user << "/" << password;
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, msg(83));
        EXPECT_EQ(ui().messages[0].caption, caption("Titel_Fehler"));
    }

    ui().reset();
    int managers = 0;
    openManager([&](QDialog& dialog) {
        auto& login = dynamic_cast<CInputPwd&>(dialog);
        // Counts only if the dialog is already accepted when the runner is called, so the 1
        // expected below also checks that order.
        login.SetManagerRunner([&] { managers += dialog.result() == QDialog::Accepted; });
        // The user is not typed here; the log-in relies on the name the dialog filled in.
        login.m_passwordEdit->setText("secret");
        login.OnLogin();
    });
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(Login, FirstUseStoresFilledMatchingCredentialsOnly)
{
    // An empty user, an empty password that matches its repetition, and a repetition that differs
    // only in case.
    const std::pair<const char*, std::pair<const char*, const char*>> refused[] = {
        {"", {"secret", "secret"}}, {"admin", {"", ""}}, {"admin", {"secret", "Secret"}}};
    for (const auto& [user, passwords] : refused) {
        CSetPwd dialog;
        dialog.OnInitDialog();
        int managers = 0;
        dialog.SetManagerRunner([&] { ++managers; });
        dialog.m_userEdit->setText(user);
        dialog.m_passwordEdit->setText(passwords.first);
        dialog.m_repeatEdit->setText(passwords.second);
        ui().reset();
        dialog.OnSave();
        EXPECT_EQ(managers, 0);
        ASSERT_EQ(ui().messages.size(), 1u);
        // All three cases give the same two-line message, which does not say which field was
        // wrong.
        EXPECT_EQ(ui().messages[0].text, msg(94) + "\n" + msg(95));
        EXPECT_TRUE(dialog.m_passwordEdit->text().isEmpty() && dialog.m_repeatEdit->text().isEmpty());
        // The password fields are emptied, but the user name stays for the next try.
        EXPECT_EQ(dialog.m_userEdit->text(), user);
        EXPECT_EQ(stored("User"), "<none>");
    }

    // A write that fails is said; the manager does not open and the dialog stays.
    CSetPwd dialog;
    dialog.OnInitDialog();
    int managers = 0;
    dialog.SetManagerRunner([&] { ++managers; });
    // Filled once for both saves below: the second one succeeds without retyping, so a failed
    // write must leave the fields alone.
    for (QLineEdit* edit : {dialog.m_passwordEdit, dialog.m_repeatEdit})
        edit->setText("secret");
    dialog.m_userEdit->setText("admin");
    breakStore();
    ui().reset();
    dialog.OnSave();
    EXPECT_EQ(managers, 0);
    // Rejected is also the result of a dialog that has not been closed yet, so this shows that it
    // was not accepted.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_THAT(ui().messages[0].text, testing::StartsWith(text("ANMELDEDATEN", "Speichern_fehlgeschlagen") + "\n"));

    std::filesystem::remove_all(plat::fsPath(plat::joinPath(plat::settingsFolder(), "HKEY_CLASSES_ROOT.ini")));
    ui().reset();
    dialog.OnSave();
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(ui().messages[0].text, msg(93));
    // A new store object has to read the values back, so this checks what was saved and not what
    // the dialog holds.
    CCredentialStore credentials;
    EXPECT_EQ(credentials.Read(), CCredentialStore::State::Complete);
    EXPECT_TRUE(credentials.Check("admin", "secret"));
}

TEST_F(Login, ThePasswordChangeKeepsTheStoredUser)
{
    store("admin", "secret");
    CChangePwd dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.m_userEdit->text(), "admin");
    // Fills in all four fields, confirms, and returns the first message, or an empty text if there
    // was none. The calls share one dialog, so they also show that a refusal leaves it usable.
    auto confirm = [&](const char* user, const char* old, const char* neu, const char* repeat) {
        dialog.m_userEdit->setText(user);
        dialog.m_oldPasswordEdit->setText(old);
        dialog.m_newPasswordEdit->setText(neu);
        dialog.m_repeatEdit->setText(repeat);
        ui().reset();
        dialog.OnConfirm();
        return ui().messages.empty() ? std::string() : ui().messages[0].text;
    };
    EXPECT_EQ(confirm("admin", "wrong", "neu", "neu"), msg(82));
    // Joins to the same text as the right pair and must still be refused, as in the log-in.
    EXPECT_EQ(confirm("admins", "ecret", "neu", "neu"), msg(82));
    EXPECT_EQ(confirm("admin", "secret", "neu", "NEU"), msg(81));
    // The new password and its repetition match here, but an empty one is not accepted.
    EXPECT_EQ(confirm("admin", "secret", "", ""), msg(81));
    EXPECT_EQ(dialog.m_oldPasswordEdit->text(), "secret"); // fields stay as typed

    breakStore();
    // The right old password gets the message about saving and not msg(82), although the settings
    // file can no longer be read.
    EXPECT_THAT(confirm("admin", "secret", "neu", "neu"),
                testing::StartsWith(text("ANMELDEDATEN", "Speichern_fehlgeschlagen") + "\n"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    std::filesystem::remove_all(plat::fsPath(plat::joinPath(plat::settingsFolder(), "HKEY_CLASSES_ROOT.ini")));
    // breakStore() deleted the file with the old credentials, so they are put back before the
    // change that is to succeed.
    store("admin", "secret");

    EXPECT_EQ(confirm("admin", "secret", "neu", "neu"), msg(80));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    CCredentialStore credentials;
    credentials.Read();
    // The user field was part of the check only: the name stays "admin", the new password works
    // and the old one no longer does.
    EXPECT_TRUE(credentials.Check("admin", "neu"));
    EXPECT_FALSE(credentials.Check("admin", "secret"));
}
