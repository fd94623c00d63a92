#pragma once
// The member dialog: a new member, or the selected one changed. The checks,
// the dates and the take-over with the honours' due dates are
// CNewMitgliedLogic's; this window shows the form.

#include "clubdata/newmitgliedlogic.h"
#include "clubdata/entrydialog.h"

#include <array>

class CDateField;
class CHoverButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CNewMitglied : public CClubDataEntryDialog {
    Q_OBJECT
public:
    // The five dates, in the order of their pickers.
    enum DateIndex { dateGeb, dateAusschuss, dateEintritt, dateAustritt, dateWiedereintritt, kDateCount };

    explicit CNewMitglied(CDatenManagerLogic& owner, QWidget* parent = nullptr,
                          clubdata::Clock clock = clubdata::SystemClock());
    ~CNewMitglied() override;

    void OnInitDialog();
    void OnAdd();
    void OnChoosePhoto();
    void SetPhotoPath(const std::string& path);
    void ClearFields();
    // The enabling the check boxes decide.
    void UpdateEnabling();
    MemberForm Form() const;
    void SetForm(const MemberForm& form);

    QComboBox* m_sektion = nullptr;         // 1054
    QLineEdit* m_nachname = nullptr;
    QLineEdit* m_vorname = nullptr;
    QLineEdit* m_plz = nullptr;
    QLineEdit* m_ort = nullptr;
    QLineEdit* m_strasse = nullptr;
    QLineEdit* m_funktion = nullptr;
    QLineEdit* m_passnummer = nullptr;
    QLineEdit* m_telefon = nullptr;
    QLineEdit* m_handy = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_bemerkung = nullptr;
    std::array<CDateField*, kDateCount> m_pickers{};
    QCheckBox* m_gebUnknown = nullptr;       // 2142
    QCheckBox* m_eintrittUnknown = nullptr;  // 2143
    QCheckBox* m_ausschussJa = nullptr;      // 1344
    QCheckBox* m_austrittUse = nullptr;      // 2141
    QCheckBox* m_wiedereintrittUse = nullptr; // 2144
    CHoverButton* m_photoButton = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    const std::string& PhotoPath() const { return m_photoPath; }

private:
    void ShowDate(int index, const MemberDate& date);

    CNewMitgliedLogic m_logic;
    std::string m_photoPath;
    // What the pickers stand for: the date set, or a stored text kept.
    std::array<MemberDate, kDateCount> m_dates;
};
