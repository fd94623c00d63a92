#pragma once
// A scripted HTTP server on 127.0.0.1 (a free port) in its own thread: each
// connection gets the next scripted answer and its raw request is recorded.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace clubtest {

class ScriptedHttpServer {
public:
    struct Answer {
        std::string bytes;      // sent as they stand (status line, headers, body)
        bool stall = false;     // then keep the connection open without sending more
    };

    ScriptedHttpServer();
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

    int port() const { return m_port; }
    void answer(Answer a);
    // "HTTP/1.1 <status>" with these headers and a body of Content-Length.
    static std::string response(const std::string& statusLine, const std::string& headers, const std::string& body);
    std::vector<std::string> requests() const;

private:
    void run();
    void serve(int fd);

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::deque<Answer> m_answers;
    std::vector<std::string> m_requests;
    std::vector<int> m_stalled;
    std::thread m_thread;
};

// Clears the proxy variables for the scope, so that 127.0.0.1 is reached directly.
class NoProxy {
public:
    NoProxy();
    ~NoProxy();

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

} // namespace clubtest
