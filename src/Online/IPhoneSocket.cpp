#include "src/Online/IPhoneSocket.h"

#include "src/Online/XPApi.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <chrono>
#include <thread>
#include <unistd.h>
#include <vector>

// A look-up in flight. The socket and its worker thread each hold a
// reference, so either may go first: a socket that is destroyed or gives up
// simply drops its reference and the worker finishes on its own copy.
struct XLookupBlock {
    std::string name;
    std::atomic<int> outcome{0};  // 0 running, 1 found, 2 failed
    XHostEntry result;
};

namespace {

std::atomic<bool> s_started{false};

// The process-wide host cache; entries are added at the end and kept until
// Clearup.
std::mutex s_cacheMutex;
std::vector<XHostEntry> s_cache;

// Look-up threads started and not yet finished.
std::atomic<int> s_lookupsRunning{0};

bool FindCached(const char* name, XHostEntry* out)
{
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    for (const XHostEntry& e : s_cache)
        if (e.Name() == name) {
            *out = e;
            return true;
        }
    return false;
}

// Adds the entry while the cache has room; false when it is full.
bool AddCached(const XHostEntry& entry)
{
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    for (const XHostEntry& e : s_cache)
        if (e.Name() == entry.Name())
            return true;
    if ((int)s_cache.size() >= CIPhoneSocket::kHostCacheSize)
        return false;
    s_cache.push_back(entry);
    return true;
}

bool Resolve(const std::string& name, XHostEntry* out)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &list) != 0 || !list)
        return false;
    bool found = false;
    for (addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || a->ai_addrlen < sizeof(sockaddr_in))
            continue;
        const sockaddr_in* in = (const sockaddr_in*)a->ai_addr;
        *out = XHostEntry(name, &in->sin_addr, (int)sizeof in->sin_addr);
        found = true;
        break;
    }
    freeaddrinfo(list);
    return found;
}

void LookupWorker(std::shared_ptr<XLookupBlock> block)
{
    struct Done {
        ~Done() { s_lookupsRunning.fetch_sub(1); }
    } done;
    XHostEntry entry;
    if (!Resolve(block->name, &entry)) {
        block->outcome.store(2);
        return;
    }
    if (AddCached(entry))
        XP_DEBUG_OUT("GetHostByName() - Add %s \n", entry.Name().c_str());
    block->result = entry;
    block->outcome.store(1);
}

// ---- TLS context ----------------------------------------------------------------

std::mutex s_tlsMutex;
SSL_CTX* s_ctx = nullptr;
std::string s_caFile;
std::string s_ctxCaFile;  // the trusted certificates s_ctx was made with

SSL_CTX* Context()
{
    std::lock_guard<std::mutex> lock(s_tlsMutex);
    std::string ca = s_caFile;
    if (ca.empty()) {
        const char* env = std::getenv("TOLVANE_ONLINE_CA_FILE");
        if (env)
            ca = env;
    }
    // A context made with other trusted certificates is made again
    // (connections still open keep their own reference to the old one).
    if (s_ctx && ca == s_ctxCaFile)
        return s_ctx;
    SSL_CTX_free(s_ctx);
    s_ctx = nullptr;
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    if (!ctx)
        return nullptr;
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    const int loaded = ca.empty() ? SSL_CTX_set_default_verify_paths(ctx)
                                  : SSL_CTX_load_verify_locations(ctx, ca.c_str(), nullptr);
    if (loaded != 1)
        XP_DEBUG_OUT("CIPhoneSocket: no trusted certificates loaded\n");
    s_ctx = ctx;
    s_ctxCaFile = ca;
    return s_ctx;
}

void DropContext()
{
    std::lock_guard<std::mutex> lock(s_tlsMutex);
    // Connections still open keep their own reference to it.
    SSL_CTX_free(s_ctx);
    s_ctx = nullptr;
}

bool IsAddressLiteral(const std::string& name)
{
    in_addr a4;
    in6_addr a6;
    return inet_pton(AF_INET, name.c_str(), &a4) == 1 || inet_pton(AF_INET6, name.c_str(), &a6) == 1;
}

}  // namespace

