#pragma once
// The mail dialog of the club-data manager: one mail to the clubs or members
// selected in the main list, handed to the user's mail program. It stays
// open after sending, so that several mails can go out in one run.

#include <QDialog>
#include <string>

class CDatenManagerLogic;
class CHoverButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CSendMail : public QDialog {
    Q_OBJECT
public:
    CSendMail(CDatenManagerLogic& owner, QWidget* parent = nullptr);
    ~CSendMail() override;

    void OnInitDialog();
    void OnBrowseAttachment();
    void OnSend();

    QLineEdit* m_to = nullptr;
    QLineEdit* m_cc = nullptr;
    QLineEdit* m_attachment = nullptr;
    QLineEdit* m_subject = nullptr;
    QPlainTextEdit* m_text = nullptr;
    CHoverButton* m_browseButton = nullptr;
    QPushButton* m_sendButton = nullptr;
    QPushButton* m_closeButton = nullptr;

private:
    void ShowError(int number);

    CDatenManagerLogic& m_owner;
    QLabel* m_toLabel = nullptr;
    QLabel* m_ccLabel = nullptr;
    QLabel* m_attachmentLabel = nullptr;
    QLabel* m_subjectLabel = nullptr;
    QLabel* m_textLabel = nullptr;
};
