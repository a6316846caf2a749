// Transport of the online library: one socket object carries one request at
// a time from the host-name look-up to the delivered answer body, one step
// per frame, never waiting on the network on the calling thread.
#pragma once

#include <netdb.h>

#include <cstddef>
#include <memory>
#include <string>

// The request and the answer of a socket pass through its observer.
class TarnPlayerSocketObserver {
public:
    virtual char* GetRequestData() = 0;
    virtual int GetRequestLength() = 0;
    // The finished body.
    virtual void SetResponseData(char* data, int length) = 0;
    // The body length received so far.
    virtual void SetResponseLen(int length) = 0;

protected:
    ~TarnPlayerSocketObserver() = default;
};

enum XSocketSelectFlag { XSOCKET_SELECT_READ = 0, XSOCKET_SELECT_WRITE = 1 };

// Request states (m_state).
enum {
    TARN_SOCKET_IDLE = 0,
    TARN_SOCKET_RESOLVING = 1,
    TARN_SOCKET_CONNECTING = 2,
    TARN_SOCKET_SENDING = 3,
    TARN_SOCKET_RECEIVING = 4,
    TARN_SOCKET_COMPLETE = 5,
    TARN_SOCKET_DONE = 6,
    TARN_SOCKET_ERROR = 7,
    TARN_SOCKET_CANCELLED = 8,
};

// A host found by a look-up, in the C library's host-entry layout: the
// looked-up name, no aliases, address type 0, the address length and a list
// of one address. The record owns everything its fields point to, so a copy
// stands on its own.
class XHostEntry {
public:
    enum { kMaxAddressLength = 16 };

    XHostEntry();
    // A length outside 0..kMaxAddressLength stores no address.
    XHostEntry(const std::string& name, const void* address, int length);
    XHostEntry(const XHostEntry& other);
    XHostEntry& operator=(const XHostEntry& other);

    const hostent* Record() const { return &m_record; }
    const std::string& Name() const { return m_name; }
    int AddressLength() const { return m_record.h_length; }
    // The first (only) address, AddressLength() bytes.
    const unsigned char* Address() const { return m_address; }

private:
    void Link();

    std::string m_name;
    unsigned char m_address[kMaxAddressLength] = {};
    char* m_aliases[1] = {nullptr};
    char* m_addresses[2] = {nullptr, nullptr};
    hostent m_record{};
};

struct XLookupBlock;  // shared between a socket and its look-up worker

class TarnPlayerSocket {
public:
    enum {
        kChunkSize = 2048,
        kLookupLimitMs = 10000,
        kConnectLimitMs = 30000,
        // The TLS handshake's own limit, counted from its start: the
        // longest request time-out (a download's).
        kHandshakeLimitMs = 180000,
        kMaxHostName = 1023,
        kWouldBlock = -2,
    };
    // Answers (header and body) longer than this end the request with an
    // error; a server cannot make the game hold more.
    static constexpr size_t kDefaultResponseLimit = 8u * 1024u * 1024u;

    TarnPlayerSocket(const char* host, int port, TarnPlayerSocketObserver* observer);
    TarnPlayerSocket(const TarnPlayerSocket&) = delete;
    TarnPlayerSocket& operator=(const TarnPlayerSocket&) = delete;
    virtual ~TarnPlayerSocket();

    virtual int GetLocalIP(char* out) = 0;
    virtual int Start();
    virtual void Run();
    virtual void Cancel();
    virtual bool IsInProgress();
    virtual bool IsErrorOccurred();
    virtual const XHostEntry* GetHostByName(const char* name) = 0;
    virtual int GetHostName(char** out) = 0;
    virtual int CreateSocket() = 0;
    virtual int GetLastError() = 0;
    virtual int SetNonBlocking() = 0;
    // 1 connected, 0 not yet (or failed: the state then is 7).
    virtual int Connect() = 0;
    virtual int CloseSocket() = 0;
    virtual int Select(XSocketSelectFlag flag) = 0;
    // The count sent (0 when nothing could go out yet) or -1.
    virtual int Send(const char* data, int length) = 0;
    // The count received, 0 when the peer closed the connection, -1 on an
    // error, kWouldBlock when nothing can be read yet.
    virtual int Recv(char* buffer, int size) = 0;
    virtual bool IsReadyForRW() = 0;

