/*
 * Splits http and https URLs into their parts and runs a single GET over Qt Network through calls
 * that return only when they have a result. The constructor starts the request, waitForHeaders
 * runs until a status is there, and readBlock then hands out the body. Both wait in Impl::wait,
 * whose nested event loop lets other events of the thread be handled, so program code can run in
 * the middle of these calls. A failure leaves its text, and whether it was a time-out, in the
 * object.
 */
#include "platform/http.h"

#include "platform/text.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace plat {

namespace {

// The proxy the system's settings name for each request.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return systemProxyForQuery(query);
    }
};

} // namespace

std::optional<HttpTarget> parseHttpUrl(const std::string& url)
{
    const QUrl parsed(toQString(url), QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative() || parsed.host().isEmpty())
        return std::nullopt;
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    HttpTarget target;
    target.scheme = scheme.toStdString();
    target.host = fromQString(parsed.host());
    // 0 stands for a URL that names no port. ":8080/a?b=1" after the host gives port 8080 and the
    // path "/a?b=1", still percent-encoded.
    target.port = std::max(0, parsed.port(0));
    target.path = fromQString(parsed.path(QUrl::FullyEncoded));
    if (parsed.hasQuery())
        target.path += "?" + fromQString(parsed.query(QUrl::FullyEncoded));
    return target;
}

struct HttpGet::Impl {
    QNetworkAccessManager manager;
    QPointer<QNetworkReply> reply;

    // Runs the event loop until the reply reports something.
    void wait()
    {
        // A finished reply sends no further signals, so waiting for one would only run out the
        // timer.
        if (!reply || reply->isFinished())
            return;
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A quit of the program ends nested loops at once; the transfer then
        // goes on by polling instead of spinning.
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        // A return does not prove that anything arrived, as the timer ends the loop too. Callers
        // therefore test their condition again and call once more.
        loop.exec();
    }

    bool hasStatus() const
    {
        return reply && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    }

    // Nothing but the transfer's time-out ends a reply as cancelled: the
    // request is aborted only when it goes.
    bool timedOut() const
    {
        return reply && (reply->error() == QNetworkReply::OperationCanceledError ||
                         reply->error() == QNetworkReply::TimeoutError);
    }
};

HttpGet::HttpGet(const HttpTarget& target, const Headers& headers, int idleTimeoutMs)
    : m_impl(std::make_unique<Impl>())
{
    // The manager takes ownership of the factory.
    m_impl->manager.setProxyFactory(new SystemProxyFactory);
    m_impl->manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);

    QUrl url;
    url.setScheme(QString::fromStdString(target.scheme));
    url.setHost(toQString(target.host));
    if (target.port > 0)
        url.setPort(target.port);
    std::string path = target.path;
    std::string query;
    // The query is split off at the first "?", because setPath would encode that character as part
    // of the path. "/a?b=1" becomes "/a" and "b=1", and an empty path becomes "/".
    const auto mark = path.find('?');
    if (mark != std::string::npos) {
        query = path.substr(mark + 1);
        path.erase(mark);
    }
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');
    // TolerantMode keeps escapes such as "%20" that are already in the text, instead of encoding
    // their percent sign again.
    url.setPath(toQString(path), QUrl::TolerantMode);
    if (mark != std::string::npos)
        url.setQuery(toQString(query), QUrl::TolerantMode);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Qt aborts a transfer that stalls this long, which is why timedOut looks for a cancelled
    // reply. A value of 0 sets no limit.
    request.setTransferTimeout(idleTimeoutMs);
    for (const auto& [name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    // Without a valid address no reply is created. The other methods test for that: status() gives
    // 0, waitForHeaders() false and readBlock() nothing.
    if (!url.isValid() || url.host().isEmpty()) {
        m_error = "invalid address: " + target.host;
        return;
    }
    m_impl->reply = m_impl->manager.get(request);
}

HttpGet::~HttpGet()
{
    if (m_impl->reply) {
        m_impl->reply->abort();
        delete m_impl->reply.data();
    }
}

bool HttpGet::waitForHeaders()
{
    if (!m_impl->reply)
        return false;
    while (!m_impl->hasStatus() && !m_impl->reply->isFinished())
        m_impl->wait();
    // Any status counts as success here, 404 included. Only a reply that finished without one is a
    // failure.
    if (m_impl->hasStatus())
        return true;
    m_error = fromQString(m_impl->reply->errorString());
    m_timedOut = m_impl->timedOut();
    return false;
}

int HttpGet::status() const
{
    return m_impl->hasStatus() ? m_impl->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

std::string HttpGet::rawHeaders() const
{
    std::string text;
    if (!m_impl->reply)
        return text;
    for (const auto& [name, value] : m_impl->reply->rawHeaderPairs())
        text += name.toStdString() + ": " + value.toStdString() + "\r\n";
    return text;
}

std::optional<std::string> HttpGet::readBlock(std::size_t max)
{
    QNetworkReply* reply = m_impl->reply;
    if (!reply)
        return std::nullopt;
    for (;;) {
        // Waiting bytes go out before the end is looked at, so data that came together with the
        // finish is not lost. With 10000 bytes waiting and a max of 8192, two calls give 8192 and
        // 1808. max must be above 0, since an empty block means the end of the body.
        if (reply->bytesAvailable() > 0)
            return reply->read(static_cast<qint64>(max)).toStdString();
        if (reply->isFinished()) {
            // A reply that ends with an error after its headers (the
            // connection closed early, a time-out) is a broken transfer.
            if (reply->error() == QNetworkReply::NoError)
                return std::string();
            m_error = fromQString(reply->errorString());
            m_timedOut = m_impl->timedOut();
            return std::nullopt;
        }
        m_impl->wait();
    }
}

} // namespace plat
