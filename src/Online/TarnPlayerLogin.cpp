#include "src/Online/TarnPlayerLogin.h"

#include <cstdio>
#include <cstring>

#include "src/Online/TarnPlayerSereverConfig.h"
#include "src/Online/XPApi.h"

TarnPlayerLogin::TarnPlayerLogin() { InitClient(); }

TarnPlayerLogin::~TarnPlayerLogin() = default;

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
    if (o > 0)
        text.Add("o", (long long)o);
    if (d)
        text.Add("d", d);
    text.Add("un", 1LL).Add("n", 1LL);
    if (language) {
        text.Add("l", language);
        m_language = language;
    }
    if (m_t > 0)
        text.Add("t", (long long)m_t);
    if (udid)
        text.Add("udid", udid);
    text.Add("zorvu", zorvu ? 1LL : 0LL);
    const char* version = TarnPlayerSereverConfig::GetGameVersion();
    if (version && version[0])
        text.Add("ver", version);
    XP_DEBUG_OUT("[Login] request f|%d, %d bytes\n", kLogin, (int)text.Text().size());
    Send(text);
}

void TarnPlayerLogin::SendKeepAlive()
{
    TarnPlayerRequestText text('f', kKeepAlive);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "");
    m_lastSendTime = XP_API_GET_TIME();
    XP_DEBUG_OUT("SendKeepAlive -> f|%d\n", kKeepAlive);
    Send(text);
}

bool TarnPlayerLogin::ShouldSendKeepAlive() const
{
    return m_isLogin && XP_API_GET_TIME() - m_lastSendTime > kKeepAliveMs;
}

void TarnPlayerLogin::KeepAlive()
{
    if (ShouldSendKeepAlive())
        SendKeepAlive();
}

void TarnPlayerLogin::SendLogout()
{
    m_isLogin = false;
    TarnPlayerRequestText text('f', kLogout);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "");
    XP_DEBUG_OUT("[Logout] request f|%d\n", kLogout);
    Send(text);
}

void TarnPlayerLogin::sendRegister(const char* user, const char* password, const char* email, const char* c, bool ef,
                                   const char* udid, bool o, const char* d, bool zorvu)
{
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

void TarnPlayerLogin::SendGetLobbyServer()
{
    TarnPlayerRequestText text('f', kGetLobbyServer);
    text.AddUnsigned("i", m_ggi).Add("u", GetUID() ? GetUID() : "");
    m_lastSendTime = XP_API_GET_TIME();
    XP_DEBUG_OUT("[GetLobbyServer] request f|%d\n", kGetLobbyServer);
    Send(text);
}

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
    KeepAlive();
    TarnPlayerWebComponent::Update();
}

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
        GetNextResponseToken(token, sizeof token);
        m_t = GetNextResponseIntToken();
    } else if (id == kLogout) {
        m_isLogin = false;
        if (m_observer)
            m_observer->OnRequestSuccess(kLogout, GetResponseCursor(), GetResponseRemaining());
        return;
    }
    TarnPlayerWebComponent::OnUpdateSuccess(id);
}

void TarnPlayerLogin::OnUpdateFailure(int id)
{
    const int code = GetNextResponseIntToken();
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