    // Operations of the socket layer beyond the request path: listening
    // sockets, datagrams and connections made by address or by name.
    // A connection accepted on this listening socket (stream type, with the
    // peer's dotted address and port), or null. The caller owns it.
    virtual std::unique_ptr<TarnPlayerSocket> Accept() = 0;
    // Binds to the dotted IPv4 address (any local address when null) at the
    // first port, counting up from the given one, that is free; returns
    // that port, or -1.
    virtual int Bind(const char* address, unsigned short port) = 0;
    // One datagram to the dotted address and port: the count sent or -1.
    virtual int SendTo(const char* data, int length, const char* address, int port) = 0;
    // One datagram: the count received or -1.
    virtual int RecvFrom(char* buffer, int size) = 0;
    // As RecvFrom; with data, *address gets a new copy of the sender's
    // dotted address (freed with XP_API_FREE) and *port its port.
    virtual int RecvFromUnkownIP(char* buffer, int size, char** address, int* port) = 0;
    // 1 listening, 0 failed.
    virtual int Listen(int backlog) = 0;
    // One step of a connection to a dotted address, as Connect but with no
    // time limit: 1 connected, 0 not yet (or failed: the state then is 7).
    virtual int ConnectTo(const char* address, int port) = 0;
    // One step of a connection to a host name, as Connect with its own
    // look-up (which gives up after the look-up limit); port 0 is the
    // socket's port.
    virtual int ConnectByName(const char* name, unsigned short port) = 0;
    // A new descriptor (an open one is closed first): 1, or 0 on failure.
    virtual int CreateTcpSocket() = 0;
    virtual int CreateUdpSocket() = 0;
    virtual int CreateIcmpSocket() = 0;
    // The dotted address of the machine's own host name, or null; the text
    // stays valid until the next call on this socket.
    virtual const char* GetSocketAddr() = 0;
    // The local port of the descriptor, or -1.
    virtual int GetSocketPort() = 0;
    // 1 when broadcasting is on, 0 on failure.
    virtual int SetBroadcast() = 0;
    // One datagram to the limited broadcast address at the port.
    virtual int SendBroadcast(const char* data, int length, int port) = 0;

    // The address that SendBroadcast sends to.
    static constexpr const char* kBroadcastAddress = "255.255.255.255";

    // Does nothing (kept for the platform sockets' shape).
    void Init() {}
    int GetConnectPhase() const { return m_connectPhase; }
    int GetSendPercentage() const;
    int GetState() const { return m_state; }
    int GetSocket() const { return m_socket; }
    void SetSocket(int fd) { m_socket = fd; }
    int GetPort() const { return m_port; }
    const char* GetHost() const { return m_hasHost ? m_host.c_str() : nullptr; }
    void SetSocketType(int type) { m_socketType = type; }
    int GetSocketType() const { return m_socketType; }
    void SetAcceptIP(const char* ip) { m_acceptIP = ip ? ip : ""; }
    const char* GetAcceptIP() const { return m_acceptIP.c_str(); }
    void SetAcceptPort(int port) { m_acceptPort = port; }
    int GetAcceptPort() const { return m_acceptPort; }

    // Where the next request goes: host name, port, and whether the
    // connection is TLS with certificate verification (https). Takes effect
    // at the next Start.
    void SetTarget(const char* host, int port, bool tls);
    bool IsTls() const { return m_tls; }
    // The bound on the answer's bytes (header included).
    void SetResponseLimit(size_t limit) { m_responseLimit = limit; }
    size_t GetResponseLimit() const { return m_responseLimit; }

protected:
    // TLS hooks of the platform socket: start the handshake, step it
    // (1 done, 0 again later, -1 failed), and whether decrypted bytes wait.
    virtual int TlsHandshakeStep() = 0;
    virtual bool TlsPending() = 0;

    void Deliver();
    // Logs the error number, closes the descriptor and ends in state 7.
    void Fail();
    void StepResolve();
    void StepConnect();
    void StepSend();
    void StepReceive();

    int m_state = TARN_SOCKET_IDLE;
    int m_socket = -1;
    const XHostEntry* m_hostRecord = nullptr;
    XHostEntry m_ownHost;  // a found address that the cache had no room for
    int m_port = 80;
    std::string m_host;
    bool m_hasHost = false;
    bool m_tls = false;
    TarnPlayerSocketObserver* m_observer = nullptr;
    char m_chunk[kChunkSize];
    int m_socketType = 1;
    std::string m_acceptIP;
    int m_acceptPort = 0;
    std::string m_response;
    bool m_headerPending = false;
    bool m_lengthKnown = false;
    long m_contentLength = 0;
    size_t m_responseLimit = kDefaultResponseLimit;
    int m_connectPhase = 0;
    int m_sent = 0;
    int m_sendPercentage = 0;
    int m_lookupStart = 0;
    int m_connectStart = 0;
    int m_sendStart = 0;
    int m_recvStart = 0;
    std::shared_ptr<XLookupBlock> m_lookup;
    bool m_ready = false;  // the last readiness test found the descriptor ready

    friend struct TarnPlayerSocketTest;
};

class TarnPlayerSocketFactory {
public:
    // A new platform socket; the caller owns it.
    static std::unique_ptr<TarnPlayerSocket> GetSocket(const char* host, int port,
                                                       TarnPlayerSocketObserver* observer);
};

// Pure helpers of the answer parsing, usable on their own (and by fuzzing).
namespace TarnHttpParse {
// Position of the "\r\n\r\n" that ends the header (at 1 or later), or npos.
size_t FindHeaderEnd(const std::string& response);
// The announced Content-Length of a header (without its "\r\n\r\n"):
// 0 when absent, -1 when no "\r\n" follows it or it cannot be read.
long ContentLength(const std::string& header);
// Whether the header names the field Content-Length (in any letter case).
bool HasContentLength(const std::string& header);
// Undoes chunked transfer coding of a raw body. *complete (when given) is
// set when the body ends with its zero-size last chunk, cleared when it ends
// inside a chunk or before the last chunk's size line.
std::string DecodeChunked(const std::string& raw, bool* complete = nullptr);
}  // namespace TarnHttpParse
