/*
 * Runs a modal dialog that shows a picture and asks whether to save it. The caller fills in the
 * picture and its area first, then calls DoModal, which lays the dialog out through OnInitDialog
 * and blocks until it is closed. Both buttons close it through reject, so the answer is in m_bSave
 * and not in the result.
 */
#include "printing/showcapture.h"

#include "controls/picturectrl.h"
#include "core/inifile.h"
#include "core/language.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {
constexpr const char* kSection = "LEISTE_SEITENANSICHT";
constexpr int kPictureTop = 30;
} // namespace

CShowCapture::CShowCapture(QWidget* parent)
    : QDialog(parent)
{
    // The resource's own texts, shown when the language file cannot be read.
    setWindowTitle(QStringLiteral("Foto_Vorschau"));
    m_btnSave = new QPushButton(QStringLiteral("Speichern"), this);
    m_btnClose = new QPushButton(QStringLiteral("Schliessen"), this);
    m_btnSave->setDefault(true);
    m_stcPicture = new QLabel(this);
    m_stcPicture->setObjectName(QStringLiteral("1221"));
    connect(m_btnSave, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

CShowCapture::~CShowCapture() = default;

// Both failures return before a widget is touched, so the constructor's texts stay.
void CShowCapture::ApplyTexts()
{
    CIniTextFile texts(4);
    const std::string language = lang::readLanguageName(lang::SysFileMode::ReadOnly);
    if (language.empty()) {
        lang::showMissingLanguageFile(CIniTextFile::PathForName(lang::kLanguageSysFile), this);
        return;
    }
    if (!lang::loadLanguageFileOrReport(texts, language, false, this))
        return;
    setWindowTitle(plat::toQString(texts.GetValue(kSection, "Seitenansicht_Dialog_DlgText", "")));
    m_btnSave->setText(plat::toQString(texts.GetValue(kSection, "Seitenansicht_Dialog_Ok", "")));
    m_btnClose->setText(plat::toQString(texts.GetValue(kSection, "Seitenansicht_Dialog_Abbrechen", "")));
}

bool CShowCapture::OnInitDialog()
{
    // The texts must come first: the size hints below depend on them.
    ApplyTexts();

    const int buttonHeight = std::max(m_btnSave->sizeHint().height(), m_btnClose->sizeHint().height());
    const int buttonWidth = std::max({75, m_btnSave->sizeHint().width(), m_btnClose->sizeHint().width()});
    m_btnSave->setGeometry(10, 3, buttonWidth, buttonHeight);
    m_btnClose->setGeometry(10 + buttonWidth + 10, 3, buttonWidth, buttonHeight);

    // The buttons need 10 pixels left, between and right: at 90 each that makes 210, even for a
    // picture area 100 wide.
    const int width = std::max(m_nWidth, 2 * buttonWidth + 30);
    const int height = std::max(m_nHeight, 1);
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft());
    resize(width, height + 100);
    // With a height of 400 the area ends at 430 in a dialog 500 high.
    m_stcPicture->setGeometry(0, kPictureTop, m_nWidth, m_nHeight);
    m_stcPicture->show();

    m_picture = new CPictureCtrl(this);
    m_picture->CreateFromStatic(m_stcPicture);
    // OnInitDialog can run only once per dialog, because it positions this label above.
    m_stcPicture = nullptr;
    m_picture->SetBitmap(m_hBitmap);
    m_picture->SetMode(CPictureCtrl::ModeFitInside);
    // Nothing to save after a snapshot that failed.
    m_btnSave->setEnabled(!m_hBitmap.isNull());
    return true;
}

int CShowCapture::DoModal()
{
    OnInitDialog();
    exec();
    return plat::IDCANCEL;
}

void CShowCapture::OnSave()
{
    // Set before reject, which ends the modal run the caller is waiting on.
    m_bSave = true;
    reject();
}
