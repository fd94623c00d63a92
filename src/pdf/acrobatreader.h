#pragma once
// The PDF reader path dialog (command "Acrobat Reader"): shows the reader
// program stored in "Sonstiges\acrobat_reader.ini", lets the user type or
// browse another, and OK stores the text as it stands (an empty text makes
// the program use the desktop's opener again).

#include <QDialog>

class CGleitorViewData;
class CHoverButton;
class QLabel;
class QLineEdit;
class QPushButton;

class CAcrobatReader : public QDialog {
    Q_OBJECT
public:
    explicit CAcrobatReader(CGleitorViewData& view, QWidget* parent = nullptr);

    // OnInitDialog and the modal run: plat::IDOK or plat::IDCANCEL.
    int DoModal();
    // The stored path into the edit, the texts of the language file.
    void OnInitDialog();
    // Browse: a chosen file replaces the path.
    void OnBrowse();
    // OK: stores the path and ends the run.
    void OnOK();

    CHoverButton* m_btnBrowse = nullptr;
    QLineEdit* m_editPath = nullptr;
    QLabel* m_labelPath = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnOk = nullptr;

private:
    CGleitorViewData& m_view;
};