struct CIPhoneSocket::Tls {
    SSL* ssl = nullptr;
    bool established = false;
    ~Tls() { SSL_free(ssl); }
};

// ---- Process-wide ------------------------------------------------------------------

void CIPhoneSocket::Startup()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    {
        std::lock_guard<std::mutex> lock(s_cacheMutex);
        s_cache.clear();
    }
    s_started = true;
}

void CIPhoneSocket::Clearup()
{
    // Look-ups still running get up to two seconds to end, so that none is
    // left starting up while the process goes down (a look-up that hangs
    // longer is left to itself).
    for (int i = 0; i < 200 && s_lookupsRunning.load() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        std::lock_guard<std::mutex> lock(s_cacheMutex);
        s_cache.clear();
    }
    DropContext();
    s_started = false;
}

bool CIPhoneSocket::IsStarted() { return s_started; }

void CIPhoneSocket::SetCAFile(const char* path)
{
    {
        std::lock_guard<std::mutex> lock(s_tlsMutex);
        s_caFile = path ? path : "";
    }
    DropContext();
}

const XHostEntry* CIPhoneSocket::GetHostIP(const char* name)
{
    static thread_local XHostEntry found;
    if (!name)
        return nullptr;
    if (FindCached(name, &found))
        return &found;
    if (!Resolve(name, &found))
        return nullptr;
    AddCached(found);
    return &found;
}

int CIPhoneSocket::GetHostCacheCount()
{
    std::lock_guard<std::mutex> lock(s_cacheMutex);
    return (int)s_cache.size();
}

int CIPhoneSocket::GetLookupsRunning()
{
    return s_lookupsRunning.load();
}

// ---- Socket --------------------------------------------------------------------------

CIPhoneSocket::CIPhoneSocket(const char* host, int port, TarnPlayerSocketObserver* observer)
    : TarnPlayerSocket(host, port, observer)
{
}

CIPhoneSocket::~CIPhoneSocket()
{
    // A running look-up keeps its own reference to its block and ends by
    // itself; nothing of this socket is touched by it.
    m_lookup.reset();
    CloseSocket();
}

int CIPhoneSocket::GetLocalIP(char*) { return 1; }

const XHostEntry* CIPhoneSocket::GetHostByName(const char* name)
{
    if (!name || std::strlen(name) > (size_t)kMaxHostName)
        return nullptr;
    if (m_lookup && m_lookup->name != name)
        m_lookup.reset();  // a look-up for an earlier target is of no use now
    if (m_lookup) {
        // Still running, or failed: the socket gives up after the limit.
        const int outcome = m_lookup->outcome.load();
        if (outcome != 1)
            return nullptr;
        // Found: taken from the block, so that a name the full cache could
        // not keep still reaches its socket.
        m_ownHost = m_lookup->result;
        m_lookup.reset();
        return &m_ownHost;
    }
    if (FindCached(name, &m_ownHost)) {
        XP_DEBUG_OUT("GetHostByName() Existed %s \n", name);
        return &m_ownHost;
    }
    m_lookupStart = XP_API_GET_TIME();
    auto block = std::make_shared<XLookupBlock>();
    block->name = name;
    m_lookup = block;
    s_lookupsRunning.fetch_add(1);
    try {
        std::thread(LookupWorker, block).detach();
    } catch (...) {
        s_lookupsRunning.fetch_sub(1);
        // No thread: the block stays "failed" and the socket gives up after
        // the look-up limit.
        block->outcome.store(2);
    }
    return nullptr;
}

int CIPhoneSocket::GetHostName(char** out)
{
    char name[256] = {0};
    gethostname(name, sizeof name - 1);
    *out = XP_API_STRNEW(name);
    return 0;
}

int CIPhoneSocket::CreateSocket()
{
    m_socket = socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0) {
        XP_DEBUG_OUT("CWin32Socket::CreateSocket() error [%d] \n", errno);
        m_socket = -1;
        m_state = TARN_SOCKET_ERROR;
        return 0;
    }
    return 1;
}

