/*
 * Listens on a loopback socket and serves connections one at a time on a worker thread, so that a
 * client under test talks to a real server. The test thread queues answers and reads the recorded
 * requests while the worker takes from one and adds to the other, both under m_mutex. An answer
 * must be queued before its request has arrived in full, or the client gets a 500. The environment
 * guard at the end is independent of the server.
 */
#include "httpserver.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace clubtest {

ScriptedHttpServer::ScriptedHttpServer()
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listen, 8);
    socklen_t len = sizeof addr;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, because run() polls m_listen at once.
    m_thread = std::thread([this] { run(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    m_stop = true;
    // Joined before the sockets are closed: the worker uses m_listen and m_stalled without the
    // lock.
    m_thread.join();
    ::close(m_listen);
    for (int fd : m_stalled)
        ::close(fd);
}

void ScriptedHttpServer::answer(Answer a)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(a));
}

std::string ScriptedHttpServer::response(const std::string& statusLine, const std::string& headers,
                                         const std::string& body)
{
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::vector<std::string> ScriptedHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void ScriptedHttpServer::run()
{
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        // The 20 ms timeout lets the loop notice m_stop; an endless wait would block the
        // destructor's join until another client connected.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            serve(fd);
    }
}

void ScriptedHttpServer::serve(int fd)
{
    std::string request;
    char buffer[4096];
    // Reads up to the blank line after the headers, which may arrive in pieces, so the whole text
    // is searched each time. A body is not waited for; only what came with the last read is
    // recorded.
    while (request.find("\r\n\r\n") == std::string::npos && !m_stop) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    Answer a;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before the answer is sent, so a client that has its answer will find its
        // request in requests().
        m_requests.push_back(request);
        if (!m_answers.empty()) {
            a = m_answers.front();
            m_answers.pop_front();
        } else {
            a.bytes = response("500 Nothing scripted", "", "");
        }
    }
    std::size_t sent = 0;
    while (sent < a.bytes.size()) {
        // MSG_NOSIGNAL turns a client that hung up into an error return instead of a SIGPIPE that
        // would end the test process.
        const ssize_t n = ::send(fd, a.bytes.data() + sent, a.bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    if (a.stall) {
        m_stalled.push_back(fd);
        return;
    }
    ::shutdown(fd, SHUT_WR);
    // Let the client read the rest before the socket goes.
    for (int i = 0; i < 50; ++i) {
        // A silent client is given up after 50 rounds of 20 ms, about one second.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0)
            break;
    }
    ::close(fd);
}

NoProxy::NoProxy()
{
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                             "no_proxy", "NO_PROXY"}) {
        // Only variables that were set are saved, so the destructor leaves the others unset.
        if (const char* value = std::getenv(name))
            m_saved.emplace_back(name, value);
        ::unsetenv(name);
    }
}

NoProxy::~NoProxy()
{
    for (const auto& [name, value] : m_saved)
        ::setenv(name.c_str(), value.c_str(), 1);
}

} // namespace clubtest
