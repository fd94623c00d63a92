/*
 * Creates the two completing boxes and the picture frame and fills them on request. Controls
 * registered through AddText get their texts in SetTexts, which therefore has to follow the
 * registrations. A key press passes eventFilter, which tells m_keyWatch, before the control
 * handles it; when the key then changes a box's text, Complete asks the same watch whether to
 * complete.
 */
#include "clubdata/entrydialog.h"

#include "clubdata/datenmanagerlogic.h"
#include "clubdata/salutations.h"
#include "controls/controlid.h"
#include "controls/picturectrl.h"
#include "controls/resourceimages.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

CClubDataEntryDialog::CClubDataEntryDialog(CDatenManagerLogic& owner, QWidget* parent)
    : QDialog(parent)
    , m_owner(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(VelmoraIcon());
    m_anrede = new CAutoCompleteCombo(this);
    SetDlgCtrlID(m_anrede, 1055);
    m_titel = new CAutoCompleteCombo(this);
    SetDlgCtrlID(m_titel, 1056);
    m_picture = new CPictureCtrl(this);
    m_picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_picture->SetMode(CPictureCtrl::ModeFitInside);
    connect(m_anrede, &CAutoCompleteCombo::editChanged, this, [this] { Complete(m_anrede); });
    connect(m_titel, &CAutoCompleteCombo::editChanged, this, [this] { Complete(m_titel); });
}

CClubDataEntryDialog::~CClubDataEntryDialog() = default;

void CClubDataEntryDialog::WatchKeys()
{
    // Finds nested children too, but only those that exist now: a control made later goes
    // unwatched.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void CClubDataEntryDialog::SetTexts(const char* section)
{
    // The widget and key pointers are stored as given, so both must stay valid until here. A
    // widget of another type is passed over.
    for (const auto& [widget, key] : m_texts) {
        const QString text = plat::toQString(m_owner.Text(section, key));
        if (auto* g = qobject_cast<QGroupBox*>(widget))
            g->setTitle(text);
        else if (auto* l = qobject_cast<QLabel*>(widget))
            l->setText(text);
        else if (auto* b = qobject_cast<QAbstractButton*>(widget))
            b->setText(text);
    }
}

void CClubDataEntryDialog::LoadSalutationLists()
{
    // Qualified, because the bare name would find this method itself.
    const clubdata::SalutationLists lists = clubdata::LoadSalutationLists();
    m_anrede->SetItems(lists.anrede);
    m_titel->SetItems(lists.titel);
}

void CClubDataEntryDialog::ShowPictureFile(const std::string& path)
{
    // An empty path skips the load, and the null image then takes away the picture shown before.
    if (path.empty() || !m_picture->LoadFromFile(path))
        m_picture->SetBitmap(QImage());
    m_picture->SetMode(CPictureCtrl::ModeFitInside);
}

// Passing the "" of a cancelled choice on to ShowPictureFile would clear the picture.
std::string CClubDataEntryDialog::ChooseBitmapFile()
{
    plat::FileDialogRequest request;
    request.filter = "BMP Files (*.bmp)|*.bmp";
    return plat::fileDialog(request, this).value_or(std::string());
}

void CClubDataEntryDialog::Complete(CAutoCompleteCombo* box)
{
    if (m_keyWatch.AutoComplete())
        box->CompleteComboText();
}

bool CClubDataEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        m_keyWatch.KeyPressed(key->key(), key->modifiers());
    }
    // The key is only noted above; the base's result decides whether it goes on to the control.
    return QDialog::eventFilter(watched, event);
}
