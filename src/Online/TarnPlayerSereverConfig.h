// Server configuration of the online library: asks the configuration
// service (function 1) where the other services are and keeps the answer,
// a table of keys and values, for the rest of the program run. The game's
// id comes from the install's "oconf.bar"; every configuration received is
// written to "serverConfig.sav" in the save area, and when the service
// cannot be reached the saved copy (then one installed with the data) is
// read instead.
#pragma once

#include <map>
#include <string>

#include "src/Online/OnlineSettings.h"
#include "src/Online/TarnPlayerWebComponent.h"

class TarnPlayerSereverConfig : public TarnPlayerWebComponent {
public:
    enum { kFunction = 1, kErrorPartialConfig = 101, kMaxEntries = 64 };
    static const char* const kConfigPath;   // "/ope/ServerConfig.php"
    static const char* const kInstallFile;  // "oconf.bar"
    static const char* const kSaveFile;     // "serverConfig.sav"

    explicit TarnPlayerSereverConfig(const char* gameVersion);
    ~TarnPlayerSereverConfig() override;

    int LoadConfig() override;
    void Update() override;
    void OnUpdateSuccess(int id) override;
    void OnUpdateFailure(int id) override;

    // status: -1 not sendable (no GGI or no game version), 1 already
    // loaded, 0 sent. Returns 1 when sent or loaded, else 0.
    int SendGetServerConfig(int& status);
    int SaveServerConfig();
    int loadConfigFromLocal();
    bool isOutOfDate(int days) const;

    static const char* GetValue(const char* key);
    static const char* GetZidivURL() { return GetValue("ZidivURL"); }
    static const char* GetwebURLType() { return GetValue("type"); }
    static const char* GetPhpVer() { return GetValue("ZDPHPVerNo"); }
    static const char* GetZidivDWURL() { return GetValue("ZidivDWURL"); }
    static const char* GetZidivMPURL() { return GetValue("ZIdivMPURL"); }
    static const char* GetChatServer() { return GetValue("ChatServer"); }
    static const char* GetChatDomain() { return GetValue("ChatDomain"); }
    static const char* GetChatRoomDomain() { return GetValue("ChatRoomDomain"); }
    static const char* GetGameMinVersion() { return GetValue("min"); }
    static const char* GetGameLatestVersion() { return GetValue("latest"); }
    static unsigned long GetGgi() { return (unsigned long)m_webConfig_ggi; }
    static const char* GetGameVersion() { return s_GameVersion; }
    // The install's settings as last read by a configuration component.
    static const online::InstallConfig& GetInstallConfig() { return s_install; }

    // Forgets the loaded configuration, the table and the GGI (a new program
    // run; tests).
    static void ResetAll();

    static char s_GameVersion[50];
    static int m_webConfig_ggi;
    static bool s_isLoadConfig;
    static std::map<std::string, std::string> s_urlMap;
    static const char s_emptyUrl[1];

private:
    // Stores a pair unless the key is already there, the value is empty, or
    // a service URL names a host that is not allowed. storeConfigured: the
    // key "configured" is kept too.
    static void StorePair(const std::string& key, const std::string& value, bool storeConfigured);
    // Reads the answer's key/value pairs up to an empty key.
    void ReadPairs(bool storeConfigured);
    static bool HasRequiredKeys();
    // Reads one saved file into the table; true when it could be read.
    bool ReadLocalFile(const char* path);
    // A time-out or a transport error of function 1: the fallback, then the
    // report.
    void FallBack(bool timedOut, int function);

    int m_savedYear = 0, m_savedDay = 0;
    int m_curYear = 0, m_curDay = 0;

    static online::InstallConfig s_install;
};
