#pragma once
// The way into the club-data manager: the log-in dialog when a user name and
// a password are stored, the first-use dialog that stores them when not, and
// the password change the manager offers.

#include "clubdata/credentials.h"
#include "core/inifile.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace clubdata {

// Command 32922: the log-in or the first-use dialog, as the stored values
// say; an error box when the store cannot be read. `run` runs the chosen
// dialog in place of its modal loop (tests); the result is the dialog's.
int OpenClubDataManager(QWidget* parent, const std::function<int(QDialog&)>& run = {});

// Runs the manager's main dialog; the log-in and first-use dialogs call it
// once the user is let in. Tests put their own in place.
using ManagerRunner = std::function<void()>;
void RunManagerDialog();

} // namespace clubdata

// Log-in dialog.
class CInputPwd : public QDialog {
    Q_OBJECT
public:
    explicit CInputPwd(QWidget* parent = nullptr);
    ~CInputPwd() override;

    void SetManagerRunner(clubdata::ManagerRunner runner) { m_runManager = std::move(runner); }
    void OnInitDialog();
    void LoadCredentials();
    void OnLogin();

    QLineEdit* m_userEdit = nullptr;     // 2112
    QLineEdit* m_passwordEdit = nullptr; // 2124

private:
    CIniTextFile m_language{4};
    clubdata::CCredentialStore m_store;
    clubdata::ManagerRunner m_runManager;
    QLabel* m_userLabel = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QPushButton* m_loginButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

// First-use dialog: sets the user name and the password.
class CSetPwd : public QDialog {
    Q_OBJECT
public:
    explicit CSetPwd(QWidget* parent = nullptr);
    ~CSetPwd() override;

    void SetManagerRunner(clubdata::ManagerRunner runner) { m_runManager = std::move(runner); }
    void OnInitDialog();
    bool ValidateInput() const;
    // False when a value could not be written.
    bool StoreCredentials(const std::string& user, const std::string& password);
    void OnSave();

    QLineEdit* m_userEdit = nullptr;     // 2114
    QLineEdit* m_passwordEdit = nullptr; // 2115
    QLineEdit* m_repeatEdit = nullptr;   // 2116

private:
    CIniTextFile m_language{4};
    clubdata::CCredentialStore m_store;
    clubdata::ManagerRunner m_runManager;
    QLabel* m_labels[3] = {};
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

// Password change, from the manager's button.
class CChangePwd : public QDialog {
    Q_OBJECT
public:
    explicit CChangePwd(QWidget* parent = nullptr);
    ~CChangePwd() override;

    void OnInitDialog();
    void LoadCredentials();
    void OnConfirm();

    QLineEdit* m_userEdit = nullptr;        // 2112
    QLineEdit* m_oldPasswordEdit = nullptr; // 2128
    QLineEdit* m_newPasswordEdit = nullptr; // 2129
    QLineEdit* m_repeatEdit = nullptr;      // 2086

private:
    CIniTextFile m_language{4};
    clubdata::CCredentialStore m_store;
    QLabel* m_labels[4] = {};
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
