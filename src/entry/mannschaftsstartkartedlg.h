#pragma once
// The team start-card dialog: the event data, the six players with their
// passes, penalties and fines, the referee's entries and remarks of one
// team's start card. The PDF start cards build it with the view and no
// parent, run it modally and, after OK (plat::IDOK), read its members;
// Cancel writes nothing. Opening it clears the view's print mark, so the
// card that follows is shown, not printed.

#include "controls/autocompletecombo.h"
#include "entry/startcardlogic.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <string>
#include <vector>

class CDateField;
class CGleitorViewData;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

class CMannschaftsstartkarteDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMannschaftsstartkarteDlg(CGleitorViewData& view, QWidget* parent = nullptr);

    // Texts are Windows-1252.
    std::string m_strStartNr;
    QDate m_dtDatum;
    std::string m_strWettbewerb;
    std::string m_strOrt;
    std::string m_strVerein;
    std::string m_strVerband;
    std::string m_strMannschaftsbezeichnung;
    std::string m_strEintragungenSchiri;
    // Rows 0 to 5: the captain, the deputy, players 1 to 4.
    startcard::PlayerRows m_rows;
    std::string m_strBemerkungen;
    std::string m_strGrundSpielerpass;
    std::string m_strSchriftgroesse;

    // The members of the member file; entry k of every surname box is member k.
    std::vector<startcard::CSpielerDaten> m_MemberList;

    // OnInitDialog and the modal run: plat::IDOK after OK, plat::IDCANCEL
    // after Cancel, Escape or the close box.
    int DoModal();
    void OnInitDialog();
    void UpdateData(bool saveAndValidate);
    // OK: the fields into the members, the lists extended, the fines completed.
    void OnBnClickedOk();

    // First name, pass number and birth date of `row` (0 to 5) from the
    // member chosen in its surname box; emptied (no birth date) when none is.
    void FillPlayerRow(int row);
    // The row's birth date: none without a member, else the member's date
    // read by position (a date that is none leaves the picker as it is).
    void SetBirthDate(const std::string& text, int row, bool member);

    CAutoCompleteCombo* SurnameBox(int row) const { return m_surname[static_cast<size_t>(row)]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void SetLanguageTexts();
    void FillFineLists();
    void OnSurnameEdited(int row);

    CGleitorViewData& m_view;
    CCompletionKeyWatch m_keyWatch;

    QComboBox* m_startNr = nullptr;
    CDateField* m_datum = nullptr;
    CAutoCompleteCombo* m_wettbewerb = nullptr;
    CAutoCompleteCombo* m_ort = nullptr;
    QComboBox* m_verein = nullptr;
    CAutoCompleteCombo* m_verband = nullptr;
    QComboBox* m_mannschaft = nullptr;
    QTextEdit* m_schiri = nullptr;
    std::array<CAutoCompleteCombo*, 6> m_surname{};
    std::array<QComboBox*, 6> m_firstName{};
    std::array<QComboBox*, 6> m_passNr{};
    std::array<CDateField*, 6> m_birth{};
    std::array<QComboBox*, 6> m_penalty{};
    std::array<QComboBox*, 6> m_fine{};
    QTextEdit* m_bemerkungen = nullptr;
    QLineEdit* m_grund = nullptr;
    QComboBox* m_schriftgroesse = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
