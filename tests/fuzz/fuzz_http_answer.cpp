// The online library's HTTP answers on hostile bytes: the header search, the
// content length, chunked bodies and the bound on answers, read through the
// socket's own receive steps over a scripted transport.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "src/Online/TarnPlayerSocket.h"
#include "src/Online/XPApi.h"

namespace {

int Silent() { return 0; }  // a clock that stands still

// A transport that hands out the input in pieces and swallows the request.
class ScriptedSocket : public TarnPlayerSocket, public TarnPlayerSocketObserver {
public:
    // The object passes itself as its own observer, so the answer read through Recv comes back
    // through SetResponseData. The input is borrowed, not copied, and must outlive the socket.
    ScriptedSocket(const uint8_t* data, size_t size, unsigned seed)
        : TarnPlayerSocket("fuzz", 80, this), m_data(data), m_size(size), m_seed(seed)
    {
        // The length 4 is given because the address bytes contain zeros and cannot be measured as
        // a string.
        m_entry = XHostEntry("fuzz", "\x7f\0\0\1", 4);
    }

    // Observer side.
    char* GetRequestData() override { return m_request; }
    // The whole array is sent, so the 14 characters of the request are followed by two zero bytes.
    int GetRequestLength() override { return (int)sizeof m_request; }
    void SetResponseData(char* data, int length) override
    {
        // A body is taken from the received bytes, so it can never be longer than the input; null
        // data is accepted only with length 0.
        if (length < 0 || (length > 0 && !data) || (size_t)length > m_size)
            __builtin_trap();
        m_delivered = true;
        m_body.assign(data ? data : "", (size_t)length);
    }
    void SetResponseLen(int length) override
    {
        if (length < 0 || (size_t)length > m_size)
            __builtin_trap();
    }

    // Transport side.
    int GetLocalIP(char*) override { return 1; }
    const XHostEntry* GetHostByName(const char*) override { return &m_entry; }
    int GetHostName(char** out) override { *out = nullptr; return 0; }
    int CreateSocket() override { m_socket = 1000; return 1; }
    int GetLastError() override { return 0; }
    int SetNonBlocking() override { return 1; }
    int Connect() override { return 1; }
    int CloseSocket() override { m_socket = -1; return 1; }
    // The socket counts as ready for as long as it is open, so no step has to wait; after
    // CloseSocket the answer is an error.
    int Select(XSocketSelectFlag) override { return m_socket >= 0 ? 1 : -1; }
    int Send(const char*, int length) override { return length; }
    int Recv(char* buffer, int size) override
    {
        // Zero means the peer has closed the connection, which is how the end of the input reaches
        // the reader.
        if (m_pos >= m_size)
            return 0;
        // The unsigned arithmetic wraps by definition, and the sequence depends only on the seed,
        // so an input is cut into the same pieces on every run.
        m_seed = m_seed * 1103515245u + 12345u;
        // The size is 1 to 700 before clipping, never 0, since 0 would read as a close. The high
        // bits are used because the low bits of such a generator repeat quickly.
        size_t n = 1 + (m_seed >> 16) % 700;
        if (n > (size_t)size)
            n = (size_t)size;
        // Comparing with what is left cannot wrap, as m_pos never passes m_size: with 1000 bytes
        // and m_pos at 900, a draw of 700 is cut to 100.
        if (n > m_size - m_pos)
            n = m_size - m_pos;
        std::memcpy(buffer, m_data + m_pos, n);
        m_pos += n;
        return (int)n;
    }
    bool IsReadyForRW() override { return true; }
    int TlsHandshakeStep() override { return 1; }
    bool TlsPending() override { return false; }
    // The socket layer's other operations are not reached by an answer.
    std::unique_ptr<TarnPlayerSocket> Accept() override { return nullptr; }
    int Bind(const char*, unsigned short) override { return -1; }
    int SendTo(const char*, int, const char*, int) override { return -1; }
    int RecvFrom(char*, int) override { return -1; }
    int RecvFromUnkownIP(char*, int, char**, int*) override { return -1; }
    int Listen(int) override { return 0; }
    int ConnectTo(const char*, int) override { return 0; }
    int ConnectByName(const char*, unsigned short) override { return 0; }
    int CreateTcpSocket() override { return 0; }
    int CreateUdpSocket() override { return 0; }
    int CreateIcmpSocket() override { return 0; }
    const char* GetSocketAddr() override { return nullptr; }
    int GetSocketPort() override { return -1; }
    int SetBroadcast() override { return 0; }
    int SendBroadcast(const char*, int, int) override { return -1; }

    // Set only by SetResponseData, so it stays false for a request that failed and the limit check
    // at the end is skipped.
    bool m_delivered = false;
    std::string m_body;

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    unsigned m_seed;
    XHostEntry m_entry;
    char m_request[16] = "GET / HTTP/1.1";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XP_API_SET_TIME_SOURCE(&Silent);
    XP_DEBUG_SET_ENABLED(false);
    if (size < 2)
        return 0;
    const unsigned seed = data[0];
    // The second byte sets the limit between 16 and 16336 bytes (16 + 255 * 64), so that answers
    // fall on both sides of it.
    const size_t limit = 16 + (size_t)data[1] * 64;
    data += 2;
    size -= 2;

    const std::string raw((const char*)data, size);
    bool complete = false;
    const std::string decoded = TarnHttpParse::DecodeChunked(raw, &complete);
    // Chunk framing only adds bytes, so decoding can never grow the text, and leaving out the flag
    // must not change the result.
    if (decoded.size() > raw.size() || decoded != TarnHttpParse::DecodeChunked(raw))
        __builtin_trap();
    // A body that ends with its last chunk still does with bytes after it.
    if (complete) {
        bool again = false;
        (void)TarnHttpParse::DecodeChunked(raw + "\r\n", &again);
        if (!again)
            __builtin_trap();
    }
    const size_t end = TarnHttpParse::FindHeaderEnd(raw);
    if (end != std::string::npos) {
        const std::string header = raw.substr(0, end);
        (void)TarnHttpParse::ContentLength(header);
        (void)TarnHttpParse::HasContentLength(header);
    }

    ScriptedSocket s(data, size, seed);
    s.SetResponseLimit(limit);
    s.Start();
    // Recv gives at least one byte per call while input remains, so a bound of size steps covers
    // the slowest delivery; the 16 more are for steps that receive nothing.
    for (size_t step = 0; step < size + 16 && s.IsInProgress(); ++step)
        s.Run();
    if (s.IsInProgress() && size > 0)
        __builtin_trap();  // every input ends: delivered or failed
    if (s.m_delivered && s.m_body.size() > limit)
        __builtin_trap();
    return 0;
}
