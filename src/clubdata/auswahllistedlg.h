#pragma once
// The list print setup dialog: which columns a PDF list shows and in which
// order, the orientation, the lines per page and the print font. What it
// does is CAuswahlListeZTLogic's; this window shows the two lists and the
// boxes.

#include "clubdata/auswahllistelogic.h"

#include <QDialog>

class CHoverButton;
class CMitgliedsBeitraegeLogic;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CAuswahlListeZTDlg : public QDialog {
    Q_OBJECT
public:
    // Exactly one owner: the main dialog's print command passes no fee
    // dialog, the fee dialog's passes itself.
    CAuswahlListeZTDlg(CDatenManagerLogic& main, CMitgliedsBeitraegeLogic* fees, QWidget* parent = nullptr);
    ~CAuswahlListeZTDlg() override;

    CAuswahlListeZTLogic& Logic() { return m_logic; }
    void OnInitDialog();

    QListWidget* m_possibleList = nullptr;
    QListWidget* m_displayedList = nullptr;
    CHoverButton* m_moveRight = nullptr;
    CHoverButton* m_moveAllRight = nullptr;
    CHoverButton* m_moveLeft = nullptr;
    CHoverButton* m_moveAllLeft = nullptr;
    CHoverButton* m_fontButton = nullptr;
    QLineEdit* m_lines = nullptr;
    QCheckBox* m_portrait = nullptr;
    QCheckBox* m_landscape = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;

private:
    // The widgets into the logic and back, around each command.
    void TakeFromWidgets();
    void ShowLogic();
    template <typename F> void Run(F&& command);

    CDatenManagerLogic& m_main;
    CAuswahlListeZTLogic m_logic;
    QLabel* m_possibleLabel = nullptr;
    QLabel* m_displayedLabel = nullptr;
    QLabel* m_linesLabel = nullptr;
    QGroupBox* m_orientation = nullptr;
};
