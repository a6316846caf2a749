/*
 * Builds the session, registration, push-service, product and lobby requests as "f" texts and
 * keeps what their answers bring. The request methods end in Send, which starts the request or
 * refuses it, and the answers come back through OnUpdateSuccess and OnUpdateFailure. A successful
 * login sets m_isLogin, which lets Update send keep-alives until a logout clears it. Requests that
 * carry a password, or whose answer holds one, first ask MaySendSecrets. Push-service and product
 * answers are split here by position, while the others are read token by token.
 */
#include "src/Online/TarnPlayerLogin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <openssl/crypto.h>

#include "src/Online/TarnPlayerSereverConfig.h"
#include "src/Online/XPApi.h"

namespace {

// Field `index` of the text (length bytes, fields split at sep), cut to fit
// out; an empty text when there is no such field. Returns whether it was
// there.
bool Field(const char* text, int length, int index, char sep, char* out, size_t outSize)
{
    // Set before any return, so callers may ignore the result and still hold a terminated text.
    out[0] = 0;
    if (!text || length <= 0)
        return false;
    int start = 0;
    for (int k = 0; k < index; ++k) {
        const void* at = std::memchr(text + start, sep, (size_t)(length - start));
        if (!at)
            return false;
        start = (int)((const char*)at - text) + 1;
    }
    const void* at = std::memchr(text + start, sep, (size_t)(length - start));
    const int end = at ? (int)((const char*)at - text) : length;
    // One byte is kept for the NUL: a 20-byte field put into 16 bytes keeps its first 15.
    const size_t n = std::min((size_t)(end - start), outSize - 1);
    std::memcpy(out, text + start, n);
    out[n] = 0;
    return true;
}

// A missing, empty or non-numeric field gives 0, so 0 does not tell whether the field was there.
int FieldInt(const char* text, int length, int index, char sep)
{
    char number[16];
    Field(text, length, index, sep, number, sizeof number);
    return std::atoi(number);
}

}  // namespace

TarnPlayerLogin::TarnPlayerLogin() { InitClient(); }

// Wipes the push-service values, the key password among them, before the memory is given up.
TarnPlayerLogin::~TarnPlayerLogin() { ClearAPNSInfo(); }

// The one place where a finished text is checked. Callers may add values without testing each, as
// a bad one shows up in Ok() here and the request is refused under its own function number.
void TarnPlayerLogin::Send(TarnPlayerRequestText& text)
{
    if (!text.Ok()) {
        Refuse(text.Function());
        return;
    }
    SendByGet(text.c_str());
}

void TarnPlayerLogin::SendLogin(const char* user, const char* password, const char* udid, int o, const char* d,
                                const char* language, bool zorvu)
{
    if (!user || !password) {
        Refuse(kLogin);
        return;
    }
    // The password travels only over https (or plain http under the
    // developer setting).
    if (!MaySendSecrets()) {
        XP_DEBUG_OUT("[Login] refused: the service URL is not https\n");
        Refuse(kLogin);
        return;
    }
    XP_DEBUG_OUT("the device name is %s,the system name is %s\n", "", "");
    TarnPlayerRequestText text('f', kLogin);
    text.AddUnsigned("i", m_ggi).Add("u", user).Add("p", password);
    // Optional pairs are left out rather than sent empty; o counts as given only when it is above
    // 0.
    if (o > 0)
        text.Add("o", (long long)o);
    if (d)
        text.Add("d", d);
    text.Add("un", 1LL).Add("n", 1LL);
    if (language) {
        text.Add("l", language);
        // Kept as soon as the request is built, so GetLanguage() gives it even if the login then
        // fails.
        m_language = language;
    }
    // m_t comes from an earlier login or keep-alive answer; before the first one it is 0 and the
    // pair is omitted.
    if (m_t > 0)
        text.Add("t", (long long)m_t);
    if (udid)
        text.Add("udid", udid);
    text.Add("zorvu", zorvu ? 1LL : 0LL);
    const char* version = TarnPlayerSereverConfig::GetGameVersion();
    if (version && version[0])
        text.Add("ver", version);
    // Logs the size alone, since the text holds the password.
    XP_DEBUG_OUT("[Login] request f|%d, %d bytes\n", kLogin, (int)text.Text().size());
    Send(text);
}

