/*
 * Carries one HTTP exchange as a state machine. Start resets the request, and each later Run does
 * one step for the current state: resolve, connect, send or receive. StepSend pulls the request
 * bytes from the observer; StepReceive gathers the answer in m_response, strips the header and
 * decides when the body is whole. Deliver then hands the body to the observer, while failures end
 * in the error state. Descriptor work is left to the virtual methods, and TarnHttpParse does the
 * parsing that needs no socket.
 */
#include "src/Online/TarnPlayerSocket.h"

#include "src/Online/IPhoneSocket.h"
#include "src/Online/XPApi.h"

#include <cctype>
#include <cstring>

// ---- Answer parsing -------------------------------------------------------------

namespace TarnHttpParse {

// A match at 0 would mean an empty header, so the search goes on from 1. "HTTP/1.1 200 OK\r\n\r\n"
// gives 15.
size_t FindHeaderEnd(const std::string& response)
{
    const size_t at = response.find("\r\n\r\n");
    return at == 0 ? response.find("\r\n\r\n", 1) : at;
}

namespace {

size_t FindNoCase(const std::string& text, const char* part, size_t from = 0)
{
    const size_t n = std::strlen(part);
    if (text.size() < n)
        return std::string::npos;
    for (size_t i = from; i + n <= text.size(); ++i) {
        size_t k = 0;
        while (k < n && std::tolower((unsigned char)text[i + k]) == std::tolower((unsigned char)part[k]))
            ++k;
        if (k == n)
            return i;
    }
    return std::string::npos;
}

// A hexadecimal size, read up to the first character that is no digit;
// saturates instead of overflowing.
size_t ReadHex(const std::string& text, size_t from, size_t to)
{
    size_t value = 0;
    const size_t kMax = (size_t)1 << 48;
    for (size_t i = from; i < to; ++i) {
        const int c = std::tolower((unsigned char)text[i]);
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            break;
        // "1a;x" gives 1, then 1 * 16 + 10 = 26, and stops at the semicolon. Clamping after each
        // digit keeps the next multiplication within 64 bits.
        value = value * 16 + (size_t)digit;
        if (value > kMax)
            value = kMax;
    }
    return value;
}

}  // namespace

// ContentLength returns 0 both for an absent field and for an announced length of 0; StepReceive
// uses this test to tell the two apart.
bool HasContentLength(const std::string& header)
{
    return FindNoCase(header, "content-length") != std::string::npos;
}

long ContentLength(const std::string& header)
{
    // The header's last line ends with the first two bytes of the
    // "\r\n\r\n" that closes it: a field on that line is ended too.
    const std::string text = header + "\r\n";
    const size_t at = FindNoCase(text, "\r\ncontent-length:");
    if (at == std::string::npos)
        return 0;
    size_t p = at + std::strlen("\r\ncontent-length:");
    const size_t end = text.find("\r\n", p);
    if (end == std::string::npos)
        return -1;
    while (p < end && (text[p] == ' ' || text[p] == '\t'))
        ++p;
    long value = 0;
    bool digits = false;
    for (; p < end && text[p] >= '0' && text[p] <= '9'; ++p) {
        digits = true;
        // 0x7fffffff / 10 is 214748364. "2147483647" stands at that value before its last digit
        // and passes; "2147483650" stands at 214748365 and gives -1.
        if (value > 0x7fffffffL / 10)
            return -1;
        value = value * 10 + (text[p] - '0');
    }
    return digits ? value : -1;
}

// For "5\r\nhello\r\n0\r\n\r\n" the first size line ends at 1, so size is 5 and data 3. Then next
// is 3 + 5 + 2 = 10, where the size 0 ends the body. A cut body still returns the bytes decoded so
// far, with *complete false.
std::string DecodeChunked(const std::string& raw, bool* complete)
{
    std::string out;
    bool whole = false;
    size_t lineEnd = raw.find("\r\n");
    if (lineEnd == std::string::npos || lineEnd == 0) {
        if (complete)
            *complete = false;
        return out;
    }
    size_t size = ReadHex(raw, 0, lineEnd);
    size_t data = lineEnd + 2;
    for (;;) {
        if (size == 0) {
            whole = true;  // the last chunk
            break;
        }
        const size_t available = data < raw.size() ? raw.size() - data : 0;
        const size_t take = size < available ? size : available;
        out.append(raw, data, take);
        if (take < size)
            break;  // the body ended inside the chunk
        const size_t next = data + size + 2;
        if (next > raw.size())
            break;
        lineEnd = raw.find("\r\n", next);
        if (lineEnd == std::string::npos)
            break;
        size = ReadHex(raw, next, lineEnd);
        data = lineEnd + 2;
    }
    if (complete)
        *complete = whole;
    return out;
}

}  // namespace TarnHttpParse