int CIPhoneSocket::GetLastError() { return errno; }

int CIPhoneSocket::SetNonBlocking()
{
    const int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags < 0 || fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) < 0) {
        XP_DEBUG_OUT("CIPhoneSocket::SetNonBlocking() err = %d \n", errno);
        CloseSocket();
        m_state = TARN_SOCKET_ERROR;
        return 0;
    }
    return 1;
}

// Starts a non-blocking connection to an IPv4 address and moves to phase 1
// (waiting for it); false when it cannot start.
bool CIPhoneSocket::BeginConnect(const void* address, int port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons((uint16_t)port);
    std::memcpy(&addr.sin_addr, address, sizeof addr.sin_addr);
    const int flags = fcntl(m_socket, F_GETFL, 0);
    if (flags < 0 || fcntl(m_socket, F_SETFL, flags | O_NONBLOCK) < 0) {
        XP_DEBUG_OUT("CIPhoneSocket::Connect() err : can not set unblock!!!\n");
        return false;
    }
    if (connect(m_socket, (const sockaddr*)&addr, sizeof addr) == 0 || errno == EINPROGRESS) {
        m_connectPhase = 1;
        m_connectStart = XP_API_GET_TIME();
        return true;
    }
    XP_DEBUG_OUT("CIPhoneSocket::Connect() err = %d \n", errno);
    return false;
}

// Connect phases: 0 start, 1 waiting for the connection, 4 TLS handshake
// (https only), 2 connected, 3 failed. The descriptor stays non-blocking
// after the connection is made: with TLS a readable descriptor need not
// hold a whole record, and a blocking read would stall the game thread.
int CIPhoneSocket::Connect()
{
    auto failed = [this]() {
        CloseSocket();
        m_connectPhase = 3;
        m_state = TARN_SOCKET_ERROR;
        return 0;
    };
    switch (m_connectPhase) {
    case 0: {
        if (!m_hostRecord || m_socket < 0 || m_hostRecord->AddressLength() != (int)sizeof(in_addr))
            return failed();
        return BeginConnect(m_hostRecord->Address(), m_port) ? 0 : failed();
    }
    case 1: {
        const int ready = Select(XSOCKET_SELECT_WRITE);
        if (ready < 0)
            return failed();
        if (ready == 0) {
            if (XP_API_GET_TIME() - m_connectStart <= kConnectLimitMs)
                return 0;
            return failed();
        }
        int error = 0;
        socklen_t len = sizeof error;
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
            return failed();
        if (!m_tls) {
            m_connectPhase = 2;
            return 1;
        }
        SSL_CTX* ctx = Context();
        m_tlsState = std::make_unique<Tls>();
        m_tlsState->ssl = ctx ? SSL_new(ctx) : nullptr;
        SSL* ssl = m_tlsState->ssl;
        if (!ssl || SSL_set_fd(ssl, m_socket) != 1)
            return failed();
        SSL_set_mode(ssl, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        // The certificate must name the host (or the address) asked for.
        if (IsAddressLiteral(m_host)) {
            if (X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), m_host.c_str()) != 1)
                return failed();
        } else {
            SSL_set_tlsext_host_name(ssl, m_host.c_str());
            if (SSL_set1_host(ssl, m_host.c_str()) != 1)
                return failed();
        }
        m_connectPhase = 4;
        m_handshakeStart = XP_API_GET_TIME();
        return 0;
    }
    case 4: {
        const int step = TlsHandshakeStep();
        if (step > 0) {
            m_tlsState->established = true;
            m_connectPhase = 2;
            return 1;
        }
        if (step < 0) {
            XP_DEBUG_OUT("CIPhoneSocket::Connect() TLS handshake failed, verify result %d\n",
                         m_tlsState && m_tlsState->ssl ? (int)SSL_get_verify_result(m_tlsState->ssl) : -1);
            return failed();
        }
        // The handshake has a limit of its own, counted from its start, as
        // long as the longest request's time-out: a slow handshake ends no
        // request before the request's own time-out does.
        if (XP_API_GET_TIME() - m_handshakeStart <= kHandshakeLimitMs)
            return 0;
        return failed();
    }
    default:
        return 0;
    }
}