void TarnPlayerLogin::SendKeepAlive()
{
    TarnPlayerRequestText text('f', kKeepAlive);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "");
    // Taken before the send, so a refused or failed keep-alive is also not repeated until the
    // interval has passed again.
    m_lastSendTime = XP_API_GET_TIME();
    XP_DEBUG_OUT("SendKeepAlive -> f|%d\n", kKeepAlive);
    Send(text);
}

bool TarnPlayerLogin::ShouldSendKeepAlive() const
{
    // The comparison is strict: 90000 ms after the last send it is still false, at 90001 it is
    // true. Without a login it is false whatever the time.
    return m_isLogin && XP_API_GET_TIME() - m_lastSendTime > kKeepAliveMs;
}

void TarnPlayerLogin::KeepAlive()
{
    if (ShouldSendKeepAlive())
        SendKeepAlive();
}

void TarnPlayerLogin::SendLogout()
{
    // Cleared before the request goes out, so Update sends no more keep-alives while the logout is
    // under way or if it fails.
    m_isLogin = false;
    TarnPlayerRequestText text('f', kLogout);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "");
    XP_DEBUG_OUT("[Logout] request f|%d\n", kLogout);
    Send(text);
}

void TarnPlayerLogin::sendRegister(const char* user, const char* password, const char* email, const char* c, bool ef,
                                   const char* udid, bool o, const char* d, bool zorvu)
{
    // These four values are required, whereas d and udid may be null and are then left out. The
    // test comes before the text is built, so a refused registration never puts the password into
    // one.
    if (!user || !password || !email || !c || !MaySendSecrets()) {
        Refuse(kRegister);
        return;
    }
    TarnPlayerRequestText text('f', kRegister);
    text.AddUnsigned("i", m_ggi)
        .Add("u", user)
        .Add("p", password)
        .Add("e", email)
        .Add("c", c)
        .Add("ef", ef ? 1LL : 0LL)
        .Add("o", o ? 1LL : 0LL);
    if (d)
        text.Add("d", d);
    if (udid)
        text.Add("udid", udid);
    const char* version = TarnPlayerSereverConfig::GetGameVersion();
    if (version && version[0])
        text.Add("ver", version);
    text.Add("zorvu", zorvu ? 1LL : 0LL);
    XP_DEBUG_OUT("TarnPlayerUser::sendRegister request f|%d, %d bytes\n", kRegister, (int)text.Text().size());
    Send(text);
}

void TarnPlayerLogin::SendGetAPNSInfo(int t)
{
    // The request itself holds no password; the check is for the answer, which brings one back.
    if (!MaySendSecrets()) {
        XP_DEBUG_OUT("[GetAPNSInfo] refused: the service URL is not https\n");
        Refuse(kGetAPNSInfo);
        return;
    }
    TarnPlayerRequestText text('f', kGetAPNSInfo);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "").Add("t", (long long)t);
    XP_DEBUG_OUT("[GetAPNSInfo] request f|%d\n", kGetAPNSInfo);
    Send(text);
}

void TarnPlayerLogin::SendGetProductInfo(const char* language)
{
    TarnPlayerRequestText text('f', kGetProductInfo);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "");
    if (language)
        text.Add("l", language);
    XP_DEBUG_OUT("[GetProductInfo] request f|%d\n", kGetProductInfo);
    Send(text);
}

// Uses OPENSSL_cleanse because a plain memset on memory that is not read again may be optimised
// away.
void TarnPlayerLogin::ClearAPNSInfo()
{
    OPENSSL_cleanse(m_apnsIP, sizeof m_apnsIP);
    OPENSSL_cleanse(m_apnsFeedbackIP, sizeof m_apnsFeedbackIP);
    OPENSSL_cleanse(m_apnsPublicPem, sizeof m_apnsPublicPem);
    OPENSSL_cleanse(m_apnsPrivateKeyPem, sizeof m_apnsPrivateKeyPem);
    OPENSSL_cleanse(m_apnsPrivateKeyPassword, sizeof m_apnsPrivateKeyPassword);
    m_apnsPort = 0;
    m_apnsFeedbackPort = 0;
}

