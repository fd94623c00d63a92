/*
 * Fills a mail form from the rows selected in the owner's list and turns the form into a message
 * for a mail session. The constructor sets German captions, which OnInitDialog replaces with the
 * owner's texts before it fills in the addresses. OnSend reads the form, builds the message, logs
 * on and sends, in that order. A failure can show up in two ways: at once, through a false result,
 * or later, through the callback given to Send. No path of OnSend closes the dialog.
 */
#include "clubdata/sendmaildlg.h"

#include "clubdata/datenmanagerlogic.h"
#include "clubdata/mailsession.h"
#include "controls/controlid.h"
#include "controls/hoverbutton.h"
#include "core/language.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kMailSection = "MAIL";
// The e-mail columns of the club and the member column set.
constexpr int kClubMailColumn = 13;
constexpr int kMemberMailColumn = 17;
// No mail program was found, or none could take the draft over.
constexpr int kNoMailProgramMessage = 91;
// The launcher was found but could not be started.
constexpr int kLauncherNotStartedMessage = 114;
// The draft was not handed over: its addresses or its attachment.
constexpr int kNotHandedOverMessage = 92;

} // namespace

CSendMail::CSendMail(CDatenManagerLogic& owner, QWidget* parent)
    : QDialog(parent)
    , m_owner(owner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("eMail"));
    m_toLabel = withId(new QLabel(QStringLiteral("Senden an :"), this), 2093);
    m_to = withId(new QLineEdit(this), 2090);
    m_ccLabel = withId(new QLabel(QStringLiteral("Kopie an :"), this), 2094);
    m_cc = withId(new QLineEdit(this), 2091);
    m_attachmentLabel = withId(new QLabel(QStringLiteral("Anhang :"), this), 2097);
    m_attachment = withId(new QLineEdit(this), 2096);
    m_browseButton = withId(new CHoverButton(this), 2098);
    m_browseButton->setAutoDefault(false);
    m_subjectLabel = withId(new QLabel(QStringLiteral("\u00DCberschrift / Thema :"), this), 2100);
    m_subject = withId(new QLineEdit(this), 2099);
    m_textLabel = withId(new QLabel(QStringLiteral("Text :"), this), 2102);
    m_text = withId(new QPlainTextEdit(this), 2101);
    // Tab moves on to the next control, so it cannot be typed into the mail text.
    m_text->setTabChangesFocus(true);
    m_sendButton = withId(new QPushButton(QStringLiteral("Senden"), this), 2045);
    // With auto-default off for all three buttons and no default set, Enter in one of the
    // single-line fields does not send a half-written mail.
    m_sendButton->setAutoDefault(false);
    m_closeButton = withId(new QPushButton(QStringLiteral("Abbrechen"), this), plat::IDCANCEL);
    m_closeButton->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(m_toLabel, 0, 0);
    grid->addWidget(m_to, 0, 1, 1, 2);
    grid->addWidget(m_ccLabel, 1, 0);
    grid->addWidget(m_cc, 1, 1, 1, 2);
    grid->addWidget(m_attachmentLabel, 2, 0);
    grid->addWidget(m_attachment, 2, 1);
    grid->addWidget(m_browseButton, 2, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_subjectLabel);
    layout->addWidget(m_subject);
    layout->addWidget(m_textLabel);
    // The stretch gives added window height to the mail text.
    layout->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_sendButton);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);
    resize(680, 460);

    connect(m_browseButton, &QPushButton::clicked, this, &CSendMail::OnBrowseAttachment);
    connect(m_sendButton, &QPushButton::clicked, this, &CSendMail::OnSend);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

CSendMail::~CSendMail() = default;

