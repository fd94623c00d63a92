#pragma once
// The target-sheet dialog: the range of participants and the header data of
// the target competition's start cards. The PDF writer builds it with the
// view and no parent, sets m_fromStartNumber and m_toStartNumber (the list's
// selection mark plus one, "0" without one), runs it modally and, after OK or
// "Drucken" (both plat::IDOK), reads m_fromStartNumber and m_toStartNumber
// (list rows from 1, "0" and "0" for all), m_startNumber, m_laneNumber,
// m_participantName, m_clubName, m_competition, m_place and m_sheetDate.
// The view's m_pdfPrintOnly is cleared when the dialog opens and set only by
// "Drucken": the finished PDF is then printed through the reader instead of
// being opened. Cancel (plat::IDCANCEL) writes nothing.

#include "controls/autocompletecombo.h"

#include <QDate>
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class CDateField;
class CGleitorViewData;
class QComboBox;
class QPushButton;

// What the dialog proposes when it opens, from the view's list and header.
struct CTargetSheetProposal {
    std::string startNumber;
    std::string participantName;
    std::string clubName;
    std::optional<QDate> sheetDate; // none: the picker keeps today
    std::string competition;
    std::string place;
    std::vector<std::string> rangeItems; // "0" to the number of rows
};
// The selected row's start number, and its name cell split at the first
// "(" into the name (its trailing blank kept) and the club (without the
// closing character); nothing of the row while none is selected.
CTargetSheetProposal ProposeTargetSheet(const CGleitorViewData& view);

class CZielbewerbDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZielbewerbDlg(CGleitorViewData& view, QWidget* parent = nullptr);

    // Texts are Windows-1252.
    std::string m_startNumber;
    std::string m_laneNumber;
    std::string m_participantName;
    std::string m_clubName;
    std::string m_competition;
    std::string m_place;
    QDate m_sheetDate;
    std::string m_fromStartNumber;
    std::string m_toStartNumber;

    // OnInitDialog and the modal run: plat::IDOK after OK and "Drucken",
    // plat::IDCANCEL after Cancel, Escape or the close box.
    int DoModal();
    void OnInitDialog();
    // OK (and Enter): the typed names, clubs, competition and place go into
    // the history files, then the dialog ends with OK.
    void OnOkButton();
    // "Drucken": as OK, and the PDF is to be printed.
    void OnPrintButton();
    void UpdateData(bool saveAndValidate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadTexts();
    void FillLists();
    void AddToHistories();

    CGleitorViewData& m_view;
    CCompletionKeyWatch m_keyWatch;

    QComboBox* m_startNumberField = nullptr;
    QComboBox* m_laneNumberField = nullptr;
    CDateField* m_dateField = nullptr;
    CAutoCompleteCombo* m_nameField = nullptr;
    CAutoCompleteCombo* m_clubField = nullptr;
    CAutoCompleteCombo* m_competitionField = nullptr;
    CAutoCompleteCombo* m_placeField = nullptr;
    QComboBox* m_fromField = nullptr;
    QComboBox* m_toField = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_cancel = nullptr;
};
