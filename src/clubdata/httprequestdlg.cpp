/*
 * Lets the user download the club address list or read in the copy already on disk, and shows the
 * outcome. The constructor builds the controls with fixed texts; OnInitDialog then replaces them
 * from the language file and fills in the server data. OnDownload and OnLocalImport hand the work
 * to m_session, passing the dialog itself as progress display, so the session calls back into
 * ShowWaitingFor, ShowWaitText, StepProgress and ResetProgress. StepProgress processes events in
 * the middle of a transfer, so user input can arrive while the session is still on the stack.
 * m_busy and m_closeAsked keep that input from starting a second run or closing the dialog too
 * early.
 */
#include "clubdata/httprequestdlg.h"

#include "clubdata/datenmanagerlogic.h"
#include "controls/controlid.h"
#include "controls/hoverbutton.h"
#include "controls/numberfield.h"
#include "core/language.h"
#include "event/columnsorter.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kHttpSection = "HTTP";
constexpr const char* kStatusSection = "HTTP_MELDUNGEN";
constexpr const char* kServerSection = "SERVER_DATEN";

} // namespace

CHttpRequestDlg::CHttpRequestDlg(CDatenManagerLogic& owner, QWidget* parent)
    : QDialog(parent)
    , m_owner(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Vereine \u00FCber Internet herunterladen"));
    // Ids, texts, the fields placed in the grid below and the keys in OnInitDialog share one
    // order: address, port, directory, file name. A change to one array has to be made in all of
    // them.
    const int labelIds[4] = {2169, 2173, 2177, 2174};
    const char* labelTexts[4] = {"Web address", "Port", "Directory", "File name"};
    for (int i = 0; i < 4; ++i)
        m_labels[i] = withId(new QLabel(QString::fromLatin1(labelTexts[i]), this), labelIds[i]);
    m_address = withId(new QLineEdit(this), 2170);
    m_port = withId(new QLineEdit(this), 2171);
    AcceptNumbers(m_port, NumberKind::Whole, 5);
    m_directory = withId(new QLineEdit(this), 2176);
    m_fileName = withId(new QLineEdit(this), 2172);
    m_status = withId(new QLineEdit(this), 2175);
    m_status->setReadOnly(true);
    m_waitLine = withId(new QLabel(this), 1317);
    m_waitLine->setAlignment(Qt::AlignCenter);
    m_progress = withId(new QProgressBar(this), 2166);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_downloadButton = withId(new CHoverButton(this), 2167);
    m_downloadButton->setText(QStringLiteral("Herunterladen"));
    m_downloadButton->setDefault(true);
    m_localButton = withId(new CHoverButton(this), 2178);
    m_localButton->setText(QStringLiteral("Lokal einlesen"));
    // In a QDialog an autoDefault button becomes the default one when it gets the focus. Switching
    // that off here and on the close button leaves Return to the download button.
    m_localButton->setAutoDefault(false);
    m_closeButton = withId(new QPushButton(QStringLiteral("Schliessen"), this), 2168);
    m_closeButton->setAutoDefault(false);

    // Arial bold, 16 pixels: the wait line's font while a transfer runs.
    m_waitFont = QFont(QStringLiteral("Arial"));
    m_waitFont.setPixelSize(16);
    m_waitFont.setBold(true);

    auto* grid = new QGridLayout(this);
    int row = 0;
    QLineEdit* fields[4] = {m_address, m_port, m_directory, m_fileName};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(m_labels[i], row++, 0);
        grid->addWidget(fields[i], row++, 0);
    }
    m_address->setMinimumWidth(300);
    m_port->setMaximumWidth(120);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_downloadButton);
    buttons->addWidget(m_localButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch(1);
    // The loop above has used two rows for each of four fields, so `row` is 8 here: the buttons
    // span rows 0 to 7 beside the fields, and the status line, wait line and bar follow in rows 8,
    // 9 and 10 across both columns.
    grid->addLayout(buttons, 0, 1, row, 1, Qt::AlignTop);
    grid->addWidget(m_status, row++, 0, 1, 2);
    grid->addWidget(m_waitLine, row++, 0, 1, 2);
    grid->addWidget(m_progress, row++, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    connect(m_downloadButton, &QPushButton::clicked, this, &CHttpRequestDlg::OnDownload);
    connect(m_localButton, &QPushButton::clicked, this, &CHttpRequestDlg::OnLocalImport);
    connect(m_closeButton, &QPushButton::clicked, this, [this] {
        // Closing by this button ends with Accepted, while Escape and the close box go through
        // reject().
        if (!m_busy)
            done(QDialog::Accepted);
    });
    // Return in any field presses the default button: one download.
}

CHttpRequestDlg::~CHttpRequestDlg() = default;

std::string CHttpRequestDlg::Text(const char* section, const char* key) const
{
    return m_language.GetValue(section, key, "");
}

void CHttpRequestDlg::OnInitDialog()
{
    // Without its language file the dialog keeps its built-in texts and empty fields.
    if (!lang::loadLanguageFileOrReport(m_language, lang::readLanguageName(lang::SysFileMode::ReadOnlyNoCase),
                                        false, this))
        return;
    auto q = [this](const char* section, const char* key) { return plat::toQString(Text(section, key)); };
    setWindowTitle(q(kHttpSection, "DlgText"));
    const char* labelKeys[4] = {"Adresse", "Port", "Verzeichnis", "Dateiname"};
    for (int i = 0; i < 4; ++i)
        m_labels[i]->setText(q(kHttpSection, labelKeys[i]));
    m_downloadButton->setText(q(kHttpSection, "Button_Herunterladen"));
    m_localButton->setText(q(kHttpSection, "Button_Lokal"));
    m_closeButton->setText(q("MITGLIED_ANLEGEN", "Button_Schliessen"));
    for (CHoverButton* button : {m_downloadButton, m_localButton})
        button->SetFlat(false, true);
    m_downloadButton->SetTooltipText(Text(kHttpSection, "Tooltip_Herunterladen"), true);
    m_localButton->SetTooltipText(Text(kHttpSection, "Tooltip_Lokal"), true);
    // Only starting values: both actions read the fields again when pressed, so what the user
    // types there counts.
    m_address->setText(q(kServerSection, "Name"));
    m_port->setText(q(kServerSection, "Port"));
    m_fileName->setText(q(kServerSection, "Datei"));
    m_directory->setText(q(kServerSection, "Verzeichnis"));
    m_waitText = Text(kHttpSection, "Warten");
    // The two halves of the message the session shows around the folder path when the file cannot
    // be written.
    m_textBeforeFolder = lang::messageText(m_language, 98);
    m_textAfterFolder = lang::messageText(m_language, 99);
    m_session.m_errorCaption = Text(lang::kCaptionSection, "Titel_Fehler");
    // The session keeps a bare pointer to this dialog's member, so it must not be used once the
    // dialog is gone. Until this line runs the pointer is null, and the session falls back to an
    // empty language file.
    m_session.m_language = &m_language;
}

void CHttpRequestDlg::SetBusy(bool busy)
{
    m_busy = busy;
    // The casts give the braced list one element type; without them it would mix CHoverButton and
    // QPushButton pointers and not compile.
    for (QPushButton* button : {static_cast<QPushButton*>(m_downloadButton),
                                static_cast<QPushButton*>(m_localButton), m_closeButton})
        button->setEnabled(!busy);
}

void CHttpRequestDlg::OnDownload()
{
    // Events are processed during a transfer, so a second call could come in while the first is
    // still running on the same session.
    if (m_busy)
        return;
    const std::string address = plat::fromQString(m_address->text());
    const int port = ReadCellInteger(plat::fromQString(m_port->text()));
    // Joined as they stand, so the slash between them has to come from the directory field:
    // "/listen/" and "vereine.csv" give "/listen/vereine.csv".
    const std::string object = plat::fromQString(m_directory->text()) + plat::fromQString(m_fileName->text());
    SetBusy(true);
    const int result = m_session.DownloadWebFile("GetWebFile", address, port, object, m_owner.m_list, this,
                                                 m_waitText, m_textBeforeFolder, m_textAfterFolder);
    // Needed for results that return before the first block, such as 401 or a silent server, where
    // the bar would otherwise go on running.
    EndWaiting();
    SetBusy(false);
    // Collected over all runs of the dialog, so a later run without changes does not wipe out an
    // earlier import.
    m_bImported = m_bImported || m_session.m_bListChanged;
    const std::string status = StatusTextFor(result);
    SetStatusText(result == 200 ? status + " " + ImportSummary() : status);
    if (result == HttpDownloadSession::kNoAnswer)
        plat::messageBox(status, m_session.m_errorCaption, plat::MB_OK | plat::MB_ICONERROR, this);
    if (result == 200)
        ShowLinesNotRead();
    // A close asked for during the transfer is carried out last, after the status and the message
    // boxes, because they use the dialog as their parent.
    if (m_closeAsked)
        done(QDialog::Rejected);
}

// Turns a result of DownloadWebFile into words, in three steps: results that name the folder, then
// the table of fixed texts, then the silent server. Anything else falls through to the general
// text with its number, so 500 reads "Status_Code" text, 500, "Status_Code_1" text. A broken
// transfer takes that way too, with the number 0.
std::string CHttpRequestDlg::StatusTextFor(int result) const
{
    static const std::pair<int, const char*> keys[] = {
        {200, "Status_OK"},         {400, "Status_Syntax"},    {401, "Status_keine_Berechtigung"},
        {404, "Status_nicht_gefunden"}, {407, "Status_Proxy"}, {408, "Status_Zeit"},
        {410, "Status_Datei_weg"},  {415, "Status_Dateiformat"},
        {-2, "Status_ungueltiges_Dateiformat"}, {HttpDownloadSession::kNotAList, "Status_keine_Adressliste"},
    };
    // Where the file went, or would have gone: the folder named in full.
    if (result == HttpDownloadSession::kNotCreated || result == HttpDownloadSession::kSavedNotRead)
        return Text(kStatusSection, result == HttpDownloadSession::kNotCreated ? "Status_Verzeichnis"
                                                                                : "Status_nicht_eingelesen")
               + " " + HttpDownloadSession::DownloadFolder();
    for (const auto& [code, key] : keys)
        if (code == result)
            return Text(kStatusSection, key);
    if (result == HttpDownloadSession::kNoAnswer)
        return Text(kStatusSection, "Status_keine_Antwort") + " " + m_session.m_serverNotAnswering + " " +
               Text(kStatusSection, "Status_keine_Antwort_1");
    return Text(kStatusSection, "Status_Code") + " " + std::to_string(result) + " " +
           Text(kStatusSection, "Status_Code_1");
}

void CHttpRequestDlg::OnLocalImport()
{
    if (m_busy)
        return;
    // A typed path is cut down to its last part, so the file is looked for in the download folder
    // whatever directory was typed before it.
    const std::string name = HttpDownloadSession::FileNameOf(plat::fromQString(m_fileName->text()));
    // A typed name that is no plain file name reads nothing.
    if (!plat::isSafePathComponent(name)) {
        SetStatusText(Text(kStatusSection, "Status_ungueltiges_Dateiformat"));
        return;
    }
    const std::string path = HttpDownloadSession::DownloadedFile(name);
    // No request is made here, so ShowWaitingFor is not called and the bar does not start to run
    // to and fro.
    m_waitLine->setFont(m_waitFont);
    SetBusy(true);
    const bool ok = m_session.ImportAddressListCsv(path, m_owner.m_list, this, m_waitText);
    SetBusy(false);
    m_waitLine->clear();
    SetStatusText(ok ? Text(kStatusSection, "Erfolg_Datei") + " " + ImportSummary()
                     : Text(kStatusSection, "Status_Dateiformat"));
    // Taken over even when the import reports failure, because the flag and not the result tells
    // whether rows were changed.
    m_bImported = m_bImported || m_session.m_bListChanged;
    if (ok)
        ShowLinesNotRead();
    if (m_closeAsked)
        done(QDialog::Rejected);
}

std::string CHttpRequestDlg::ImportSummary() const
{
    return Text(kStatusSection, "Vereine_gelesen") + " " + std::to_string(m_session.m_clubsRead) + ".";
}

// Reads what the last import left in m_linesNotRead, so it is called only after an import that
// succeeded; otherwise it could show the lines of an earlier one.
void CHttpRequestDlg::ShowLinesNotRead()
{
    const auto& lines = m_session.m_linesNotRead;
    if (lines.empty())
        return;
    // Each line by its number and its text, so that it can be found and
    // mended in the file; the first ones are enough to see what is wrong
    // with a list, and a long line is cut where it is still recognised.
    constexpr std::size_t kNamed = 20;
    // The limit includes the dots: a line of 130 is cut to 96 and " ..." brings it to 100, while a
    // line of exactly 100 stays whole.
    constexpr std::size_t kLongest = 100;
    std::string text = Text(kStatusSection, "Zeilen_nicht_gelesen") + "\n";
    for (std::size_t i = 0; i < lines.size() && i < kNamed; ++i) {
        const std::string& line = lines[i].text;
        text += "\n" + Text(kStatusSection, "Zeile") + " " + std::to_string(lines[i].number) + ": " +
                (line.size() > kLongest ? line.substr(0, kLongest - 4) + " ..." : line);
    }
    // Says how many were left out: with 25 lines the box lists 20 and this adds the number 5.
    if (lines.size() > kNamed)
        text += "\n" + Text(kStatusSection, "Zeilen_weitere") + " " + std::to_string(lines.size() - kNamed);
    plat::messageBox(text, Text(lang::kCaptionSection, "Titel_Warnung"), plat::MB_OK | plat::MB_ICONWARNING, this);
}

void CHttpRequestDlg::SetStatusText(const std::string& text)
{
    m_status->setText(plat::toQString(text));
    // setText leaves the cursor at the end, and a text longer than the field would then show its
    // tail; moving it to 0 shows the beginning.
    m_status->setCursorPosition(0);
}

void CHttpRequestDlg::ShowWaitText(const std::string& text)
{
    m_waitLine->setFont(m_waitFont);
    m_waitLine->setText(plat::toQString(text));
}

// Sets m_waiting, which stays on until the first block, ResetProgress or EndWaiting clears it.
// After a redirect it is called again with the new server.
void CHttpRequestDlg::ShowWaitingFor(const std::string& server)
{
    m_waiting = true;
    ShowWaitText(Text(kHttpSection, "Warten_auf_Server") + " " + server + " ...");
    // A bar that runs to and fro: the program waits, and is not stuck.
    m_progress->setRange(0, 0);
}

// Does nothing once m_waiting is off, as after a complete download, where the session has already
// cleared the line and reset the bar.
void CHttpRequestDlg::EndWaiting()
{
    // A transfer that ended before anything came says no more that it waits.
    if (!m_waiting)
        return;
    m_waitLine->clear();
    ResetProgress();
}

void CHttpRequestDlg::StepProgress()
{
    // The first block ends the waiting: the bar gets its real range back before a value is set,
    // since a range of 0 to 0 has no room for one.
    if (m_waiting) {
        m_waiting = false;
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
    }
    // The bar fills after ten blocks and starts again, as the control's defaults have it.
    m_progress->setValue(m_progress->value() + 10 > 100 ? 10 : m_progress->value() + 10);
    // Lets the window repaint and take input between blocks. Slots can therefore run in here,
    // before the session has returned, which is why OnDownload, OnLocalImport and reject() look at
    // m_busy.
    QApplication::processEvents();
}

void CHttpRequestDlg::ResetProgress()
{
    m_waiting = false;
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
}

// Only notes the wish while a run is on. OnDownload or OnLocalImport sees m_closeAsked when the
// session has returned and then calls done(), so the dialog is not ended while the session still
// reports to it.
void CHttpRequestDlg::reject()
{
    // Escape or the close box during a transfer end the dialog once it is over.
    if (m_busy) {
        m_closeAsked = true;
        return;
    }
    QDialog::reject();
}