// ---- Host record -------------------------------------------------------------------

XHostEntry::XHostEntry() { Link(); }

XHostEntry::XHostEntry(const std::string& name, const void* address, int length) : m_name(name)
{
    Link();
    if (address && length > 0 && length <= kMaxAddressLength) {
        std::memcpy(m_address, address, (size_t)length);
        m_record.h_length = length;
    }
}

// A member-wise copy would leave the record pointing into the other object's storage, so only the
// name, address and length are copied and Link sets the pointers anew.
XHostEntry::XHostEntry(const XHostEntry& other) : m_name(other.m_name)
{
    std::memcpy(m_address, other.m_address, sizeof m_address);
    Link();
    m_record.h_length = other.m_record.h_length;
}

XHostEntry& XHostEntry::operator=(const XHostEntry& other)
{
    if (this != &other) {
        m_name = other.m_name;
        std::memcpy(m_address, other.m_address, sizeof m_address);
        // Has to follow the name's assignment, which may move the string's buffer and leave h_name
        // dangling.
        Link();
        m_record.h_length = other.m_record.h_length;
    }
    return *this;
}

// Points the record's fields at this object's own storage.
void XHostEntry::Link()
{
    m_aliases[0] = nullptr;
    m_addresses[0] = (char*)m_address;
    m_addresses[1] = nullptr;
    m_record.h_name = &m_name[0];
    m_record.h_aliases = m_aliases;
    m_record.h_addrtype = 0;
    m_record.h_addr_list = m_addresses;
}

// ---- Socket ----------------------------------------------------------------------

TarnPlayerSocket::TarnPlayerSocket(const char* host, int port, TarnPlayerSocketObserver* observer)
    : m_port(port), m_host(host ? host : ""), m_hasHost(host != nullptr), m_observer(observer)
{
    std::memset(m_chunk, 0, sizeof m_chunk);
}

TarnPlayerSocket::~TarnPlayerSocket() = default;

// StepResolve reads m_host and StepReceive reads m_tls, so changing the target while a request
// runs would mix two targets.
void TarnPlayerSocket::SetTarget(const char* host, int port, bool tls)
{
    m_host = host ? host : "";
    m_hasHost = host != nullptr;
    m_port = port;
    m_tls = tls;
}

int TarnPlayerSocket::Start()
{
    // A connection still held by an earlier request is closed, not dropped.
    if (m_socket >= 0)
        CloseSocket();
    std::memset(m_chunk, 0, sizeof m_chunk);
    m_state = TARN_SOCKET_RESOLVING;
    m_socket = -1;
    m_hostRecord = nullptr;
    m_connectPhase = 0;
    m_sent = 0;
    m_sendPercentage = 0;
    m_response.clear();
    m_headerPending = false;
    m_lengthKnown = false;
    m_contentLength = 0;
    return 1;
}

// A finished or failed request keeps its state, so IsErrorOccurred still reports an error after a
// Cancel.
void TarnPlayerSocket::Cancel()
{
    if (m_state == TARN_SOCKET_IDLE || m_state == TARN_SOCKET_DONE || m_state == TARN_SOCKET_ERROR)
        return;
    m_connectPhase = 0;
    m_state = TARN_SOCKET_CANCELLED;
    CloseSocket();
}

// Relies on the numeric order of states 1 to 5. COMPLETE counts as in progress because its body
// reaches the observer only at the next Run.
bool TarnPlayerSocket::IsInProgress() { return m_state >= TARN_SOCKET_RESOLVING && m_state <= TARN_SOCKET_COMPLETE; }

bool TarnPlayerSocket::IsErrorOccurred() { return m_state == TARN_SOCKET_ERROR; }

int TarnPlayerSocket::GetSendPercentage() const
{
    return m_sendPercentage >= 0 && m_sendPercentage <= 100 ? m_sendPercentage : 0;
}

// The error is logged before CloseSocket, since closing could change it. The observer is not told
// here.
void TarnPlayerSocket::Fail()
{
    XP_DEBUG_OUT("XSocket::Run() err = %d \n", GetLastError());
    CloseSocket();
    m_connectPhase = 0;
    m_state = TARN_SOCKET_ERROR;
}

// The pointer leads into m_response, which is cleared once the call returns, so the observer must
// copy what it keeps; an empty body arrives as null and 0. Calling Start from within
// SetResponseData would not work, because the state is set to DONE afterwards.
void TarnPlayerSocket::Deliver()
{
    if (m_observer)
        m_observer->SetResponseData(m_response.empty() ? nullptr : &m_response[0], (int)m_response.size());
    m_response.clear();
    m_state = TARN_SOCKET_DONE;
}

