#pragma once
// The referee report dialog: what the referee's game report needs beyond the
// event data. The PDF referee report builds it without a parent, sets the two
// presets, runs it modally and, after OK, reads its fields in this order:
// m_organiser, m_executor, m_shortReport[0..3], m_showPermitNumber and
// m_permitNumber, then per row m_absentClub, m_absentPlayer and
// m_absentBirthDate, then m_offenderName, m_offenderBirthDate,
// m_offenderAddress and m_offenceKind. After Cancel it writes nothing.
// What is left empty comes back empty; only the short report is checked
// against the form's room.

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>
#include <string>

class CDateField;
class QCheckBox;
class QLineEdit;

class CSpielberichtDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSpielberichtDlg(QWidget* parent = nullptr);

    // Texts are Windows-1252.
    std::string m_organiser;                  // "Veranstalter"
    std::string m_executor;                   // "Durchführer"
    std::array<std::string, 4> m_shortReport; // "1. Kurzbericht"
    // "2. Nicht angetretene Startberechtigte", rows 1 to 3.
    std::array<std::string, 3> m_absentClub;
    std::array<std::string, 3> m_absentPlayer;
    std::array<QDate, 3> m_absentBirthDate;
    // "3. Verstösse"
    std::string m_offenderName;
    QDate m_offenderBirthDate;
    std::string m_offenderAddress;
    std::string m_offenceKind;
    // "4. Turnierbewilligungsnummer"; the number is printed only with the box ticked (1).
    std::string m_permitNumber;
    int m_showPermitNumber = 0;

    // Set by the caller before the run; the dialog opens with them.
    std::string m_presetExecutor;
    std::string m_presetOrganiser;
    // Whether the four lines of the short report fit the form's rows, as
    // the report wraps them; OK keeps the dialog open with a message while
    // they do not. Without it every text is taken.
    std::function<bool(const std::array<std::string, 4>&)> m_shortReportFits;

    // OnInitDialog and the modal run: plat::IDOK after OK, plat::IDCANCEL
    // after Cancel, Escape or the close box.
    int DoModal();
    // The texts of the language file, then the presets into the fields.
    void OnInitDialog();
    // Controls -> members (true) or members -> controls (false).
    void UpdateData(bool saveAndValidate);
    // OK: the fields into the members, then the end of the run, unless the
    // short report is longer than the form holds.
    void accept() override;

private:
    void BuildControls();
    void LoadTexts();

    std::array<QLineEdit*, 16> m_texts{};
    std::array<CDateField*, 4> m_dates{};
    QCheckBox* m_showPermit = nullptr;
};
