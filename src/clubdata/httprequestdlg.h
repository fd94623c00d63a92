#pragma once
// The download dialog of the club-data manager: the association's address
// list fetched from a web server, or its copy read from
// "Sonstiges\Internetdateien", merged into the manager's club list.

#include "clubdata/httpdownload.h"
#include "core/inifile.h"

#include <QDialog>
#include <QFont>

class CDatenManagerLogic;
class CHoverButton;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class CHttpRequestDlg : public QDialog, public CDownloadProgress {
    Q_OBJECT
public:
    CHttpRequestDlg(CDatenManagerLogic& owner, QWidget* parent = nullptr);
    ~CHttpRequestDlg() override;

    void OnInitDialog();
    void OnDownload();
    void OnLocalImport();
    void SetStatusText(const std::string& text);
    // The status line's text for a download result.
    std::string StatusTextFor(int result) const;

    // Whether a download or import changed the list since the dialog
    // opened: what the operations after it do takes nothing back.
    bool m_bImported = false;
    // The transfer and the import; tests shorten its time-out.
    HttpDownloadSession m_session;

    QLineEdit* m_address = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_directory = nullptr;
    QLineEdit* m_fileName = nullptr;
    QLineEdit* m_status = nullptr;
    QLabel* m_waitLine = nullptr;
    QProgressBar* m_progress = nullptr;
    CHoverButton* m_downloadButton = nullptr;
    CHoverButton* m_localButton = nullptr;
    QPushButton* m_closeButton = nullptr;

    // CDownloadProgress
    void ShowWaitText(const std::string& text) override;
    void ShowWaitingFor(const std::string& server) override;
    void StepProgress() override;
    void ResetProgress() override;

public slots:
    void reject() override;

private:
    std::string Text(const char* section, const char* key) const;
    // The buttons stay off while a transfer runs, so no handler runs inside it.
    void SetBusy(bool busy);
    // What an import read: the clubs.
    std::string ImportSummary() const;
    // The lines of the list that held no club, in a box the user reads whole.
    void ShowLinesNotRead();
    void EndWaiting();

    CDatenManagerLogic& m_owner;
    // The dialog's texts, read when it opens.
    CIniTextFile m_language{4};
    std::string m_waitText;
    std::string m_textBeforeFolder;
    std::string m_textAfterFolder;
    QLabel* m_labels[4] = {};
    QFont m_waitFont;
    bool m_busy = false;
    bool m_waiting = false; // the request is out, and nothing came back yet
    bool m_closeAsked = false;
};
