/*
 * Turns requests into pipe-separated texts, encodes them six bits to a symbol, sends them through
 * a TarnPlayerHttp client and takes the answers apart. A send marks the component busy; repeated
 * Update calls then poll the client and hand a finished answer to OnUpdateParse, which reads the
 * leading tokens and leaves the rest to the success or failure handler. The token readers share
 * one cursor, so the order of reads matters. InitClient must run before a send, which is refused
 * without a client.
 */
#include "src/Online/TarnPlayerWebComponent.h"

#include "src/Online/XPApi.h"

#include <cstdlib>
#include <cstring>

// ---- 6-bit encoding ----------------------------------------------------------

const char kSSEncDecAlphabet[65] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Whole 6-bit symbols, rounded up, plus the extra one that SSEncDec_ByteArray2Blob writes for a
// multiple of three: 1 byte gives 2, 2 give 3, 3 give 5. The two functions must change together,
// or the buffer in SSEncDec_Encode no longer fits.
int SSEncDec_BlobLength(int length)
{
    if (length <= 0)
        return 0;
    return (int)((8LL * length + 5) / 6) + (length % 3 == 0 ? 1 : 0);
}

// Bits go out lowest first; acc holds those not yet written, and each new byte is placed above
// them. The letter a (97) gives 97 & 63 = 33, symbol h, and the remaining 1 gives B.
int SSEncDec_ByteArray2Blob(const unsigned char* bytes, int length, char* out)
{
    int k = 0;
    unsigned acc = 0;
    int bits = 0;
    for (int i = 0; i < length; ++i) {
        acc |= (unsigned)bytes[i] << bits;
        bits += 8;
        while (bits >= 6) {
            out[k++] = kSSEncDecAlphabet[acc & 63];
            acc >>= 6;
            bits -= 6;
        }
    }
    if (bits > 0)
        out[k++] = kSSEncDecAlphabet[acc & 63];
    // A stream that divides into whole groups gets one more symbol.
    if (length > 0 && length % 3 == 0)
        out[k++] = kSSEncDecAlphabet[0];
    out[k] = 0;
    return k;
}

int SSEncDec_String2Blob(const char* text, char* out)
{
    return SSEncDec_ByteArray2Blob((const unsigned char*)text, (int)std::strlen(text), out);
}

std::string SSEncDec_Encode(const std::string& bytes)
{
    std::string out((size_t)SSEncDec_BlobLength((int)bytes.size()) + 1, 0);
    const int n = SSEncDec_ByteArray2Blob((const unsigned char*)bytes.data(), (int)bytes.size(), &out[0]);
    out.resize((size_t)n);
    return out;
}

// Leftover bits that do not fill a byte are dropped, which is how the extra symbol vanishes: 5
// symbols are 30 bits, so 3 bytes and 6 bits over. On -1, out may already hold some bytes.
int SSEncDec_Blob2ByteArray(const char* blob, int symbols, unsigned char* out)
{
    int k = 0;
    unsigned acc = 0;
    int bits = 0;
    for (int i = 0; i < symbols; ++i) {
        const char* at = std::strchr(kSSEncDecAlphabet, blob[i]);
        // strchr also finds the alphabet's terminating NUL, so a NUL in the blob needs its own
        // test.
        if (!blob[i] || !at)
            return -1;
        acc |= (unsigned)(at - kSSEncDecAlphabet) << bits;
        bits += 6;
        if (bits >= 8) {
            out[k++] = (unsigned char)(acc & 0xFF);
            acc >>= 8;
            bits -= 8;
        }
    }
    return k;
}

int SSEncDec_Blob2String(const char* blob, char* out)
{
    const int n = SSEncDec_Blob2ByteArray(blob, (int)std::strlen(blob), (unsigned char*)out);
    out[n < 0 ? 0 : n] = 0;
    return n;
}

// ---- Request text ----------------------------------------------------------------

namespace {
// Texts beyond this cannot fit in a request; the check stops a long value
// early (the exact bound is tested when the request is built).
const size_t kRequestTextMax = 3000;
}  // namespace

TarnPlayerRequestText::TarnPlayerRequestText(char marker, int function) : m_function(function)
{
    m_text += marker;
    m_text += '|';
    m_text += std::to_string(function);
    m_text += '|';
}

// A refused pair is not appended, and m_ok never turns true again, so a chain of calls needs just
// one Ok() test at its end.
TarnPlayerRequestText& TarnPlayerRequestText::Add(const char* key, const char* value)
{
    if (!key || !value || std::strchr(key, '|') || std::strchr(value, '|')) {
        m_ok = false;
        return *this;
    }
    m_text += key;
    m_text += '|';
    m_text += value;
    m_text += '|';
    if (m_text.size() > kRequestTextMax)
        m_ok = false;
    return *this;
}

TarnPlayerRequestText& TarnPlayerRequestText::Add(const char* key, long long value)
{
    return Add(key, std::to_string(value).c_str());
}

TarnPlayerRequestText& TarnPlayerRequestText::AddUnsigned(const char* key, unsigned long value)
{
    return Add(key, std::to_string(value).c_str());
}

