#pragma once
// One HTTP GET over Qt Network, read in blocks: the status and the raw
// response headers first, then the body block by block. While it waits the
// thread's event loop runs, so the windows keep painting. Redirects are not
// followed; the caller decides. Proxies come from the system's settings
// (the http_proxy and no_proxy variables).

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat {

struct HttpTarget {
    std::string scheme = "http"; // "http" or "https"
    std::string host;            // Windows-1252, as typed
    int port = 0;                // 0: the scheme's default port
    std::string path;            // object path with an optional "?query", Windows-1252
};

// An absolute http or https URL split into its parts; nothing for any other
// scheme, a relative URL or one without a host.
std::optional<HttpTarget> parseHttpUrl(const std::string& url);

class HttpGet {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    // Sends the request at once, with `headers` in their order. The transfer
    // fails when nothing arrives for `idleTimeoutMs` (connecting included).
    HttpGet(const HttpTarget& target, const Headers& headers, int idleTimeoutMs);
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Waits for the status line and the headers. False when the transfer
    // failed before (no connection, time-out, no HTTP answer): errorText().
    bool waitForHeaders();
    int status() const;
    // The response headers as "Name: value" lines, each ended by CR LF, in
    // the order and the letter case the server sent them.
    std::string rawHeaders() const;
    // The next block of at most `max` bytes; an empty block at the end of
    // the body; nothing when the transfer broke (errorText()).
    std::optional<std::string> readBlock(std::size_t max);
    // The reason of the last failure, Windows-1252.
    const std::string& errorText() const { return m_error; }
    // Whether the last failure was the time-out: nothing arrived for the
    // time given, while connecting or after.
    bool timedOut() const { return m_timedOut; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_error;
    bool m_timedOut = false;
};

} // namespace plat