void TarnPlayerSocket::Run()
{
    switch (m_state) {
    case TARN_SOCKET_IDLE:
    case TARN_SOCKET_ERROR:
    case TARN_SOCKET_CANCELLED:
        XP_DEBUG_OUT("TarnPlayerSocket::Run(): m_state is %d, quit Run()!!\n", m_state);
        return;
    case TARN_SOCKET_DONE:
        return;
    case TARN_SOCKET_RESOLVING:
        StepResolve();
        return;
    case TARN_SOCKET_CONNECTING:
        StepConnect();
        return;
    case TARN_SOCKET_SENDING:
        StepSend();
        return;
    case TARN_SOCKET_RECEIVING:
        StepReceive();
        return;
    case TARN_SOCKET_COMPLETE:
        XP_DEBUG_OUT("XSocket::Run(): Close connection \n");
        CloseSocket();
        Deliver();
        return;
    default:
        return;
    }
}

void TarnPlayerSocket::StepResolve()
{
    // GetHostByName is asked again at each step until it gives a record. Null means waiting until
    // kLookupLimitMs have passed since m_lookupStart: at 9999 ms the step returns, at 10000 ms the
    // request fails.
    if (!m_hostRecord)
        m_hostRecord = GetHostByName(m_hasHost ? m_host.c_str() : nullptr);
    if (!m_hostRecord) {
        if (XP_API_GET_TIME() - m_lookupStart < kLookupLimitMs)
            return;
        XP_DEBUG_OUT("XSocket::Run() err = %d \n", GetLastError());
        m_lookup.reset();  // an abandoned look-up no longer concerns this socket
        m_state = TARN_SOCKET_ERROR;
        return;
    }
    if (CreateSocket())
        m_state = TARN_SOCKET_CONNECTING;
    else
        XP_DEBUG_OUT("XSocket::Run() err = %d \n", GetLastError());
}

void TarnPlayerSocket::StepConnect()
{
    if (Connect()) {
        XP_DEBUG_OUT("XSocket::Run(): Connected \n");
        m_sent = 0;
        m_sendPercentage = 0;
        m_connectPhase = 0;
        m_state = TARN_SOCKET_SENDING;
        m_sendStart = XP_API_GET_TIME();
        return;
    }
    // Connect returns 0 both for waiting and for failure. Only an unchanged state together with
    // phase 1 or 4 means waiting; anything else ends the request.
    if (m_state == TARN_SOCKET_CONNECTING && (m_connectPhase == 1 || m_connectPhase == 4)) {
        XP_DEBUG_OUT("XSocket::Run(): Connecting... \n");
        return;
    }
    Fail();
}

void TarnPlayerSocket::StepSend()
{
    const int ready = Select(XSOCKET_SELECT_WRITE);
    if (ready < 0) {
        Fail();
        return;
    }
    if (ready == 0)
        return;
    // The observer is asked anew at each step, so its data and length must stay the same until
    // everything is sent.
    const int length = m_observer ? m_observer->GetRequestLength() : 0;
    const char* data = m_observer ? m_observer->GetRequestData() : nullptr;
    if (length < 0 || (length > 0 && !data)) {
        Fail();
        return;
    }
    // A request of 5000 bytes goes out as 2048, 2048 and 904 when Send takes each piece whole,
    // with percentages 40, 81 and 100. After a short count the next step goes on from m_sent.
    int chunk = length - m_sent;
    if (chunk > kChunkSize)
        chunk = kChunkSize;
    if (chunk > 0) {
        const int n = Send(data + m_sent, chunk);
        if (n < 0) {
            Fail();
            return;
        }
        m_sent += n;
        if (length > 0)
            m_sendPercentage = (int)((long long)m_sent * 100 / length);
    }
    if (m_sent == length) {
        XP_DEBUG_OUT("XSocket::Run(): Send successful. \n");
        m_response.clear();
        m_headerPending = true;
        m_lengthKnown = false;
        m_contentLength = 0;
        XP_DEBUG_OUT("XSocket::Run(): The amount of sent is: %d\n", length);
        XP_DEBUG_OUT("XSocket::Run(): The time of sent is: %d\n", XP_API_GET_TIME() - m_sendStart);
        m_state = TARN_SOCKET_RECEIVING;
        m_recvStart = XP_API_GET_TIME();
    }
}