// ---- Components --------------------------------------------------------------------

void TarnPlayerComponent::SetUID(const char* uid)
{
    m_hasUid = uid != nullptr;
    m_uid = uid ? uid : "";
}

namespace {
TarnPlayerConfigSource* s_configSource = nullptr;
}

void TarnPlayerWebComponent::SetConfigSource(TarnPlayerConfigSource* source) { s_configSource = source; }

TarnPlayerConfigSource* TarnPlayerWebComponent::GetConfigSource() { return s_configSource; }

bool TarnPlayerWebComponent::PlainHttpAllowed()
{
    const char* v = std::getenv("TOLVANE_ONLINE_PLAIN_HTTP");
    return v && std::strcmp(v, "1") == 0;
}

// The send functions here do not ask this; the code that puts a secret into a text has to.
bool TarnPlayerWebComponent::MaySendSecrets() const
{
    TarnUrl u;
    if (!TarnPlayerHttp::ParseUrl(m_serviceUrl.c_str(), &u))
        return false;
    return u.tls || PlainHttpAllowed();
}

TarnPlayerWebComponent::TarnPlayerWebComponent() = default;

TarnPlayerWebComponent::~TarnPlayerWebComponent() = default;

bool TarnPlayerWebComponent::ApplyServiceUrl(const char* url, const char* phpVersion)
{
    // Stored before the URL is tested, so the PHP version stays even when the URL is refused.
    m_phpVer = phpVersion ? phpVersion : "";
    TarnUrl u;
    if (!url || !TarnPlayerHttp::ParseUrl(url, &u)) {
        m_serviceUrl.clear();
        m_host.clear();
        m_path.clear();
        return false;
    }
    m_serviceUrl = url;
    m_host = u.host;
    m_path = u.path;
    return true;
}

int TarnPlayerWebComponent::LoadConfig()
{
    if (!s_configSource) {
        ApplyServiceUrl(nullptr, nullptr);
        return 1;
    }
    ApplyServiceUrl(s_configSource->GetZidivURL(), s_configSource->GetPhpVer());
    m_ggi = s_configSource->GetGgi();
    return 1;
}

// LoadConfig is virtual, and from a base constructor only the base version would run, so the call
// belongs in the concrete one. It must precede the client, which is built from the texts it fills
// in.
void TarnPlayerWebComponent::InitClient()
{
    LoadConfig();
    m_http = std::make_unique<TarnPlayerHttp>(m_host.c_str(), m_phpVer.c_str(), m_path.c_str());
    m_http->SetResponseLimit(kAnswerLimit);
}

int TarnPlayerWebComponent::Refuse(int function)
{
    XP_DEBUG_OUT("TarnPlayerWebComponent: request %d refused\n", function);
    if (m_observer)
        m_observer->OnRequestFailure(function, TARN_ERR_MISSING_ARGUMENT);
    return 0;
}

int TarnPlayerWebComponent::SendEncoded(const char* text, bool withVersion)
{
    char field[kTokenSize];
    // The second field is the function number, 104 in f|104|i|7|. It is read first because a
    // refusal has to name it.
    const int function = text && XP_API_PARSE_DATA_N(text, field, (int)sizeof field, 1, '|') >= 0
                             ? (int)std::strtol(field, nullptr, 10)
                             : -1;
    if (!text || !m_http)
        return Refuse(function);
    const std::string query = "b=" + SSEncDec_Encode(text);
    // The bound is on the encoded query: 3000 bytes of text become 4001 symbols and, with b=, 4003
    // characters, under the 4096.
    if (query.size() >= (size_t)kQueryAreaSize)
        return Refuse(function);
    m_busy = true;
    m_functionId = function;
    m_sendTime = XP_API_GET_TIME();
    // The request text and its blob carry user names and passwords: only
    // the function and the size go to the log.
    XP_DEBUG_OUT("SendByGet function %d, query length %d\n", function, (int)query.size());
    const int sent = withVersion ? m_http->sendByGet(m_serviceUrl.c_str(), query.c_str())
                                 : m_http->sendByGetWithNoVer(m_serviceUrl.c_str(), query.c_str());
    if (!sent) {
        Cancel();
        return Refuse(function);
    }
    return 1;
}

int TarnPlayerWebComponent::SendByGet(char* text) { return SendEncoded(text, true); }

// No size bound applies here, and m_functionId and m_sendTime stay as they are: Update applies the
// time limit to GET requests alone.
int TarnPlayerWebComponent::SendByPost(char* text)
{
    char field[kTokenSize];
    const int function = text && XP_API_PARSE_DATA_N(text, field, (int)sizeof field, 1, '|') >= 0
                             ? (int)std::strtol(field, nullptr, 10)
                             : -1;
    if (!text || !m_http)
        return Refuse(function);
    const std::string body = "b=" + SSEncDec_Encode(text);
    m_busy = true;
    XP_DEBUG_OUT("SendByPost buffer length %d\n", (int)body.size() + 32);
    if (!m_http->sendByPost(m_serviceUrl.c_str(), body.c_str())) {
        Cancel();
        return Refuse(function);
    }
    return 1;
}

