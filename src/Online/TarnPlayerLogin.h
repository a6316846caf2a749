// Login component of the online library: logs the player in (function 15),
// keeps the session alive every 90 seconds (16) and logs out (17); it also
// carries the registration (11) and lobby-server (107, 108) requests, which
// the game does not send.
#pragma once

#include <string>

#include "src/Online/TarnPlayerWebComponent.h"

class TarnPlayerLogin : public TarnPlayerWebComponent {
public:
    enum {
        kRegister = 11,
        kLogin = 15,
        kKeepAlive = 16,
        kLogout = 17,
        kGetLobbyServer = 107,
        kGameInvitationLobbyServer = 108,
        kErrorNameTaken = 48,
        kKeepAliveMs = 90000,
        kProposedNameSize = 16,
    };

    TarnPlayerLogin();
    ~TarnPlayerLogin() override;

    void Update() override;
    void OnUpdateSuccess(int id) override;
    void OnUpdateFailure(int id) override;

    void SendLogin(const char* user, const char* password, const char* udid, int o, const char* d,
                   const char* language, bool zorvu);
    void SendKeepAlive();
    void KeepAlive();
    bool ShouldSendKeepAlive() const;
    void SendLogout();
    void sendRegister(const char* user, const char* password, const char* email, const char* c, bool ef,
                      const char* udid, bool o, const char* d, bool zorvu);
    // The lobby server for this user; the game-center form names the user
    // itself and adds the pairs ver and hu when given; the invitation form
    // carries the invitation's cn. Each counts as the last send of the
    // keep-alive.
    void SendGetLobbyServer();
    void SendGetLobbyServerWithGameCenter(const char* user, const char* hu, const char* ver);
    void SendGameInvitationGetLobbyServer(const char* cn);

    bool IsLogin() const { return m_isLogin; }
    int GetT() const { return m_t; }
    const std::string& GetN() const { return m_n; }
    const std::string& GetUN() const { return m_un; }
    const std::string& GetLanguage() const { return m_language; }
    const std::string& GetGCT() const { return m_gct; }
    const char* GetProposedName() const { return m_proposedName; }
    int GetLastSendTime() const { return m_lastSendTime; }

private:
    // Sends a finished text, or refuses it with -100 when a value held "|" or
    // it does not fit.
    void Send(TarnPlayerRequestText& text);

    int m_t = 0;
    bool m_isLogin = false;
    int m_lastSendTime = 0;
    std::string m_n, m_un, m_language, m_gct;
    char m_proposedName[kProposedNameSize] = {};
};
