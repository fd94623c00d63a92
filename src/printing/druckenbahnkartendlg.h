#pragma once
// The lane-card print dialog (modeless, in the view's slot
// m_pLaneCardPrintDlg): how lane cards, team stripes, blank team stripes or
// game-result sheets are printed, one, two or four to a page, which heats,
// the cut line and the orientation; "Drucken" prints and closes,
// "Seitenansicht" previews and stays open. What it prints and how is
// CLaneCardPrint; this class moves the controls' contents into it.
//
// The view creates it, stores it in the slot and calls CreateAndInit; the
// print command then sets the view's print-kind flags and calls
// SetUpForPrintout for its texts, enabling and choices.

#include "printing/heatrange.h"
#include "printing/lanecardprint.h"

#include <QDialog>
#include <functional>

class CIniTextFile;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CDruckenBahnkartenDlg : public QDialog, public CLaneCardPrint {
    Q_OBJECT
public:
    // What the dialog calls of the view: its print, its preview and the close
    // operation of the slot (the dialog's very last action).
    struct ViewCalls {
        std::function<void()> print;
        std::function<void()> preview;
        std::function<void()> close;
    };
    CDruckenBahnkartenDlg(CGleitorViewData& view, ViewCalls calls, QWidget* parent = nullptr);
    ~CDruckenBahnkartenDlg() override;

    // Shows the window with "Hochformat" checked, the line heights and font
    // sizes, and "Drucken" and "Seitenansicht" disabled. False when the
    // window could not be made.
    bool CreateAndInit();
    // The opening command's part, once it set the view's print-kind flags:
    // caption and labels, the cut line checked, the groups that serve the
    // printout enabled and their boxes filled.
    void SetUpForPrintout();

    void OnPortrait();
    void OnOnePerPage();
    void OnTwoPerPage();
    void OnFourPerPage();
    void OnPrint();
    void OnPreview();
    void OnClose();
    void reject() override;

    // Controls -> the printout's choices.
    void UpdateData();
    bool TakeChoicesForJob(bool preview) override;

private:
    void BuildControls();
    void OnPerPage(QCheckBox* clicked);
    void SetTexts(const CIniTextFile& texts);
    void EnableGroup(QGroupBox* group, bool enable);

    // The layouters read the event as const; the dialog loads the schedule
    // into it as it opens and ends its slot.
    CGleitorViewData& m_event;
    ViewCalls m_calls;
    CHeatRangeCheck m_heatCheck;

    QGroupBox* m_grpArt = nullptr;           // 1063
    QCheckBox* m_chkOne = nullptr;           // 1067
    QCheckBox* m_chkTwo = nullptr;           // 1068
    QCheckBox* m_chkThree = nullptr;         // 1069, never shown
    QCheckBox* m_chkFour = nullptr;          // 1071
    QGroupBox* m_grpHeats = nullptr;         // 1218
    QLabel* m_lblVon = nullptr;              // 1219
    QComboBox* m_cbVon = nullptr;            // 1054
    QLabel* m_lblBis = nullptr;              // 1220
    QComboBox* m_cbBis = nullptr;            // 1056
    QGroupBox* m_grpBlank = nullptr;         // 1221
    QLabel* m_lblTeamCount = nullptr;        // 1222
    QComboBox* m_cbTeamCount = nullptr;      // 1057
    QCheckBox* m_chkCut = nullptr;           // 1077
    QGroupBox* m_grpSettings = nullptr;      // 1223
    QLabel* m_lblLineHeight = nullptr;       // 1224
    QComboBox* m_cbLineHeightBox = nullptr;  // 1058
    QLabel* m_lblFontSize = nullptr;         // 1225
    QComboBox* m_cbFontSizeBox = nullptr;    // 1059
    QGroupBox* m_grpOrientation = nullptr;   // 1070
    QLabel* m_icon = nullptr;                // 1073
    QCheckBox* m_chkPortraitBox = nullptr;   // 1075
    QCheckBox* m_chkLandscapeBox = nullptr;  // 1076, never shown
    QGroupBox* m_grpRound = nullptr;         // 1348
    QLabel* m_lblRound = nullptr;            // 1226
    QComboBox* m_cbRundeBox = nullptr;       // 1060
    QPushButton* m_btnPrint = nullptr;       // 1055
    QPushButton* m_btnPreview = nullptr;     // 1066
    QPushButton* m_btnClose = nullptr;       // 2
};