void TarnPlayerWebComponent::Cancel()
{
    m_busy = false;
    m_cursor = nullptr;
    m_length = 0;
    XP_DEBUG_OUT("TarnPlayerWebComponent::Cancel()!!\n");
    if (m_http)
        m_http->Cancel();
    m_sendTime = 0;
    m_functionId = -1;
}

void TarnPlayerWebComponent::Update()
{
    if (!m_busy || !m_http)
        return;
    m_http->UpdateRequest();
    if (m_http->IsInProgress()) {
        if (!m_http->IsSendByPost() && XP_API_GET_TIME() - m_sendTime > kGetTimeoutMs) {
            // Saved first, since Cancel resets it to -1. Cancel in turn runs before the observer,
            // or it would also stop a request started inside the callback.
            const int function = m_functionId;
            Cancel();
            if (m_observer)
                m_observer->OnRequestTimeout(function);
        }
        return;
    }
    // Cleared before parsing, so that a request sent from an observer callback keeps the component
    // busy.
    m_busy = false;
    if (m_http->IsErrorOccurred()) {
        Cancel();
        if (m_observer)
            m_observer->OnNetworkError();
        return;
    }
    OnUpdateParse();
}

void TarnPlayerWebComponent::StartResponseParser(char* data, int length)
{
    m_cursor = data;
    m_length = data && length > 0 ? length : 0;
}

// Copies up to the next | and moves the cursor behind it: from ab|c the first call gives ab and
// leaves c with length 1. A field longer than outSize - 1 is cut but skipped whole, so the next
// read starts at the right place. At the end of the answer the token is empty.
char* TarnPlayerWebComponent::GetNextResponseToken(char* out, int outSize)
{
    int n = 0;
    int i = 0;
    while (i < m_length && m_cursor[i] != '|') {
        if (n < outSize - 1)
            out[n++] = m_cursor[i];
        ++i;
    }
    if (outSize > 0)
        out[n] = 0;
    if (i < m_length)
        ++i;  // behind the "|"
    if (m_cursor) {
        m_cursor += i;
        m_length -= i;
    }
    return out;
}

int TarnPlayerWebComponent::GetNextResponseIntToken()
{
    char token[kTokenSize];
    GetNextResponseToken(token, (int)sizeof token);
    return (int)std::strtol(token, nullptr, 10);
}

bool TarnPlayerWebComponent::IsNextResponseIntToken(int value) { return GetNextResponseIntToken() == value; }

bool TarnPlayerWebComponent::IsNextResponseStringToken(const char* text)
{
    char token[kTokenSize];
    GetNextResponseToken(token, (int)sizeof token);
    return text && std::strcmp(token, text) == 0;
}

// Puts both kinds into one number range: f with 105 stays 105, g with 7 becomes 507.
int TarnPlayerWebComponent::GetFunctionID(char marker, int number)
{
    if (marker == 'f')
        return number;
    if (marker == 'g')
        return number + 500;
    return -1;
}

// For f|105|r|s|vid|abc| the id is 105, and OnUpdateSuccess starts with the cursor on vid|abc|. An
// answer that breaks this pattern before the status counts as a network error.
void TarnPlayerWebComponent::OnUpdateParse()
{
    StartResponseParser(m_http->GetResponse(), m_http->GetResponseLen());
    if (!m_cursor || m_length == 0) {
        if (m_observer)
            m_observer->OnNetworkError();
        return;
    }
    std::string token(kDispatchTokenSize, '\0');
    GetNextResponseToken(&token[0], kDispatchTokenSize);
    const char marker = token[0];
    if ((marker != 'f' && marker != 'g') || token[1] != 0) {
        if (m_observer)
            m_observer->OnNetworkError();
        return;
    }
    GetNextResponseToken(&token[0], kDispatchTokenSize);
    const int id = GetFunctionID(marker, (int)std::strtol(token.c_str(), nullptr, 10));
    GetNextResponseToken(&token[0], kDispatchTokenSize);
    if (std::strcmp(token.c_str(), "r") != 0) {
        if (m_observer)
            m_observer->OnNetworkError();
        return;
    }
    GetNextResponseToken(&token[0], kDispatchTokenSize);
    XP_DEBUG_OUT("Answer %d status %s\n", id, token.c_str()[0] == 's' ? "s" : token.c_str()[0] == 'e' ? "e" : "?");
    if (std::strcmp(token.c_str(), "s") == 0)
        OnUpdateSuccess(id);
    else if (std::strcmp(token.c_str(), "e") == 0)
        OnUpdateFailure(id);
}

// The observer gets a pointer to the unread rest, not a copy, and has to go by the length, 8 for
// vid|abc|.
void TarnPlayerWebComponent::OnUpdateSuccess(int id)
{
    if (m_observer)
        m_observer->OnRequestSuccess(id, m_cursor, m_length);
}

// The code is the token after the status: f|106|r|e|40| reports function 106 with 40. A missing
// code reads as 0.
void TarnPlayerWebComponent::OnUpdateFailure(int id)
{
    const int code = GetNextResponseIntToken();
    if (m_observer)
        m_observer->OnRequestFailure(id, code);
}
