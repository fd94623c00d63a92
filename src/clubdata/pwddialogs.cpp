/*
 * Guards the club data manager with a user name and password, kept in a credential store.
 * OpenClubDataManager reads the store's state and shows the log-in, the first-use dialog or just
 * an error. The log-in and first-use dialogs start the manager themselves once they succeed, while
 * the password change only stores the new password. Each dialog has its own store object and
 * language file, and OnInitDialog must run before the dialog is shown, since the error messages
 * read that language too.
 */
#include "clubdata/pwddialogs.h"

#include "clubdata/clubfields.h"
#include "clubdata/datenmanagerdlg.h"
#include "controls/controlid.h"
#include "core/language.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using clubdata::kLoginSection;

namespace {

// The language file by the usual rule, without a message when it is missing.
void loadLanguage(CIniTextFile& language)
{
    CIniTextFile sys(4);
    lang::loadLanguageFile(language, lang::readLanguageName(sys, lang::SysFileMode::ReadOnly));
}

std::string text(const CIniTextFile& language, const char* section, const char* key)
{
    return language.GetValue(section, key, "");
}

// Creates the field under its control id; password fields show dots or the like instead of the
// characters typed.
QLineEdit* makeEdit(QWidget* parent, int id, bool password)
{
    auto* edit = withId(new QLineEdit(parent), id);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    edit->setMinimumWidth(220);
    return edit;
}

std::string fieldText(const QLineEdit* edit)
{
    return plat::fromQString(edit->text());
}

// A password is hashed as UTF-8, so that no character of it is lost to the code page.
std::string passwordText(const QString& text)
{
    // Checking and storing both have to use this conversion, because the hash depends on the
    // bytes: "ä" is two bytes in UTF-8 but one in a Western code page. Changing it would make
    // stored passwords with such characters fail.
    return text.toUtf8().toStdString();
}

void showError(const CIniTextFile& language, const std::string& message, QWidget* owner)
{
    plat::messageBox(message, lang::captionText(language, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR,
                     owner);
}

// The credentials could not be stored: that, and why.
void showStoreFailure(const CIniTextFile& language, const clubdata::CCredentialStore& store, QWidget* owner)
{
    // Pass the same store object whose Store has just failed, since the reason is read from it.
    showError(language,
              text(language, kLoginSection, "Speichern_fehlgeschlagen") + "\n"
                  + lang::writeFailureText(language, store.StoreFailure()),
              owner);
}

// Labels and fields in two columns, the buttons under them on the left.
void layOut(QDialog* dialog, const std::vector<std::pair<QLabel*, QLineEdit*>>& rows,
            const std::vector<QPushButton*>& buttons)
{
    // After the loop r is the number of field rows. With two fields they take rows 0 and 1, row 2
    // is the gap of 8 pixels, and the buttons stand in row 3 across both columns.
    auto* grid = new QGridLayout(dialog);
    int r = 0;
    for (const auto& [label, edit] : rows) {
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        ++r;
    }
    auto* row = new QHBoxLayout;
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addStretch(1);
    grid->setRowMinimumHeight(r, 8);
    grid->addLayout(row, r + 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    dialog->setSizeGripEnabled(false);
}

} // namespace

namespace clubdata {

// Returns only when the manager is closed. The log-in and first-use dialogs use it as their
// default m_runManager.
void RunManagerDialog()
{
    CDatenManagerDlg manager(nullptr);
    manager.DoModal();
}

// Chooses the dialog by the state of the store and returns that dialog's result. An unreadable
// store ends with a message and IDCANCEL, and the manager is not started.
int OpenClubDataManager(QWidget* parent, const std::function<int(QDialog&)>& run)
{
    // Used only for this choice. The dialogs do not receive it; the log-in reads the store again
    // for itself.
    CCredentialStore store;
    const CCredentialStore::State state = store.Read();
    if (state == CCredentialStore::State::Unreadable) {
        // Never the first-use dialog here: it would let anyone set new credentials.
        CIniTextFile language(4);
        loadLanguage(language);
        showError(language, text(language, kLoginSection, "Speicher_nicht_lesbar"), parent);
        return plat::IDCANCEL;
    }
    // A given run takes the place of exec and decides how the dialog is driven; an empty one means
    // the usual modal run. Either way OnInitDialog has already been called.
    auto exec = [&run](QDialog& dialog) { return run ? run(dialog) : dialog.exec(); };
    if (state == CCredentialStore::State::Complete) {
        CInputPwd dialog(parent);
        dialog.OnInitDialog();
        return exec(dialog);
    }
    // Reached for every state that is neither Unreadable nor Complete. A new state would therefore
    // end up in the first-use dialog unless it is handled above.
    CSetPwd dialog(parent);
    dialog.OnInitDialog();
    return exec(dialog);
}

} // namespace clubdata

// --- Log-in

CInputPwd::CInputPwd(QWidget* parent)
    : QDialog(parent)
    , m_runManager(clubdata::RunManagerDialog)
{
    // The texts set in this constructor last only until OnInitDialog replaces them from the
    // language file.
    setWindowTitle(QStringLiteral("RURuvovUzudava Passwort"));
    m_userLabel = withId(new QLabel(QStringLiteral("Benutzername :"), this), 2123);
    m_userEdit = makeEdit(this, 2112, false);
    m_passwordLabel = withId(new QLabel(QStringLiteral("Passwort :"), this), 2125);
    m_passwordEdit = makeEdit(this, 2124, true);
    m_cancelButton = withId(new QPushButton(QStringLiteral("Cancel"), this), 2);
    m_loginButton = withId(new QPushButton(QStringLiteral("OK"), this), 2126);
    // Enter in either field logs in.
    m_loginButton->setDefault(true);
    layOut(this, {{m_userLabel, m_userEdit}, {m_passwordLabel, m_passwordEdit}}, {m_cancelButton, m_loginButton});
    connect(m_loginButton, &QPushButton::clicked, this, &CInputPwd::OnLogin);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CInputPwd::~CInputPwd() = default;

void CInputPwd::OnInitDialog()
{
    // Loaded first, because every text below and the message in OnLogin come from m_language.
    loadLanguage(m_language);
    setWindowTitle(plat::toQString(text(m_language, kLoginSection, "DlgText")));
    m_userLabel->setText(plat::toQString(text(m_language, kLoginSection, "Static_Benutzername")));
    m_passwordLabel->setText(plat::toQString(text(m_language, kLoginSection, "Static_Passwort")));
    // Both captions are borrowed from another dialog's section, so changing them there changes
    // this window as well.
    m_loginButton->setText(plat::toQString(text(m_language, "Mannschaftsstartkarte eingeben", "Button_OK")));
    m_cancelButton->setText(plat::toQString(text(m_language, "Mannschaftsstartkarte eingeben", "Button_Cancel")));
    LoadCredentials();
    // The user name is already filled in by LoadCredentials, so typing starts at the password.
    m_passwordEdit->setFocus();
}

// Reads the store into this dialog's own m_store, the object OnLogin checks against, and offers
// the stored user name.
void CInputPwd::LoadCredentials()
{
    m_store.Read();
    m_userEdit->setText(plat::toQString(m_store.User()));
}

void CInputPwd::OnLogin()
{
    // The same message covers a wrong name and a wrong password. The name stays in its field and
    // only the password has to be typed again.
    if (!m_store.Check(fieldText(m_userEdit), passwordText(m_passwordEdit->text()))) {
        showError(m_language, lang::messageText(m_language, 83), this);
        m_passwordEdit->clear();
        m_passwordEdit->setFocus();
        return;
    }
    // Emptied before the manager starts: this dialog lives on until the manager closes and would
    // hold the password all that time.
    m_passwordEdit->clear();
    // accept hides the window and sets the result, but exec returns only after this slot has
    // ended. OpenClubDataManager therefore gets its result once the manager is closed.
    accept();
    // The manager runs inside this dialog's run, which ends with it.
    if (m_runManager)
        m_runManager();
}

// --- First use

CSetPwd::CSetPwd(QWidget* parent)
    : QDialog(parent)
    , m_runManager(clubdata::RunManagerDialog)
{
    setWindowTitle(QStringLiteral("Anmeldedaten"));
    m_labels[0] = withId(new QLabel(QStringLiteral("Benutzername :"), this), 2112);
    m_labels[1] = withId(new QLabel(QStringLiteral("Passwort :"), this), 2113);
    m_labels[2] = withId(new QLabel(QStringLiteral("Passwort wiederholen :"), this), 2086);
    m_userEdit = makeEdit(this, 2114, false);
    m_passwordEdit = makeEdit(this, 2115, true);
    m_repeatEdit = makeEdit(this, 2116, true);
    m_closeButton = withId(new QPushButton(QStringLiteral("Schliessen"), this), 2);
    m_saveButton = withId(new QPushButton(QStringLiteral("Speichern"), this), 2043);
    m_saveButton->setDefault(true);
    // The labels are paired with their fields here, and OnInitDialog fills them by index, so the
    // order of m_labels must match its keys.
    layOut(this, {{m_labels[0], m_userEdit}, {m_labels[1], m_passwordEdit}, {m_labels[2], m_repeatEdit}},
           {m_closeButton, m_saveButton});
    connect(m_saveButton, &QPushButton::clicked, this, &CSetPwd::OnSave);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

CSetPwd::~CSetPwd() = default;

void CSetPwd::OnInitDialog()
{
    loadLanguage(m_language);
    // The first-use dialog shares its title text with the password change.
    setWindowTitle(plat::toQString(text(m_language, kLoginSection, "DlgText_Passwort_aendern")));
    // In the order of m_labels: name, password, repeat.
    const char* keys[] = {"Static_Benutzername", "Static_Passwort", "Static_Passwort_wiederholen"};
    for (int i = 0; i < 3; ++i)
        m_labels[i]->setText(plat::toQString(text(m_language, kLoginSection, keys[i])));
    m_saveButton->setText(plat::toQString(text(m_language, clubdata::kManagerSection, "Button_Speichern")));
    m_closeButton->setText(plat::toQString(text(m_language, clubdata::kManagerSection, "Button_Abbrechen")));
    m_userEdit->setFocus();
}

// Blanks count as input and nothing is trimmed, so "abc" and "abc " do not match. The comparison
// works on the text as typed, before any conversion to bytes.
bool CSetPwd::ValidateInput() const
{
    return !m_userEdit->text().isEmpty() && !m_passwordEdit->text().isEmpty() &&
           m_passwordEdit->text() == m_repeatEdit->text();
}

// On false the reason can be read from m_store, which OnSave does through showStoreFailure.
bool CSetPwd::StoreCredentials(const std::string& user, const std::string& password)
{
    return m_store.Store(user, password);
}

void CSetPwd::OnSave()
{
    if (!ValidateInput()) {
        // One message covers all three cases: no name, no password, or two different passwords.
        // The name stays, and both password fields are emptied because the user cannot see which
        // one was mistyped.
        showError(m_language, lang::messageText(m_language, 94) + "\n" + lang::messageText(m_language, 95), this);
        m_passwordEdit->clear();
        m_repeatEdit->clear();
        return;
    }
    if (!StoreCredentials(fieldText(m_userEdit), passwordText(m_passwordEdit->text()))) {
        // The fields keep their contents, so saving can be tried again without typing everything
        // anew.
        showStoreFailure(m_language, m_store, this);
        return;
    }
    m_passwordEdit->clear();
    m_repeatEdit->clear();
    plat::messageBox(lang::messageText(m_language, 93), lang::captionText(m_language, lang::Caption::Information),
                     plat::MB_OK | plat::MB_ICONINFORMATION, this);
    // As after a log-in, the manager starts inside this slot. The credentials just stored are not
    // asked for again.
    accept();
    if (m_runManager)
        m_runManager();
}

// --- Password change

CChangePwd::CChangePwd(QWidget* parent)
    : QDialog(parent)
{
    // The umlaut is why this literal goes through fromUtf8, which expects its bytes to be UTF-8.
    setWindowTitle(QString::fromUtf8("Passwort ändern"));
    m_labels[0] = withId(new QLabel(QStringLiteral("Benutzername :"), this), 2142);
    m_labels[1] = withId(new QLabel(QStringLiteral("Altes Passwort :"), this), 2127);
    m_labels[2] = withId(new QLabel(QStringLiteral("Neues Passwort :"), this), 2125);
    m_labels[3] = withId(new QLabel(QStringLiteral("Passwort wiederholen :"), this), 2130);
    m_userEdit = makeEdit(this, 2112, false);
    m_oldPasswordEdit = makeEdit(this, 2128, true);
    m_newPasswordEdit = makeEdit(this, 2129, true);
    m_repeatEdit = makeEdit(this, 2086, true);
    m_cancelButton = withId(new QPushButton(QStringLiteral("Cancel"), this), 2);
    m_okButton = withId(new QPushButton(QStringLiteral("OK"), this), 1);
    m_okButton->setDefault(true);
    layOut(this,
           {{m_labels[0], m_userEdit},
            {m_labels[1], m_oldPasswordEdit},
            {m_labels[2], m_newPasswordEdit},
            {m_labels[3], m_repeatEdit}},
           {m_cancelButton, m_okButton});
    connect(m_okButton, &QPushButton::clicked, this, &CChangePwd::OnConfirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CChangePwd::~CChangePwd() = default;

void CChangePwd::OnInitDialog()
{
    loadLanguage(m_language);
    setWindowTitle(plat::toQString(text(m_language, kLoginSection, "DlgText_Passwort_aendern")));
    // In the order of m_labels: name, old password, new password, repeat.
    const char* keys[] = {"Static_Benutzername", "Static_Altes_Passwort", "Static_Neues_Passwort",
                          "Static_Passwort_wiederholen"};
    for (int i = 0; i < 4; ++i)
        m_labels[i]->setText(plat::toQString(text(m_language, kLoginSection, keys[i])));
    // The two captions come from two other dialogs' sections and change along with them.
    m_okButton->setText(plat::toQString(text(m_language, "Mannschaftsschiessen_Finale", "Button_OK")));
    m_cancelButton->setText(plat::toQString(text(m_language, "MITGLIED_ANLEGEN", "Button_Schliessen")));
    LoadCredentials();
    m_userEdit->setFocus();
}

// OnConfirm needs the stored name from here as well, since it stores the new password under
// m_store.User().
void CChangePwd::LoadCredentials()
{
    m_store.Read();
    m_userEdit->setText(plat::toQString(m_store.User()));
}

// Checks the old credentials first and the new password second, and changes the store only when
// both are in order. Each failure returns with the dialog open and the fields as they were.
void CChangePwd::OnConfirm()
{
    // The name typed has to match too, although it serves only for this check.
    if (!m_store.Check(fieldText(m_userEdit), passwordText(m_oldPasswordEdit->text()))) {
        showError(m_language, lang::messageText(m_language, 82), this);
        return;
    }
    const QString newPassword = m_newPasswordEdit->text();
    // The test for empty is needed on its own, because two empty fields would count as equal.
    if (newPassword.isEmpty() || newPassword != m_repeatEdit->text()) {
        showError(m_language, lang::messageText(m_language, 81), this);
        return;
    }
    // The stored user name stays, whatever the field holds.
    if (!m_store.Store(m_store.User(), passwordText(newPassword))) {
        showStoreFailure(m_language, m_store, this);
        return;
    }
    // Emptied only after the store has taken the new password.
    for (QLineEdit* edit : {m_oldPasswordEdit, m_newPasswordEdit, m_repeatEdit})
        edit->clear();
    plat::messageBox(lang::messageText(m_language, 80), lang::captionText(m_language, lang::Caption::Information),
                     plat::MB_OK | plat::MB_ICONINFORMATION, this);
    // Unlike the other two dialogs this one does not start the manager; it just closes.
    accept();
}
