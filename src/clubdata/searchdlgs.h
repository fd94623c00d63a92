#pragma once
// The two search dialogs of the club-data manager: clubs by one of four
// fields, members by surname. Each hands its text to the manager, which
// shows the matching records in its list; the dialog stays open for the
// next search.

#include "clubdata/datenmanagerlogic.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CSearch : public QDialog {
    Q_OBJECT
public:
    CSearch(CDatenManagerLogic& owner, QWidget* parent = nullptr);
    ~CSearch() override;

    void OnInitDialog();
    // A click on box `index` (Vereinsname, Nachname, Bezirk, Land): at most
    // one stays ticked.
    void OnCheck(int index);
    void OnSearch();

    std::array<QCheckBox*, 4> m_boxes{};
    QLineEdit* m_text = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_closeButton = nullptr;

private:
    CDatenManagerLogic& m_owner;
    QGroupBox* m_fieldGroup = nullptr;
    QGroupBox* m_textGroup = nullptr;
};

class CSearchMitglied : public QDialog {
    Q_OBJECT
public:
    CSearchMitglied(CDatenManagerLogic& owner, QWidget* parent = nullptr);
    ~CSearchMitglied() override;

    void OnInitDialog();
    void OnSearch();

    QLineEdit* m_text = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_closeButton = nullptr;

private:
    CDatenManagerLogic& m_owner;
    QLabel* m_label = nullptr;
};
