#pragma once
// The About box: the program's picture, name and version and a few lines
// about it. Its texts are the program's own, not language texts.

#include <QDialog>

class CPictureCtrl;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // The picture: the program's bitmap 147.
    CPictureCtrl* Picture() const { return m_picture; }

private:
    CPictureCtrl* m_picture = nullptr;
};
