#pragma once
// The old association and sponsor dialog (modeless): the association's
// title, founding year, homepage, area of responsibility and address, a left
// and a right logo, five sponsor pictures, whether the association and the
// sponsors show in printouts, and a picture preview. It reads and writes
// "Sonstiges\Landesverband_Sponsoren.ini" through the view's association
// fields. No command opens it; the pictures dialog took its place.

#include <QDialog>
#include <array>
#include <functional>
#include <string>

class CGleitorViewData;
class CHoverButton;
class CPictureCtrl;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CLEVSponsorDlg : public QDialog {
    Q_OBJECT
public:
    // Runs as the last action of closing (the view's CloseSponsorDialog).
    using CloseHandler = std::function<void()>;
    explicit CLEVSponsorDlg(CGleitorViewData& view, CloseHandler onClose = {}, QWidget* parent = nullptr);
    ~CLEVSponsorDlg() override;

    // Reads the file, sets the texts and shows the dialog without waiting.
    bool Create();
    void LoadSettings();
    // Writes the file from the fields and reads it back; false, after a
    // message, when it could not be written.
    bool SaveSettings();
    void LoadTexts();
    void ShowPreview(const std::string& path);
    // The fields' texts into the members (true) or back (false).
    void UpdateData(bool save);

    void OnButtonOk();
    void OnButtonCancel();
    // 0 to 4 the sponsors' pictures, 5 the left logo, 6 the right logo.
    void OnPickPicture(int field);
    void OnShowAssociation();
    void OnShowSponsors();
    void OnPreview();

    void reject() override;

    std::string m_strTitle;
    std::string m_strFoundingYear;
    std::string m_strHomepage;
    std::string m_strArea;
    std::string m_strAddress;
    std::string m_strLogoLeft;
    std::string m_strLogoRight;
    std::array<std::string, 5> m_strSponsor;

    // Title, founding year, homepage, area, address.
    std::array<QLineEdit*, 5> m_editParticulars{};
    QLineEdit* m_editLogoLeft = nullptr;
    QLineEdit* m_editLogoRight = nullptr;
    std::array<QLineEdit*, 5> m_editSponsor{};
    // Sponsors 1 to 5, left logo, right logo.
    std::array<CHoverButton*, 7> m_btnPicture{};
    QCheckBox* m_checkShowAssociation = nullptr;
    QCheckBox* m_checkShowSponsors = nullptr;
    QCheckBox* m_checkPreview = nullptr;
    CPictureCtrl* m_picture = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;

private:
    void finish();
    std::array<std::string*, 12> fieldTexts();
    std::array<QLineEdit*, 12> fields() const;
    void showBlank();

    CGleitorViewData* m_pView = nullptr;
    CloseHandler m_onClose;
    QGroupBox* m_groupAssociation = nullptr;
    QGroupBox* m_groupSponsors = nullptr;
    std::array<QLabel*, 5> m_labelParticulars{};
    QLabel* m_labelLogoLeft = nullptr;
    QLabel* m_labelLogoRight = nullptr;
    std::array<QLabel*, 5> m_labelSponsor{};
};