int CIPhoneSocket::TlsHandshakeStep()
{
    if (!m_tlsState || !m_tlsState->ssl)
        return -1;
    ERR_clear_error();
    const int r = SSL_connect(m_tlsState->ssl);
    if (r == 1)
        return 1;
    const int e = SSL_get_error(m_tlsState->ssl, r);
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE)
        return 0;
    return -1;
}

bool CIPhoneSocket::TlsPending() { return m_tlsState && m_tlsState->ssl && SSL_pending(m_tlsState->ssl) > 0; }

int CIPhoneSocket::CloseSocket()
{
    if (m_tlsState) {
        if (m_tlsState->ssl && m_tlsState->established)
            SSL_shutdown(m_tlsState->ssl);  // one try at close_notify, no waiting
        m_tlsState.reset();
    }
    if (m_socket >= 0) {
        XP_DEBUG_OUT("CloseSocket() [%d]\n", m_socket);
        close(m_socket);
        m_socket = -1;
    }
    return 1;
}

int CIPhoneSocket::Select(XSocketSelectFlag flag)
{
    m_ready = false;
    if (m_socket < 0 || (flag != XSOCKET_SELECT_READ && flag != XSOCKET_SELECT_WRITE))
        return -1;
    // A zero-time-out readiness test (poll: descriptors beyond the select
    // set's 1,024 bits are fine too).
    pollfd p{};
    p.fd = m_socket;
    p.events = flag == XSOCKET_SELECT_READ ? POLLIN : POLLOUT;
    const int r = poll(&p, 1, 0);
    if (r < 0)
        return -1;
    // A closed or failed peer counts as ready: the read or the pending
    // error then tells what happened.
    m_ready = r > 0 && (p.revents & (p.events | POLLHUP | POLLERR)) != 0;
    return m_ready ? 1 : 0;
}

bool CIPhoneSocket::IsReadyForRW() { return m_ready; }

