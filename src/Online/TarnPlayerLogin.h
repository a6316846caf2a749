// Login component of the online library: logs the player in (function 15),
// keeps the session alive every 90 seconds (16) and logs out (17); it also
// carries the registration (11), push-service (83), product-list (95) and
// lobby-server (107, 108) requests, which the game does not send.
#pragma once

#include <string>
#include <vector>

#include "src/Online/TarnPlayerWebComponent.h"

class TarnPlayerLogin : public TarnPlayerWebComponent {
public:
    enum {
        kRegister = 11,
        kLogin = 15,
        kKeepAlive = 16,
        kLogout = 17,
        kGetAPNSInfo = 83,
        kGetProductInfo = 95,
        kGetLobbyServer = 107,
        kGameInvitationLobbyServer = 108,
        kErrorNameTaken = 48,
        kKeepAliveMs = 90000,
        kProposedNameSize = 16,
        kAddressSize = 32,
        kPathSize = 256,
        kProductNameSize = 256,
        // The most products an answer fills in; further ones are dropped.
        kMaxProducts = 256,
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
    // The push-service information. Its answer holds a private key's
    // password, so it is asked for only where passwords may go (https, or
    // the developer setting); the values are never logged, the success
    // report carries none of them, and they are wiped when replaced.
    void SendGetAPNSInfo(int t);
    // The product list, in the given language when one is given.
    void SendGetProductInfo(const char* language);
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

    const char* getAPNSIP() const { return m_apnsIP; }
    int getAPNSPort() const { return m_apnsPort; }
    const char* getAPNSFeedBackIP() const { return m_apnsFeedbackIP; }
    int getAPNSFeedBackPort() const { return m_apnsFeedbackPort; }
    const char* getAPNSPublicPemPath() const { return m_apnsPublicPem; }
    const char* getAPNSPrivateKeyPemPath() const { return m_apnsPrivateKeyPem; }
    const char* getAPNSPrivateKeyPassword() const { return m_apnsPrivateKeyPassword; }

    // The product list of the last product answer: the count (0 without a
    // list), and per product its GGI, id and name (-1, or null for the
    // name, for an index outside the list).
    int getProductListCount() const { return (int)m_products.size(); }
    int getProductGGI(int index) const;
    int getProductID(int index) const;
    const char* getProductName(int index) const;

private:
    // Sends a finished text, or refuses it with -100 when a value held "|" or
    // it does not fit.
    void Send(TarnPlayerRequestText& text);
    void ClearAPNSInfo();
    void ParseAPNSInfo(const char* text, int length);
    void ParseProductInfo(const char* text, int length);

    struct Product {
        int ggi = 0;
        int id = 0;
        std::string name;
    };

    int m_t = 0;
    bool m_isLogin = false;
    int m_lastSendTime = 0;
    std::string m_n, m_un, m_language, m_gct;
    char m_proposedName[kProposedNameSize] = {};
    char m_apnsIP[kAddressSize] = {};
    int m_apnsPort = 0;
    char m_apnsFeedbackIP[kAddressSize] = {};
    int m_apnsFeedbackPort = 0;
    char m_apnsPublicPem[kPathSize] = {};
    char m_apnsPrivateKeyPem[kPathSize] = {};
    char m_apnsPrivateKeyPassword[kPathSize] = {};
    std::vector<Product> m_products;
};
