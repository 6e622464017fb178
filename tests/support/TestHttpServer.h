// A small HTTP server for tests, on the loopback interface and a thread of its own. Each connection's request line
// is handed to the test's handler, which says what the server sends back: a whole answer, an answer followed by an
// endless body, or nothing at all (the connection stays open and silent until the server stops).
#pragma once

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Serves HTTP/1.0 answers on a loopback port that the system picks, one connection at a time on
// its own thread. Serve waits for a connection, reads up to the blank line after the headers, and
// records the request path under m_mutex so Requests can count it from the test thread. It then
// asks the handler and sends the answer, streams an endless body, or stays silent. The destructor
// sets m_stop, which every wait and send loop checks, so the thread ends even with a client still
// connected.
class TestHttpServer {
public:
    struct Answer {
        QByteArray bytes;           // sent as they stand
        bool endlessBody = false;   // then body bytes until the client goes
        bool silent = false;        // send nothing, keep the connection open
    };
    using Handler = std::function<Answer(const QByteArray& path)>;

    explicit TestHttpServer(Handler handler) : m_handler(std::move(handler)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // The zeroed address leaves port 0, so bind takes a free port and getsockname reads back
        // the one chosen.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        ::listen(m_listener, 16);
        // The thread starts last because Serve needs the listener and the port already set.
        m_thread = std::thread([this] { Serve(); });
    }

    ~TestHttpServer() {
        // Each loop looks at the flag at least every 100 ms, so join returns soon after.
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }

    QByteArray Base() const { return "http://127.0.0.1:" + QByteArray::number(m_port); }
    // Paths are compared whole, query included, so "/a?x" is not counted as "/a".
    int Requests(const QByteArray& path) const {
        std::lock_guard lock(m_mutex);
        int count = 0;
        for (const QByteArray& seen : m_paths)
            count += seen == path;
        return count;
    }

    static Answer Ok(const QByteArray& body) {
        return {"HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body};
    }
    // Each header in headers must end with "\r\n", e.g. Status(302, "Location: /b\r\n"), because
    // the last "\r\n" closes the header block.
    static Answer Status(int code, const QByteArray& headers = {}) {
        return {"HTTP/1.0 " + QByteArray::number(code) + " X\r\nContent-Length: 0\r\n" + headers + "\r\n"};
    }

private:
    bool WaitReadable(int fd) const {
        while (!m_stop) {
            pollfd entry{fd, POLLIN, 0};
            // A timeout or poll error just loops back to check the stop flag again.
            if (::poll(&entry, 1, 50) > 0)
                return true;
        }
        return false;
    }

    void Serve() {
        while (WaitReadable(m_listener)) {
            const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            const timeval sendLimit{0, 100000};  // a blocked send looks at the stop flag again
            ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
            QByteArray request;
            char buffer[4096];
            // Only the headers are waited for; a client that closes early leaves a partial
            // request.
            while (!request.contains("\r\n\r\n") && WaitReadable(connection)) {
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            // "GET /a?b HTTP/1.0" gives the path "/a?b"; an empty or one-word request line records
            // an empty path.
            const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
            const QByteArray path = line.size() > 1 ? line[1] : QByteArray();
            {
                std::lock_guard lock(m_mutex);
                m_paths.push_back(path);
            }
            const Answer answer = m_handler(path);
            if (answer.silent) {
                // A non-waiting recv returns 0 only once the client closes; data or no data keeps
                // the connection open, checked every 20 ms.
                while (!m_stop && ::recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) != 0)
                    ::usleep(20000);
            } else {
                Send(connection, answer.bytes);
                const QByteArray chunk(64 * 1024, 'x');
                while (answer.endlessBody && !m_stop && Send(connection, chunk)) {
                }
            }
            ::close(connection);
        }
    }

    bool Send(int fd, const QByteArray& bytes) const {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            // A send stopped by the 100 ms limit is retried until stop is set; after that it fails
            // and ends an endless body.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !m_stop)
                continue;
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    Handler m_handler;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::vector<QByteArray> m_paths;
};
