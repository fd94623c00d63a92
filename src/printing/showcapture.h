#pragma once
// The snapshot of the print preview, shown before it is saved: the picture
// fitted into the dialog with its proportions kept, "Speichern" (which ends
// the dialog with m_bSave set) and "Schliessen". The dialog opens in the
// screen's top left corner, as wide as the picture area and 100 pixels
// higher; a snapshot that failed shows no picture and saves nothing.

#include <QDialog>
#include <QImage>

class CPictureCtrl;
class QLabel;
class QPushButton;

class CShowCapture : public QDialog {
    Q_OBJECT
public:
    explicit CShowCapture(QWidget* parent = nullptr);
    ~CShowCapture() override;

    // Set before the dialog runs: the picture (none after a failed
    // snapshot) and the size of the picture area in pixels.
    QImage m_hBitmap;
    int m_nWidth = 0;
    int m_nHeight = 0;
    // Set when the dialog ended with "Speichern".
    bool m_bSave = false;

    // Texts, size and picture, as the dialog opens.
    bool OnInitDialog();
    // OnInitDialog, then the modal run; the result is always IDCANCEL.
    int DoModal();
    void OnSave();

    QPushButton* SaveButton() const { return m_btnSave; }
    QPushButton* CloseButton() const { return m_btnClose; }
    CPictureCtrl* Picture() const { return m_picture; }

private:
    void ApplyTexts();

    CPictureCtrl* m_picture = nullptr;
    QLabel* m_stcPicture = nullptr; // the placeholder the picture takes the place of
    QPushButton* m_btnClose = nullptr;
    QPushButton* m_btnSave = nullptr;
};
