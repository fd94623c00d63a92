// The preview's snapshot: a picture of the pages as the preview shows them,
// shown in its dialog and saved as an 8-bit RLE8 BMP file on request.
#include "view/gleitorview.h"

#include "core/language.h"
#include "platform/filewriter.h"
#include "platform/ui.h"
#include "printing/mypreviewview.h"
#include "printing/showcapture.h"
#include "printing/snapshotfile.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

// The texts of the language named in "languageSys.dat".
void loadActiveLanguage(CIniTextFile& texts)
{
    lang::loadLanguageFile(texts, lang::readLanguageName(lang::SysFileMode::ReadOnly));
}

void showSnapshotError(int message, QWidget* owner, const plat::WriteFailure* failure = nullptr)
{
    CIniTextFile texts(4);
    loadActiveLanguage(texts);
    std::string text = lang::messageText(texts, message);
    // The file or folder the write failed at, and why.
    if (failure)
        text += "\n" + lang::writeFailureText(texts, *failure);
    plat::messageBox(text, lang::captionText(texts, lang::Caption::Fehler), plat::MB_OK | plat::MB_ICONERROR, owner);
}

} // namespace

void CGleitorView::ReleaseViewResources()
{
    m_hBackground = QImage();
    m_hasBackground = false;
}

void CGleitorView::SnapshotPreview()
{
    QWidget* preview = m_preview ? m_preview->PreviewWindow() : nullptr;
    if (!preview)
        return;
    // The window under the centre of the page area.
    const QPoint centre(preview->width() / 2, preview->height() / 2);
    QWidget* window = preview->rect().contains(centre) ? preview->childAt(centre) : nullptr;
    if (!window && preview->rect().contains(centre))
        window = preview;
    CaptureAndShowSnapshot(preview, window);
}

QImage CGleitorView::CaptureWindowBitmap(QWidget* window, QWidget* clip)
{
    if (!window || !window->isVisible())
        return {};
    QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (clip)
        area &= QRect(clip->mapToGlobal(QPoint(0, 0)), clip->size());
    // What lies beyond the screen's edges is not on the picture.
    if (QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        area &= screen->geometry();
    if (area.isEmpty())
        return {};
    QWidget* top = window->window();
    const QRect inTop(top->mapFromGlobal(area.topLeft()), area.size());
    QImage picture = top->grab(inTop).toImage();
    // One picture pixel for each screen pixel, whatever the device's scale.
    if (picture.size() != area.size())
        picture = picture.scaled(area.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture.convertToFormat(QImage::Format_RGB32);
}

void CGleitorView::CaptureAndShowSnapshot(QWidget* preview, QWidget* window)
{
    const QImage picture = CaptureWindowBitmap(window, preview);
    QSize size = preview ? preview->size() : QSize();
    if (!picture.isNull()) {
        m_hBackground = picture;
        m_hasBackground = true;
        if (preview)
            preview->update();
    } else {
        showSnapshotError(44, preview ? preview : this);
    }
    // A picture area the dialog can show even after a failed snapshot.
    size = size.expandedTo(QSize(320, 200));

    bool save = false;
    const int result = RunModalDialog(ViewDialog::ShowCapture, [&] {
        CShowCapture dialog(this);
        dialog.m_hBitmap = picture;
        dialog.m_nWidth = size.width();
        dialog.m_nHeight = size.height();
        dialog.DoModal();
        save = dialog.m_bSave;
        return save ? plat::IDOK : plat::IDCANCEL;
    });
    // A snapshot that failed saves nothing, not even the one before it.
    if (result == plat::IDOK && !picture.isNull())
        SaveSnapshotAs();
}

void CGleitorView::SaveSnapshotAs()
{
    plat::FileDialogRequest request;
    request.save = true;
    request.filter = "BMP Files (*.BMP)|*.bmp;*.BMP|";
    // The dialog appends ".bmp" to a name without an ending, so that its
    // question before replacing a file asks about the name written.
    request.defaultSuffix = "bmp";
    const std::optional<std::string> chosen = plat::fileDialog(request, this);
    if (!chosen || chosen->empty())
        return;
    const std::string path = snapshot::WithBmpExtension(*chosen);

    const std::string file = snapshot::BmpFile(m_hBackground);
    if (file.empty()) {
        showSnapshotError(46, this);
        return;
    }
    if (const plat::WriteResult written = plat::writeFileAtomic(path, file); !written)
        showSnapshotError(47, this, &written.failure);
}