void TarnPlayerSocket::StepReceive()
{
    // Bytes that TLS has already decrypted wait without the descriptor
    // being readable.
    if (!(m_tls && TlsPending()) && Select(XSOCKET_SELECT_READ) < 1)
        return;
    XP_DEBUG_OUT("XSocket::Run(): Have someting to receive. \n");
    std::memset(m_chunk, 0, sizeof m_chunk);
    const int n = Recv(m_chunk, kChunkSize);
    // kWouldBlock is -2, so it must be tested before the general test for negative counts.
    if (n == kWouldBlock)
        return;
    if (n < 0) {
        Fail();
        if (m_observer)
            m_observer->SetResponseLen(0);
        return;
    }
    if (n == 0) {
        XP_DEBUG_OUT("XSocket::Run(): Close connection \n");
        // An answer cut short is a failed request, never a whole one: the
        // header must have ended, an announced length must have been
        // reached, and a chunked body must end with its last chunk.
        bool whole = !m_headerPending;
        // An announced 100 with 60 received is a cut answer. A length of -1, announced but
        // unreadable, skips this test, and the bytes received up to the close are delivered as
        // they are.
        if (whole && m_lengthKnown && m_contentLength >= 0 && m_response.size() < (size_t)m_contentLength)
            whole = false;
        if (whole && !m_lengthKnown) {
            bool lastChunk = false;
            // A body without any size line is no chunked body at all: it
            // stays the empty answer it always was.
            const bool sized = m_response.find("\r\n") != std::string::npos && m_response.compare(0, 2, "\r\n") != 0;
            // A body without Content-Length is taken as chunked and decoded only here, after the
            // server has closed. The sized flag has to be worked out first, because this line
            // replaces the raw bytes it looks at.
            m_response = TarnHttpParse::DecodeChunked(m_response, &lastChunk);
            XP_DEBUG_OUT("The chunked content is %d bytes\n", (int)m_response.size());
            whole = lastChunk || !sized;
        }
        if (!whole) {
            XP_DEBUG_OUT("XSocket::Run(): the server closed before the whole answer (%d bytes)\n",
                         (int)m_response.size());
            m_response.clear();
            Fail();
            if (m_observer)
                m_observer->SetResponseLen(0);
            return;
        }
        CloseSocket();
        Deliver();
        return;
    }
    // The bound on what a server can make the game hold.
    if (m_response.size() + (size_t)n > m_responseLimit) {
        XP_DEBUG_OUT("XSocket::Run(): answer longer than %d bytes\n", (int)m_responseLimit);
        Fail();
        if (m_observer)
            m_observer->SetResponseLen(0);
        return;
    }
    m_response.append(m_chunk, (size_t)n);
    if (m_headerPending) {
        // The whole text so far is searched, so a header end split between two reads is still
        // found.
        const size_t end = TarnHttpParse::FindHeaderEnd(m_response);
        if (end == std::string::npos)
            return;
        const std::string header = m_response.substr(0, end);
        const long length = TarnHttpParse::ContentLength(header);
        const bool present = TarnHttpParse::HasContentLength(header);
        if (present) {
            m_contentLength = length;
            m_lengthKnown = true;
            // Refuses an oversized body before reading on. Testing for a positive length keeps -1
            // from becoming a huge size_t.
            if (length > 0 && (size_t)length > m_responseLimit) {
                XP_DEBUG_OUT("XSocket::Run(): announced length %d is over the bound\n", (int)length);
                Fail();
                if (m_observer)
                    m_observer->SetResponseLen(0);
                return;
            }
        }
        // The 4 covers "\r\n\r\n". What remains is the start of the body, so from here on the size
        // and limit tests count body bytes only.
        m_response.erase(0, end + 4);
        m_headerPending = false;
    }
    if (m_observer)
        m_observer->SetResponseLen((int)m_response.size());
    // With an announced length of 0 this holds as soon as the header ends, without waiting for the
    // server to close. Closing and delivery follow at the next Run.
    if (m_lengthKnown && m_contentLength >= 0 && m_response.size() == (size_t)m_contentLength) {
        m_state = TARN_SOCKET_COMPLETE;
        XP_DEBUG_OUT("XSocket::Run(): The amount of recv is: %d\n", (int)m_response.size());
        XP_DEBUG_OUT("XSocket::Run(): The time of recv is: %d\n", XP_API_GET_TIME() - m_recvStart);
    }
}

// ---- Factory ------------------------------------------------------------------------

std::unique_ptr<TarnPlayerSocket> TarnPlayerSocketFactory::GetSocket(const char* host, int port,
                                                                     TarnPlayerSocketObserver* observer)
{
    // The choice of the platform's socket class is made here. Start has to be called before Run
    // does any work.
    return std::make_unique<CIPhoneSocket>(host, port, observer);
}