// Server, port, feedback server, feedback port, certificate path, key path,
// key password: the fields of the answer in this order, each cut to fit.
void TarnPlayerLogin::ParseAPNSInfo(const char* text, int length)
{
    // Needed first: a shorter new value would otherwise leave the tail of the old one behind its
    // NUL. Fields the answer lacks end up empty, or 0 for the ports. For example "a|10|b|20" gives
    // server a, port 10, feedback server b, port 20 and three empty texts.
    ClearAPNSInfo();
    Field(text, length, 0, '|', m_apnsIP, sizeof m_apnsIP);
    m_apnsPort = FieldInt(text, length, 1, '|');
    Field(text, length, 2, '|', m_apnsFeedbackIP, sizeof m_apnsFeedbackIP);
    m_apnsFeedbackPort = FieldInt(text, length, 3, '|');
    Field(text, length, 4, '|', m_apnsPublicPem, sizeof m_apnsPublicPem);
    Field(text, length, 5, '|', m_apnsPrivateKeyPem, sizeof m_apnsPrivateKeyPem);
    Field(text, length, 6, '|', m_apnsPrivateKeyPassword, sizeof m_apnsPrivateKeyPassword);
}

// One product per field (split at "|"), each GGI^id^name. The empty field
// after the closing "|" is the end of the list, not a product.
void TarnPlayerLogin::ParseProductInfo(const char* text, int length)
{
    // Done before the length test, so an empty answer leaves an empty list and not the former one.
    m_products.clear();
    if (!text || length <= 0)
        return;
    int start = 0;
    // With "1^2^A|3^4^B|" (12 bytes) the items start at 0 and 6; then start becomes 12 and the
    // loop ends with two products. An empty field in the middle, as in "||", still adds a product
    // with ggi 0, id 0 and an empty name, which keeps later indexes in step with the answer.
    while (start < length && (int)m_products.size() < kMaxProducts) {
        const void* at = std::memchr(text + start, '|', (size_t)(length - start));
        const int end = at ? (int)((const char*)at - text) : length;
        const char* item = text + start;
        const int itemLength = end - start;
        Product p;
        p.ggi = FieldInt(item, itemLength, 0, '^');
        p.id = FieldInt(item, itemLength, 1, '^');
        char name[kProductNameSize];
        Field(item, itemLength, 2, '^', name, sizeof name);
        p.name = name;
        m_products.push_back(std::move(p));
        if (!at)
            break;
        start = end + 1;
    }
    XP_DEBUG_OUT("[GetProductInfo] %d products\n", (int)m_products.size());
}

// The index counts from 0 in answer order. A product whose ggi field is missing gives 0, so -1
// comes from a bad index or from the answer itself.
int TarnPlayerLogin::getProductGGI(int index) const
{
    return index >= 0 && index < (int)m_products.size() ? m_products[(size_t)index].ggi : -1;
}

int TarnPlayerLogin::getProductID(int index) const
{
    return index >= 0 && index < (int)m_products.size() ? m_products[(size_t)index].id : -1;
}

// The pointer belongs to the list and is invalid once the next product answer rebuilds it.
const char* TarnPlayerLogin::getProductName(int index) const
{
    return index >= 0 && index < (int)m_products.size() ? m_products[(size_t)index].name.c_str() : nullptr;
}

void TarnPlayerLogin::SendGetLobbyServer()
{
    TarnPlayerRequestText text('f', kGetLobbyServer);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "");
    m_lastSendTime = XP_API_GET_TIME();
    XP_DEBUG_OUT("[GetLobbyServer] request f|%d\n", kGetLobbyServer);
    Send(text);
}

// Takes the user from the caller instead of GetUID(), so it does not depend on an earlier login.
// The answer comes under the same function number as SendGetLobbyServer's.
void TarnPlayerLogin::SendGetLobbyServerWithGameCenter(const char* user, const char* hu, const char* ver)
{
    if (!user) {
        Refuse(kGetLobbyServer);
        return;
    }
    TarnPlayerRequestText text('f', kGetLobbyServer);
    text.AddUnsigned("i", m_ggi).Add("u", user);
    if (ver)
        text.Add("ver", ver);
    if (hu)
        text.Add("hu", hu);
    m_lastSendTime = XP_API_GET_TIME();
    XP_DEBUG_OUT("[GetLobbyServerWithGameCenter] request f|%d\n", kGetLobbyServer);
    Send(text);
}

