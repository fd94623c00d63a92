#pragma once
// The club dialog: a new club, or the selected one changed. The checks and
// the take-over are CNewEntryLogic's; this window shows the form.

#include "clubdata/newentrylogic.h"
#include "clubdata/entrydialog.h"

#include <array>

class CHoverButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CNewEntry : public CClubDataEntryDialog {
    Q_OBJECT
public:
    explicit CNewEntry(CDatenManagerLogic& owner, QWidget* parent = nullptr);
    ~CNewEntry() override;

    void OnInitDialog();
    void OnTakeOver();
    void OnAllTeams();
    void OnChooseLogo();
    void SetLogoPath(const std::string& path);
    void ClearFields();
    // The form as the controls hold it.
    ClubForm Form() const;

    // Columns 0 to 14 of the club row: edits, and the two boxes at 5 and 6.
    std::array<QLineEdit*, 15> m_edits{};
    std::array<QCheckBox*, kClubTeamCount> m_teams{}; // in the order of the columns
    QCheckBox* m_allTeams = nullptr;
    CHoverButton* m_logoButton = nullptr;
    QPushButton* m_takeOverButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    const std::string& LogoPath() const { return m_logoPath; }

private:
    CNewEntryLogic m_logic;
    std::string m_logoPath;
};
