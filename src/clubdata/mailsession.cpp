/*
 * Splits a typed recipient text into name and address pairs, and passes a finished message to the
 * desktop's mail composer. Logon has to succeed before Send: Send checks the flag it sets first,
 * and Logoff or the destructor clears that flag. Send copies the message into a draft and keeps
 * the outcome, which stays readable until the next Send.
 */
#include "clubdata/mailsession.h"

namespace {

std::string TrimBlanks(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

void CMailMessage::ParseRecipients(const std::string& text, int kind)
{
    std::vector<CMailRecipient>* list = kind == To ? &m_to : kind == Cc ? &m_cc : kind == Bcc ? &m_bcc : nullptr;
    if (!list)
        return;
    std::size_t start = 0;
    // The loop runs one step past the last character, so the end of the text closes an item as a
    // separator does: "A <p>;q" yields "A <p>" at i = 5 and "q" at i = 7.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',' && text[i] != ';')
            continue;
        const std::string item = text.substr(start, i - start);
        start = i + 1;
        if (item.empty())
            continue;
        std::string name, address;
        const auto open = item.find('<');
        if (open != std::string::npos) {
            name = item.substr(0, open);
            const auto close = item.find('>');
            if (close != std::string::npos && close > open)
                address = item.substr(open + 1, close - open - 1);
        } else {
            address = item;
        }
        name = TrimBlanks(name);
        address = TrimBlanks(address);
        // An item given as a bare address carries that address as its name too.
        if (name.empty())
            name = address;
        list->emplace_back(name, address);
    }
}

CMailSession::~CMailSession()
{
    Logoff();
}

bool CMailSession::Logon()
{
    Logoff();
    m_loggedOn = plat::mailLauncherAvailable();
    return m_loggedOn;
}

bool CMailSession::Logoff()
{
    if (!m_loggedOn)
        return false;
    m_loggedOn = false;
    return true;
}

bool CMailSession::Send(const CMailMessage& message, std::function<void(plat::MailResult)> onFailure)
{
    if (!m_loggedOn) {
        m_lastError = plat::MailResult::NoMailProgram;
        return false;
    }
    plat::MailDraft draft;
    for (const CMailRecipient& r : message.m_to)
        draft.to.push_back(r.m_address);
    for (const CMailRecipient& r : message.m_cc)
        draft.cc.push_back(r.m_address);
    for (const CMailRecipient& r : message.m_bcc)
        draft.bcc.push_back(r.m_address);
    draft.subject = message.m_subject;
    draft.body = message.m_noteText;
    // The draft is given one attachment, the first in the list.
    if (!message.m_attachments.empty())
        draft.attachment = message.m_attachments.front();
    m_lastError = plat::openMailComposer(draft, std::move(onFailure));
    return m_lastError == plat::MailResult::Opened;
}
