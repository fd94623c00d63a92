#pragma once
// The certificate settings dialog: the range of places, the association's
// or the club's pictures with their margins, the wording, the players, a
// photo with its resolution, the colours and whether points and quotient
// are printed. OK reads the picture paths, saves the choices in
// "Sonstiges\Urkunde.ini", sets m_bConfirmed and ends the dialog as Cancel
// does: the certificates go by m_bConfirmed alone.

#include "pdf/pdfausgabe.h"

#include <QColor>
#include <QDialog>
#include <functional>
#include <optional>
#include <string>

class CGleitorViewData;
class CHoverButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CUrkundeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUrkundeDlg(CGleitorViewData& view, QWidget* parent = nullptr);

    std::string m_strAssocHeaderPicture;
    std::string m_strAssocFooterPicture;
    std::string m_strClubHeaderPicture;
    std::string m_strClubFooterPicture;
    int m_nBackRed = 255, m_nBackGreen = 255, m_nBackBlue = 255;
    int m_nTextRed = 0, m_nTextGreen = 0, m_nTextBlue = 0;
    int m_nRes800x600 = 0, m_nRes1024x768 = 0, m_nRes2048x1536 = 0;
    bool m_bConfirmed = false;
    std::string m_strPlaceFrom;
    std::string m_strPlaceTo;
    bool m_bPlayerNames = false;
    std::string m_strPhotoPath;
    bool m_bBackground = false;
    bool m_bNoPointsQuotient = false;
    bool m_bAssocHeader = false;
    bool m_bAssocSponsors = false;
    bool m_bClubHeader = false;
    bool m_bClubSponsors = false;
    bool m_bMale = false, m_bFemale = false, m_bMixed = false;
    double m_dTopMargin = 0;
    double m_dBottomMargin = 0;

    // OnInitDialog and the modal run (plat::IDCANCEL also after OK).
    int DoModal();
    void OnInitDialog();
    void SetTexts();
    void ReadPicturePaths();
    void LoadSettings();
    void SaveSettings();
    void OnBrowsePhoto();
    void OnEditChangePlaceFrom();
    void OnEditChangePlaceTo();
    void OnClickedOk();
    void OnClickedBackgroundColour();
    void OnClickedTextColour();
    void OnClickedResolution(int which); // 0: 800 x 600, 1: 1024 x 768, 2: 2048 x 1536

    // What the certificates read after OK.
    CertificateSettings Settings() const;

    // The colour dialog: the chosen colour, nothing after Cancel. Tests put
    // their own in place (empty restores the standard dialog).
    using ColourChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* owner)>;
    static void SetColourChooser(ColourChooser chooser);

private:
    void BuildControls();
    void CheckPlace(QComboBox* box, bool first);
    void ShowError(int number);

    CGleitorViewData& m_view;
    QComboBox* m_placeFrom = nullptr;
    QComboBox* m_placeTo = nullptr;
    QCheckBox* m_assocHeader = nullptr;
    QCheckBox* m_assocSponsors = nullptr;
    QCheckBox* m_clubHeader = nullptr;
    QCheckBox* m_clubSponsors = nullptr;
    QComboBox* m_topMargin = nullptr;
    QComboBox* m_bottomMargin = nullptr;
    QCheckBox* m_players = nullptr;
    QCheckBox* m_male = nullptr;
    QCheckBox* m_female = nullptr;
    QCheckBox* m_mixed = nullptr;
    QCheckBox* m_res[3] = {};
    QLineEdit* m_photoPath = nullptr;
    CHoverButton* m_browse = nullptr;
    QCheckBox* m_background = nullptr;
    QPushButton* m_textColour = nullptr;
    QCheckBox* m_noPoints = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
