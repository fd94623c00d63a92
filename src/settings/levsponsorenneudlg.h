#pragma once
// The association and club pictures dialog (command "LEV_Sponsoren"): the
// association's and the club's header and footer pictures, each with a
// preview and a show box (one of each pair at most), the association's
// picture for the PDF start cards, and the top margin for sheets that carry
// a printed club head. It reads "Sonstiges\Landesverband_Sponsoren_neu.ini"
// when it opens, which also refreshes the view's copies the printouts use,
// and OK writes the file and reads it back. A file that cannot be written is
// reported and the dialog stays open with the choices; so is a top margin
// below 0 or one that leaves no room for a printout below the chosen
// pictures.

#include "settings/picturesettings.h"

#include <QDialog>
#include <array>
#include <string>

class CGleitorViewData;
class CHoverButton;
class CPictureCtrl;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class CLEVSponsorenNeuDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLEVSponsorenNeuDlg(CGleitorViewData& view, QWidget* parent = nullptr);
    ~CLEVSponsorenNeuDlg() override;

    // Prepares the dialog and runs it: plat::IDOK or plat::IDCANCEL.
    int DoModal();
    // Texts, the hidden PDF box checked, the margin list, the file.
    bool OnInitDialog();
    void SetTexts();
    void LoadSettings();
    // Writes the file and reads it back; false, after a message, when it
    // could not be written.
    bool SaveSettings();
    // Whether the margin typed is 0 or more and leaves room for a printout
    // with the pictures chosen; if not, a message says so and names the
    // largest that does.
    bool TopMarginFits();

    void OnBrowseAssocHeader() { OnBrowse(0); }
    void OnBrowseAssocFooter() { OnBrowse(1); }
    void OnBrowseClubHeader() { OnBrowse(2); }
    void OnBrowseClubFooter() { OnBrowse(3); }
    void OnBrowseAssocPdf() { OnBrowse(4); }
    void OnClickedShowAssocHeader();
    void OnClickedShowAssocFooter();
    void OnClickedShowClubHeader();
    void OnClickedShowClubFooter();
    void OnClickedOk();

    CGleitorViewData* m_pView = nullptr;

    std::string m_strAssocHeaderPicture;
    std::string m_strAssocFooterPicture;
    std::string m_strClubHeaderPicture;
    std::string m_strClubFooterPicture;
    std::string m_strAssocPdfPicture;
    std::string m_strTopMargin;

    CPictureCtrl* m_previewAssocHeader = nullptr;
    CPictureCtrl* m_previewAssocFooter = nullptr;
    CPictureCtrl* m_previewClubHeader = nullptr;
    CPictureCtrl* m_previewClubFooter = nullptr;
    CPictureCtrl* m_previewAssocPdf = nullptr;
    CHoverButton* m_btnAssocHeader = nullptr;
    CHoverButton* m_btnAssocFooter = nullptr;
    CHoverButton* m_btnClubHeader = nullptr;
    CHoverButton* m_btnClubFooter = nullptr;
    CHoverButton* m_btnAssocPdf = nullptr;
    QCheckBox* m_checkShowAssocHeader = nullptr;
    QCheckBox* m_checkShowAssocFooter = nullptr;
    QCheckBox* m_checkShowClubHeader = nullptr;
    QCheckBox* m_checkShowClubFooter = nullptr;
    QCheckBox* m_checkShowAssocPdf = nullptr;
    QComboBox* m_comboTopMargin = nullptr;

private:
    // The eleven values as the dialog shows them.
    picturesettings::Values ChosenValues() const;
    void OnBrowse(int picture);
    std::array<std::string*, 5> paths();
    std::array<CPictureCtrl*, 5> previews() const;
    std::array<QCheckBox*, 5> showBoxes() const;
    void showPreview(int picture);

    // Association header, association footer, club header, club footer,
    // association PDF picture; then the margin's frame.
    std::array<QGroupBox*, 6> m_groups{};
    QLabel* m_labelTopMargin = nullptr;
    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
};