int CIPhoneSocket::Send(const char* data, int length)
{
    int n;
    if (m_tlsState && m_tlsState->ssl) {
        ERR_clear_error();
        n = SSL_write(m_tlsState->ssl, data, length);
        if (n <= 0) {
            const int e = SSL_get_error(m_tlsState->ssl, n);
            n = (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) ? 0 : -1;
        }
    } else {
        n = (int)send(m_socket, data, (size_t)length, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            n = 0;
    }
    // The request's bytes (which may carry credentials) are not logged.
    XP_DEBUG_OUT("CIPhoneSocket::Send() [time:%d]\n[%d]\n", XP_API_GET_TIME(), n);
    return n;
}

int CIPhoneSocket::Recv(char* buffer, int size)
{
    if (m_tlsState && m_tlsState->ssl) {
        ERR_clear_error();
        const int n = SSL_read(m_tlsState->ssl, buffer, size);
        if (n > 0)
            return n;
        const int e = SSL_get_error(m_tlsState->ssl, n);
        if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE)
            return kWouldBlock;
        if (e == SSL_ERROR_ZERO_RETURN)
            return 0;  // the server's close_notify
        return -1;     // also a connection cut without close_notify
    }
    const ssize_t n = recv(m_socket, buffer, (size_t)size, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return kWouldBlock;
    return (int)n;
}

// ---- Listening sockets, datagrams, connections by address and by name ----------------

namespace {

std::string Dotted(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {0};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

bool ParseDotted(const char* text, in_addr* out) { return text && inet_pton(AF_INET, text, out) == 1; }

}  // namespace

std::unique_ptr<TarnPlayerSocket> CIPhoneSocket::Accept()
{
    if (m_socket < 0)
        return nullptr;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    const int fd = accept(m_socket, (sockaddr*)&peer, &len);
    if (fd < 0) {
        XP_DEBUG_OUT("CIPhoneSocket::Accept() err = %d \n", errno);
        return nullptr;
    }
    auto accepted = std::make_unique<CIPhoneSocket>(nullptr, 0, nullptr);
    accepted->SetSocket(fd);
    accepted->SetSocketType(1);
    if (peer.sin_family == AF_INET && len >= (socklen_t)sizeof peer) {
        accepted->SetAcceptIP(Dotted(peer.sin_addr).c_str());
        accepted->SetAcceptPort(ntohs(peer.sin_port));
    }
    return accepted;
}

int CIPhoneSocket::Bind(const char* address, unsigned short port)
{
    if (m_socket < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (!address) {
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
    } else if (!ParseDotted(address, &addr.sin_addr)) {
        XP_DEBUG_OUT("CIPhoneSocket::Bind() err : not an address\n");
        return -1;
    }
    const int on = 1;
    setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    for (unsigned p = port; p <= 65535u; ++p) {
        addr.sin_port = htons((uint16_t)p);
        if (bind(m_socket, (const sockaddr*)&addr, sizeof addr) == 0)
            return p == 0 ? GetSocketPort() : (int)p;
        // Only a taken port is worth trying the next one; port 0 (any free
        // port) failing means none is free.
        if (p == 0 || (errno != EADDRINUSE && errno != EACCES))
            break;
    }
    XP_DEBUG_OUT("CIPhoneSocket::Bind() err = %d \n", errno);
    return -1;
}

int CIPhoneSocket::SendTo(const char* data, int length, const char* address, int port)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (m_socket < 0 || length < 0 || (length > 0 && !data) || port < 0 || port > 65535 ||
        !ParseDotted(address, &to.sin_addr)) {
        XP_DEBUG_OUT("CIPhoneSocket::SendTo() err : no socket, data or address\n");
        return -1;
    }
    to.sin_port = htons((uint16_t)port);
    const int n = (int)sendto(m_socket, data, (size_t)length, MSG_NOSIGNAL, (const sockaddr*)&to, sizeof to);
    // The datagram's bytes are not logged, only where it went and its size.
    XP_DEBUG_OUT("CIPhoneSocket::SendTo()\n [%s:%d] [%d]\n", address, port, n);
    return n;
}

int CIPhoneSocket::RecvFrom(char* buffer, int size) { return RecvFromUnkownIP(buffer, size, nullptr, nullptr); }

int CIPhoneSocket::RecvFromUnkownIP(char* buffer, int size, char** address, int* port)
{
    if (address)
        *address = nullptr;
    if (m_socket < 0 || !buffer || size < 0)
        return -1;
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const int n = (int)recvfrom(m_socket, buffer, (size_t)size, 0, (sockaddr*)&from, &len);
    if (n < 0) {
        XP_DEBUG_OUT("CIPhoneSocket::RecvFrom() last error = [%d]\n", errno);
        return n;
    }
    const std::string sender = from.sin_family == AF_INET ? Dotted(from.sin_addr) : std::string();
    const int senderPort = from.sin_family == AF_INET ? ntohs(from.sin_port) : 0;
    XP_DEBUG_OUT("CIPhoneSocket::RecvFrom()\n [%s:%d] [%d]\n", sender.c_str(), senderPort, n);
    if (address)
        *address = XP_API_STRNEW(sender.c_str());
    if (port)
        *port = senderPort;
    return n;
}

int CIPhoneSocket::Listen(int backlog)
{
    if (m_socket < 0 || listen(m_socket, backlog) != 0) {
        XP_DEBUG_OUT("Listen failed!\n");
        return 0;
    }
    return 1;
}

int CIPhoneSocket::StepPlainConnect(const void* address, int port, bool limited)
{
    auto failed = [this]() {
        CloseSocket();
        m_connectPhase = 3;
        m_state = TARN_SOCKET_ERROR;
        return 0;
    };
    switch (m_connectPhase) {
    case 0: {
        if (m_socket < 0 || !address || port < 0 || port > 65535)
            return failed();
        return BeginConnect(address, port) ? 0 : failed();
    }
    case 1: {
        const int ready = Select(XSOCKET_SELECT_WRITE);
        if (ready < 0)
            return failed();
        if (ready == 0) {
            if (!limited || XP_API_GET_TIME() - m_connectStart <= kConnectLimitMs)
                return 0;
            return failed();
        }
        int error = 0;
        socklen_t len = sizeof error;
        if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0)
            return failed();
        // Blocking again: each send and receive follows a readiness test.
        const int flags = fcntl(m_socket, F_GETFL, 0);
        if (flags < 0 || fcntl(m_socket, F_SETFL, flags & ~O_NONBLOCK) < 0)
            return failed();
        m_connectPhase = 2;
        return 1;
    }
    default:
        return 0;
    }
}

int CIPhoneSocket::ConnectTo(const char* address, int port)
{
    if (m_connectPhase != 0)
        return StepPlainConnect(nullptr, port, false);
    in_addr a{};
    if (!ParseDotted(address, &a)) {
        XP_DEBUG_OUT("CIPhoneSocket::ConnectTo() err : not an address\n");
        return StepPlainConnect(nullptr, port, false);
    }
    return StepPlainConnect(&a, port, false);
}

int CIPhoneSocket::ConnectByName(const char* name, unsigned short port)
{
    const int target = port ? (int)port : m_port;
    if (m_connectPhase != 0)
        return StepPlainConnect(nullptr, target, true);
    const bool usable = name && std::strlen(name) <= (size_t)kMaxHostName;
    const XHostEntry* host = usable ? GetHostByName(name) : nullptr;
    if (!host) {
        if (usable && XP_API_GET_TIME() - m_lookupStart < kLookupLimitMs)
            return 0;
        XP_DEBUG_OUT("CIPhoneSocket::ConnectByName() err = %d \n", errno);
        m_lookup.reset();  // an abandoned look-up no longer concerns this socket
        return StepPlainConnect(nullptr, target, true);
    }
    if (host->AddressLength() != (int)sizeof(in_addr))
        return StepPlainConnect(nullptr, target, true);
    return StepPlainConnect(host->Address(), target, true);
}

int CIPhoneSocket::CreateTyped(int kind, int protocol, int socketType)
{
    CloseSocket();
    m_connectPhase = 0;
    m_socket = socket(AF_INET, kind, protocol);
    if (m_socket < 0) {
        XP_DEBUG_OUT("CIPhoneSocket::CreateSocket() error [%d] \n", errno);
        m_socket = -1;
        return 0;
    }
    m_socketType = socketType;
    return 1;
}

int CIPhoneSocket::CreateTcpSocket() { return CreateTyped(SOCK_STREAM, IPPROTO_TCP, 1); }

int CIPhoneSocket::CreateUdpSocket() { return CreateTyped(SOCK_DGRAM, IPPROTO_UDP, 2); }

int CIPhoneSocket::CreateIcmpSocket() { return CreateTyped(SOCK_DGRAM, IPPROTO_ICMP, 2); }

const char* CIPhoneSocket::GetSocketAddr()
{
    char name[256] = {0};
    if (gethostname(name, sizeof name - 1) != 0)
        return nullptr;
    XHostEntry entry;
    if (!Resolve(name, &entry) || entry.AddressLength() != (int)sizeof(in_addr))
        return nullptr;
    in_addr a{};
    std::memcpy(&a, entry.Address(), sizeof a);
    m_localAddress = Dotted(a);
    return m_localAddress.c_str();
}

int CIPhoneSocket::GetSocketPort()
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (m_socket < 0 || getsockname(m_socket, (sockaddr*)&a, &len) != 0 || a.sin_family != AF_INET)
        return -1;
    return ntohs(a.sin_port);
}

int CIPhoneSocket::SetBroadcast()
{
    const int on = 1;
    if (m_socket < 0 || setsockopt(m_socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        XP_DEBUG_OUT("CIPhoneSocket::SetBroadcast() last error = [%d]\n", errno);
        return 0;
    }
    return 1;
}

int CIPhoneSocket::SendBroadcast(const char* data, int length, int port)
{
    const int n = SendTo(data, length, kBroadcastAddress, port);
    XP_DEBUG_OUT("CIPhoneSocket::SendBroadcast() [%d] [%d]\n", port, n);
    return n;
}
