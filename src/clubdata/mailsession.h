#pragma once
// The manager's mail: a message with To and Cc recipients, a subject, a text
// and attachments, handed to the user's mail program through its composer
// (plat::openMailComposer). The session logs on by finding the launcher and
// sends by running it; the mail program sends nothing until the user does.

#include "platform/mail.h"

#include <string>
#include <vector>

class CMailRecipient {
public:
    CMailRecipient() = default;
    CMailRecipient(std::string name, std::string address)
        : m_name(std::move(name))
        , m_address(std::move(address))
    {
    }
    std::string m_name;
    std::string m_address;
};

class CMailMessage {
public:
    enum Kind { To = 0, Cc = 1, Bcc = 2 };

    std::vector<CMailRecipient> m_to;
    std::vector<CMailRecipient> m_cc;
    std::vector<CMailRecipient> m_bcc;
    std::string m_subject;
    std::string m_noteText;
    std::vector<std::string> m_attachments;

    // Appends the recipients of a text: items separated by "," or ";", each
    // an address or "Name <address>". Empty items are skipped; any other
    // kind than To, Cc and Bcc adds nothing.
    void ParseRecipients(const std::string& text, int kind);
};

class CMailSession {
public:
    CMailSession() = default;
    virtual ~CMailSession();
    CMailSession(const CMailSession&) = delete;
    CMailSession& operator=(const CMailSession&) = delete;

    // True when the mail program's launcher can be found.
    bool Logon();
    bool Logoff();
    bool IsLoggedOn() const { return m_loggedOn; }
    // Hands the message to the mail program's composer. False when not
    // logged on, when an address would be read as something else than an
    // address, or when the launcher could not be started; LastError() tells
    // which. A launcher that ends with an error later calls `onFailure`
    // with what the error says.
    bool Send(const CMailMessage& message, std::function<void(plat::MailResult)> onFailure = {});
    // The outcome of the last Send (NoMailProgram also when not logged on).
    plat::MailResult LastError() const { return m_lastError; }

private:
    bool m_loggedOn = false;
    plat::MailResult m_lastError = plat::MailResult::Opened;
};
