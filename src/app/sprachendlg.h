#pragma once
// The language chooser, shown at every start before the main window: it lists
// the language files, records the chosen one in "languageSys.dat" and ends
// with OK; Cancel ends the program. Its few texts are built in, German and
// English side by side, because no language is known yet.

#include "controls/bannerctrl.h"
#include "core/inifile.h"

#include <QDialog>
#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;

class CSprachenDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSprachenDlg(QWidget* parent = nullptr);

    // Header, list column, rows, first row selected.
    void OnInitDialog();
    // "Ok": takes the selected language, or the first row while none was
    // clicked; ends the dialog with OK once it is recorded.
    void OnOK();
    // A double-click in the list: the same, but with the row last clicked
    // only (none before the first click).
    void OnDoubleClick();

    // The rows as listed.
    std::vector<std::string> Rows() const;
    // What a click on a row does (tests use it to answer the dialog).
    void ClickRow(int row);
    int SelectionMark() const { return m_selectionMark; }

    CBannerCtrl& Header() { return m_header; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Take(int row);
    std::string RowText(int row) const;

    CIniTextFile m_languageFile{4};
    CBannerCtrl m_header;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    int m_selectionMark = -1;
    bool m_initialised = false;
};
