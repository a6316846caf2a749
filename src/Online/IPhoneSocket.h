// The online library's socket on POSIX: IPv4 stream sockets with a
// non-blocking connect, readiness tests with a zero time-out, host-name
// look-ups on a worker thread with a small process-wide cache, and TLS
// (OpenSSL) with certificate verification for https.
#pragma once

#include "src/Online/TarnPlayerSocket.h"

#include <memory>

class CIPhoneSocket : public TarnPlayerSocket {
public:
    enum { kHostCacheSize = 4 };

    CIPhoneSocket(const char* host, int port, TarnPlayerSocketObserver* observer);
    ~CIPhoneSocket() override;

    // Prepares the socket layer: broken-pipe signals are ignored so that a
    // peer closing a socket cannot end the game, and the host-name cache is
    // emptied.
    static void Startup();
    // Empties the host-name cache and releases the TLS context.
    static void Clearup();
    static bool IsStarted();

    // The certificates that https answers are checked against: a PEM file
    // of trusted certificates. Null or empty uses the environment's
    // TOLVANE_ONLINE_CA_FILE when set (read at each connection), else the
    // system's store. Takes effect for connections started afterwards.
    static void SetCAFile(const char* path);
    // Synchronous look-up from the cache or the resolver (not used by the
    // request path); null when the name is unknown.
    static const XHostEntry* GetHostIP(const char* name);
    // The number of names in the host cache.
    static int GetHostCacheCount();
    // Look-up threads still running (they go on after their socket is gone).
    static int GetLookupsRunning();

    int GetLocalIP(char* out) override;
    const XHostEntry* GetHostByName(const char* name) override;
    int GetHostName(char** out) override;
    int CreateSocket() override;
    int GetLastError() override;
    int SetNonBlocking() override;
    int Connect() override;
    int CloseSocket() override;
    int Select(XSocketSelectFlag flag) override;
    int Send(const char* data, int length) override;
    int Recv(char* buffer, int size) override;
    bool IsReadyForRW() override;

    std::unique_ptr<TarnPlayerSocket> Accept() override;
    int Bind(const char* address, unsigned short port) override;
    int SendTo(const char* data, int length, const char* address, int port) override;
    int RecvFrom(char* buffer, int size) override;
    int RecvFromUnkownIP(char* buffer, int size, char** address, int* port) override;
    int Listen(int backlog) override;
    int ConnectTo(const char* address, int port) override;
    int ConnectByName(const char* name, unsigned short port) override;
    int CreateTcpSocket() override;
    int CreateUdpSocket() override;
    int CreateIcmpSocket() override;
    const char* GetSocketAddr() override;
    int GetSocketPort() override;
    int SetBroadcast() override;
    int SendBroadcast(const char* data, int length, int port) override;

protected:
    int TlsHandshakeStep() override;
    bool TlsPending() override;

private:
    // One step of a plain (non-TLS) connection to an IPv4 address (used in
    // phase 0 only), with or without the connect time limit.
    int StepPlainConnect(const void* address, int port, bool limited);
    // Starts a non-blocking connect to an IPv4 address (phase 0 to 1).
    bool BeginConnect(const void* address, int port);
    // A new descriptor of the given kind and socket type.
    int CreateTyped(int kind, int protocol, int socketType);

    struct Tls;
    std::unique_ptr<Tls> m_tlsState;
    int m_handshakeStart = 0;  // when the TLS handshake began (ms)
    std::string m_localAddress;
};
