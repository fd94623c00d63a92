/*
 * Shows a modal dialog for editing one stored program path. DoModal first has OnInitDialog fill
 * the edit from the ini file and the captions from the language file, then runs the dialog.
 * OnBrowse and the keyboard change only the edit's text, so nothing reaches the file before OnOK.
 * OnOK closes the dialog only after a successful write, and Cancel rejects without writing.
 */
#include "pdf/acrobatreader.h"

#include "controls/controlid.h"
#include "controls/hoverbutton.h"
#include "core/inifile.h"
#include "core/language.h"
#include "event/viewdata.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "settings/cipheredsettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One relative name serves the read, the write and the failure report, so they cannot drift apart.
constexpr const char* kReaderFile = "Sonstiges\\acrobat_reader.ini";
constexpr const char* kSection = "Acrobat_Reader";
constexpr int kOpenFolderIcon = 2149;

} // namespace

// The texts set here are placeholders until OnInitDialog puts the language file's in their place,
// so a caller has to go through DoModal.
CAcrobatReader::CAcrobatReader(CGleitorViewData& view, QWidget* parent)
    : QDialog(parent)
    , m_view(view)
{
    setWindowTitle(QStringLiteral("Dialog"));
    m_labelPath = new QLabel(QStringLiteral("Pfad:"), this);
    SetDlgCtrlID(m_labelPath, 1376);
    m_editPath = new QLineEdit(this);
    m_editPath->setMinimumWidth(420);
    SetDlgCtrlID(m_editPath, 1001);
    m_btnBrowse = new CHoverButton(this);
    m_btnBrowse->setFixedSize(34, 22);
    SetDlgCtrlID(m_btnBrowse, 1377);
    m_btnOk = new QPushButton(QStringLiteral("OK"), this);
    SetDlgCtrlID(m_btnOk, 1);
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetDlgCtrlID(m_btnCancel, 2);
    connect(m_btnBrowse, &QPushButton::clicked, this, &CAcrobatReader::OnBrowse);
    connect(m_btnOk, &QPushButton::clicked, this, &CAcrobatReader::OnOK);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_labelPath);
    pathRow->addWidget(m_editPath, 1);
    pathRow->addWidget(m_btnBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pathRow);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

int CAcrobatReader::DoModal()
{
    OnInitDialog();
    return exec() == QDialog::Accepted ? plat::IDOK : plat::IDCANCEL;
}

void CAcrobatReader::OnInitDialog()
{
    // One object reads both files under the same section name, so the path is copied out before
    // the language file is loaded.
    CIniTextFile file(4);
    std::string path;
    // A file that cannot be loaded leaves the path, and so the edit, empty.
    if (file.LoadPathReadOnly(CIniTextFile::PathForName(kReaderFile), true))
        path = file.GetValue(kSection, "Pfad", "");
    m_editPath->setText(plat::toQString(path));

    // A missing language file leaves the texts empty.
    lang::loadLanguageFile(file, m_view.m_languageName, true);
    auto text = [&file](const char* key) { return plat::toQString(file.GetValue(kSection, key, "")); };
    setWindowTitle(text("DlgText"));
    m_labelPath->setText(text("Static_Pfad"));
    m_btnOk->setText(text("OK"));
    m_btnCancel->setText(text("Abbrechen"));
    m_btnBrowse->SetIcon(kOpenFolderIcon, CHoverButton::IconNone);
    m_btnBrowse->SetFlat(true, true);
    m_btnBrowse->SetTooltipText(file.GetValue(kSection, "Button_Oeffnen", ""), true);
    m_editPath->setFocus();
}

void CAcrobatReader::OnBrowse()
{
    plat::FileDialogRequest request;
    // Programs on this system carry no ".exe": every file is offered.
    request.filter = "All Files (*)|*||";
    const auto chosen = plat::fileDialog(request, this);
    // A dismissed file dialog or an empty choice keeps the text already in the edit.
    if (chosen && !chosen->empty())
        m_editPath->setText(plat::toQString(*chosen));
}

void CAcrobatReader::OnOK()
{
    CIniTextFile file(4);
    bool existed = false;
    plat::WriteFailure failure;
    // Opening and saving share the failure object, so the single report below covers either step.
    // The flag set on opening is handed on to the save.
    if (settings::OpenForWriting(file, kReaderFile, existed, &failure)) {
        file.SetValue(kSection, "Pfad", plat::fromQString(m_editPath->text()));
        if (settings::SaveWritten(file, existed, &failure) == settings::WriteOutcome::Written) {
            accept();
            return;
        }
    }
    // The path typed stays in the dialog: Cancel leaves it, as it leaves the file.
    settings::ReportWriteFailure(m_view.m_languageName, kReaderFile, 37, false, failure, this);
}