void CSendMail::OnInitDialog()
{
    auto q = [this](const char* section, const char* key) { return plat::toQString(m_owner.Text(section, key)); };
    setWindowTitle(q(kMailSection, "DlgText"));
    m_toLabel->setText(q(kMailSection, "Static_Senden_an"));
    m_ccLabel->setText(q(kMailSection, "Static_Kopie_an"));
    m_attachmentLabel->setText(q(kMailSection, "Static_Anhang"));
    m_subjectLabel->setText(q(kMailSection, "Static_Thema"));
    m_textLabel->setText(q(kMailSection, "Static_Text"));
    m_sendButton->setText(q(kMailSection, "Button_Senden"));
    m_closeButton->setText(q("MITGLIED_ANLEGEN", "Button_Schliessen"));
    m_browseButton->SetIcon(2149);
    m_browseButton->SetFlat(true, true);
    m_browseButton->SetTooltipText(m_owner.Text(kMailSection, "Button_Oeffnen"), true);

    // The selected rows' addresses, top to bottom: the first to To, the
    // others to Cc.
    int column = -1;
    // The club list is asked first, so its column is used should both flags be set. The two lists
    // hold the address in different columns; a wrong choice would put some other cell into To.
    if (m_owner.m_clubListLoaded)
        column = kClubMailColumn;
    else if (m_owner.m_memberListLoaded)
        column = kMemberMailColumn;
    // With neither list loaded the address fields stay as they are and the rest of the form can
    // still be filled in by hand.
    if (column < 0)
        return;
    std::string to, cc;
    int count = 0;
    // With three selected rows holding a, b and c, To becomes "a" and Cc "b;c": the separator is
    // added from the third address on, so Cc never starts with one.
    for (int row = 0; row < m_owner.m_list.GetItemCount(); ++row) {
        if (!m_owner.m_list.IsSelected(row))
            continue;
        const std::string cell = m_owner.m_list.GetItemText(row, column);
        if (count == 0)
            to = cell;
        else
            cc += (count > 1 ? ";" : "") + cell;
        ++count;
    }
    // Both fields are overwritten, so with no row selected they end up empty.
    m_to->setText(plat::toQString(to));
    m_cc->setText(plat::toQString(cc));
}

void CSendMail::OnBrowseAttachment()
{
    plat::FileDialogRequest request;
    // Descriptions and patterns alternate, parted by "|"; each description needs its pattern right
    // after it.
    request.filter = "AcrobatReader (*.pdf)|*.pdf|Excel (*.xls)|*.xls|BMP Files (*.bmp)|*.bmp|All Files (*.*)|*.*";
    // When no file is chosen the field keeps its content. A new choice replaces the earlier path,
    // as the form holds one attachment.
    if (const auto chosen = plat::fileDialog(request, this))
        m_attachment->setText(plat::toQString(*chosen));
}

// `number` is the number of a text in the owner's messages, not an error code.
void CSendMail::ShowError(int number)
{
    plat::messageBox(m_owner.Message(number), m_owner.Text(lang::kCaptionSection, "Titel_Fehler"),
                     plat::MB_OK | plat::MB_ICONSTOP, this);
}

void CSendMail::OnSend()
{
    const std::string to = plat::fromQString(m_to->text());
    const std::string cc = plat::fromQString(m_cc->text());
    const std::string subject = plat::fromQString(m_subject->text());
    const std::string text = plat::fromQString(m_text->toPlainText());
    const std::string attachment = plat::fromQString(m_attachment->text());

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors are stacked, so each one set needs exactly one restore. The destructor does
    // it on every way out of this method, the early returns included.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;

    // Only the To field is required; Cc, subject, text and attachment may be empty.
    if (to.empty()) {
        ShowError(90);
        m_to->setFocus();
        return;
    }
    CMailMessage message;
    message.ParseRecipients(to, CMailMessage::To);
    if (!cc.empty())
        message.ParseRecipients(cc, CMailMessage::Cc);
    message.m_subject = subject;
    message.m_noteText = text;
    // An empty path is not added, or the message would list an attachment without a name.
    if (!attachment.empty())
        message.m_attachments.push_back(attachment);

    CMailSession session;
    // Without a session there is nothing to hand the message to, so this ends here and the form
    // keeps its content for another try.
    if (!session.Logon()) {
        ShowError(kNoMailProgramMessage);
        return;
    }
    // A launcher that ends with an error does so after this command; the
    // texts are taken now, the window may be gone by then. One that found no
    // mail program says nothing about the addresses or the attachment.
    const std::string noMailProgram = m_owner.Message(kNoMailProgramMessage);
    const std::string notHandedOver = m_owner.Message(kNotHandedOverMessage);
    const std::string failedCaption = m_owner.Text(lang::kCaptionSection, "Titel_Fehler");
    // The callback may run after this method has returned, so it holds copies of the texts and
    // must not use `this`, m_owner or the local session. The QPointer turns null when the dialog
    // is destroyed; the box then opens without a parent.
    auto failed = [noMailProgram, notHandedOver, failedCaption,
                   window = QPointer<CSendMail>(this)](plat::MailResult result) {
        plat::messageBox(result == plat::MailResult::NoMailProgram ? noMailProgram : notHandedOver, failedCaption,
                         plat::MB_OK | plat::MB_ICONSTOP, window.data());
    };
    // A launcher that would not start is no fault of the addresses.
    if (!session.Send(message, failed))
        ShowError(session.LastError() == plat::MailResult::NoMailProgram ? kLauncherNotStartedMessage
                                                                         : kNotHandedOverMessage);
}