void TarnPlayerLogin::SendGameInvitationGetLobbyServer(const char* cn)
{
    if (!cn) {
        Refuse(kGameInvitationLobbyServer);
        return;
    }
    TarnPlayerRequestText text('f', kGameInvitationLobbyServer);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "").Add("cn", cn);
    m_lastSendTime = XP_API_GET_TIME();
    XP_DEBUG_OUT("[GameInvitationGetLobbyServer] request f|%d\n", kGameInvitationLobbyServer);
    Send(text);
}

void TarnPlayerLogin::Update()
{
    // Runs before the base update on each call; it does nothing unless logged in and the interval
    // has passed.
    KeepAlive();
    TarnPlayerWebComponent::Update();
}

// Login, logout and push-service answers are reported here and return; the rest reach the base
// class at the end. A new branch must do one or the other, not both, or its answer may be handled
// twice.
void TarnPlayerLogin::OnUpdateSuccess(int id)
{
    char token[kTokenSize];
    if (id == kLogin) {
        // The user id is taken only when both u and t came: an answer
        // without t is a failure and leaves the component as it was.
        if (!IsNextResponseStringToken("u")) {
            if (m_observer)
                m_observer->OnRequestFailure(kLogin, TARN_ERR_NO_DATA);
            return;
        }
        std::string uid = GetNextResponseToken(token, sizeof token);
        if (!IsNextResponseStringToken("t")) {
            if (m_observer)
                m_observer->OnRequestFailure(kLogin, TARN_ERR_NO_DATA);
            return;
        }
        const int t = GetNextResponseIntToken();
        SetUID(uid.c_str());
        m_t = t;
        // These three are optional and looked for in this order; one that is not next keeps its
        // former value.
        if (IsNextResponseStringToken("un"))
            m_un = GetNextResponseToken(token, sizeof token);
        if (IsNextResponseStringToken("n"))
            m_n = GetNextResponseToken(token, sizeof token);
        if (IsNextResponseStringToken("gct"))
            m_gct = GetNextResponseToken(token, sizeof token);
        m_isLogin = true;
        if (m_observer)
            m_observer->OnRequestSuccess(kLogin, GetResponseCursor(), GetResponseRemaining());
        return;
    }
    if (id == kKeepAlive) {
        // The first token is read only to reach the second, which is the new t.
        GetNextResponseToken(token, sizeof token);
        m_t = GetNextResponseIntToken();
    } else if (id == kLogout) {
        m_isLogin = false;
        if (m_observer)
            m_observer->OnRequestSuccess(kLogout, GetResponseCursor(), GetResponseRemaining());
        return;
    } else if (id == kGetAPNSInfo) {
        ParseAPNSInfo(GetResponseCursor(), GetResponseRemaining());
        // The values (a key password among them) stay here; the report
        // hands on none of them.
        if (m_observer)
            m_observer->OnRequestSuccess(kGetAPNSInfo, GetResponseCursor() + GetResponseRemaining(), 0);
        return;
    } else if (id == kGetProductInfo) {
        // The parser gets the position by value and does not move it, so the base class still
        // finds the whole list unread.
        ParseProductInfo(GetResponseCursor(), GetResponseRemaining());
    }
    TarnPlayerWebComponent::OnUpdateSuccess(id);
}

void TarnPlayerLogin::OnUpdateFailure(int id)
{
    // The code must be read first, as it stands ahead of the optional "u" pair.
    const int code = GetNextResponseIntToken();
    // Only a registration refused with code 48 can bring a proposed name. It is cut to 15
    // characters, and other failures leave the former proposal in place.
    if (id == kRegister && code == kErrorNameTaken && IsNextResponseStringToken("u")) {
        char token[kTokenSize];
        GetNextResponseToken(token, sizeof token);
        const size_t n = strnlen(token, sizeof m_proposedName - 1);
        std::memcpy(m_proposedName, token, n);
        m_proposedName[n] = 0;
    }
    if (m_observer)
        m_observer->OnRequestFailure(id, code);
}
