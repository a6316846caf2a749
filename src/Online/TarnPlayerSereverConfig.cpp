/*
 * Fetches a table of keys and values from a configuration service and answers look-ups from it
 * through static getters. LoadConfig must come first: it supplies the service URL and the GGI that
 * SendGetServerConfig needs. Update is then called repeatedly to move the request along, and an
 * answer fills the table through ReadPairs and StorePair. On a time-out or transport error
 * FallBack tries files on disk. The table, the loaded flag, the GGI and the game version are
 * static, so instances share them.
 */
#include "src/Online/TarnPlayerSereverConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "src/Online/XPApi.h"
#include "src/game/ShellGlobals.h"

const char* const TarnPlayerSereverConfig::kConfigPath = "/ope/ServerConfig.php";
const char* const TarnPlayerSereverConfig::kInstallFile = "oconf.bar";
const char* const TarnPlayerSereverConfig::kSaveFile = "serverConfig.sav";

char TarnPlayerSereverConfig::s_GameVersion[50] = {};
int TarnPlayerSereverConfig::m_webConfig_ggi = 0;
bool TarnPlayerSereverConfig::s_isLoadConfig = false;
std::map<std::string, std::string> TarnPlayerSereverConfig::s_urlMap;
const char TarnPlayerSereverConfig::s_emptyUrl[1] = {0};
online::InstallConfig TarnPlayerSereverConfig::s_install;

namespace {

// What the other request components read of the configuration.
class ConfigSource : public TarnPlayerConfigSource {
public:
    const char* GetZidivURL() override { return TarnPlayerSereverConfig::GetZidivURL(); }
    const char* GetPhpVer() override { return TarnPlayerSereverConfig::GetPhpVer(); }
    unsigned long GetGgi() override { return TarnPlayerSereverConfig::GetGgi(); }
};
ConfigSource s_source;

// StorePair checks the values of these keys against the install settings. The comparison is
// case-sensitive, so the spelling must match the getters'.
bool IsServiceUrlKey(const std::string& key)
{
    return key == "ZidivURL" || key == "ZidivDWURL" || key == "ZIdivMPURL";
}

}  // namespace

// The version is cut to 49 characters. A null one leaves it empty, and SendGetServerConfig then
// refuses to send. A later instance overwrites the version of an earlier one.
TarnPlayerSereverConfig::TarnPlayerSereverConfig(const char* gameVersion)
{
    std::memset(s_GameVersion, 0, sizeof s_GameVersion);
    if (gameVersion)
        std::snprintf(s_GameVersion, sizeof s_GameVersion, "%s", gameVersion);
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_yday from 0, so 1 February 2024 gives 124 and 31.
    // SaveServerConfig writes the same numbers, which lets isOutOfDate compare them directly.
    m_curYear = local.tm_year;
    m_curDay = local.tm_yday;
    TarnPlayerWebComponent::SetConfigSource(&s_source);
    InitClient();
}

TarnPlayerSereverConfig::~TarnPlayerSereverConfig() = default;

void TarnPlayerSereverConfig::ResetAll()
{
    s_isLoadConfig = false;
    s_urlMap.clear();
    m_webConfig_ggi = 0;
    std::memset(s_GameVersion, 0, sizeof s_GameVersion);
    s_install = online::InstallConfig();
}

int TarnPlayerSereverConfig::LoadConfig()
{
    s_install = online::LoadInstallConfig();
    if (!s_install.found) {
        XP_DEBUG_OUT("[TarnPlayerSereverConfig] load config - %s not found \n", kInstallFile);
        return 0;
    }
    // The configuration names every other service: it is taken only over
    // https (or plain http under the developer setting).
    const std::string url = s_install.configURL + kConfigPath;
    TarnUrl parsed;
    if (!TarnPlayerHttp::ParseUrl(url.c_str(), &parsed) || (!parsed.tls && !PlainHttpAllowed())) {
        XP_DEBUG_OUT("[TarnPlayerSereverConfig] load config - no usable configuration URL\n");
        return 0;
    }
    ApplyServiceUrl(url.c_str(), nullptr);
    SetGGI(s_install.ggi);
    m_webConfig_ggi = (int)s_install.ggi;
    return 1;
}

int TarnPlayerSereverConfig::SendGetServerConfig(int& status)
{
    if (m_webConfig_ggi == 0 || s_GameVersion[0] == 0 || !m_http || m_serviceUrl.empty()) {
        status = -1;
        return 0;
    }
    if (s_isLoadConfig) {
        status = 1;
        return 1;
    }
    // StorePair keeps the first value of a key, so entries left from an earlier try would block
    // the new answer's values.
    s_urlMap.clear();
    TarnPlayerRequestText text('f', kFunction);
    text.AddUnsigned("i", (unsigned long)m_webConfig_ggi).Add("v", s_GameVersion);
    if (!text.Ok()) {
        status = -1;
        return 0;
    }
    XP_DEBUG_OUT("[GetWebConfig] request f|%d, %d bytes\n", kFunction, (int)text.Text().size());
    if (!SendEncoded(text.Text().c_str(), false)) {
        status = -1;
        return 0;
    }
    status = 0;
    return 1;
}

// The first value stored for a key wins, and once the table holds 64 entries new keys are dropped.
// This lets loadConfigFromLocal read two files in turn, the second filling only the gaps left by
// the first.
void TarnPlayerSereverConfig::StorePair(const std::string& key, const std::string& value, bool storeConfigured)
{
    if (key.empty() || value.empty() || (!storeConfigured && key == "configured"))
        return;
    if (s_urlMap.size() >= (size_t)kMaxEntries || s_urlMap.count(key))
        return;
    if (IsServiceUrlKey(key) && !online::IsAllowedServiceURL(value, s_install)) {
        XP_DEBUG_OUT("[TarnPlayerSereverConfig] %s refused: host not allowed\n", key.c_str());
        return;
    }
    s_urlMap.emplace(key, value);
}

// Tokens alternate between key and value. An empty value only skips its pair, while an empty key
// ends the loop and leaves the response cursor behind the pairs for OnUpdateSuccess to pass on.
void TarnPlayerSereverConfig::ReadPairs(bool storeConfigured)
{
    char key[kTokenSize];
    char value[kTokenSize];
    for (;;) {
        GetNextResponseToken(key, sizeof key);
        if (!key[0])
            break;
        GetNextResponseToken(value, sizeof value);
        StorePair(key, value, storeConfigured);
    }
}

bool TarnPlayerSereverConfig::HasRequiredKeys()
{
    return s_urlMap.count("ZidivURL") && s_urlMap.count("type") && s_urlMap.count("ZDPHPVerNo");
}

void TarnPlayerSereverConfig::OnUpdateSuccess(int id)
{
    if (id != kFunction) {
        TarnPlayerWebComponent::OnUpdateSuccess(id);
        return;
    }
    ReadPairs(false);
    if (!HasRequiredKeys()) {
        if (m_observer)
            m_observer->OnRequestFailure(kFunction, TARN_ERR_NO_DATA);
        return;
    }
    s_isLoadConfig = true;
    SaveServerConfig();
    if (m_observer)
        m_observer->OnRequestSuccess(kFunction, GetResponseCursor(), GetResponseRemaining());
}

void TarnPlayerSereverConfig::OnUpdateFailure(int id)
{
    const int code = GetNextResponseIntToken();
    // A partial configuration is stored and the getters can read it, but it is neither marked as
    // loaded nor saved.
    if (id == kFunction && code == kErrorPartialConfig)
        ReadPairs(true);
    if (m_observer)
        m_observer->OnRequestFailure(id, code);
}

// Only kFunction has a local copy to fall back on. When that copy serves, the observer sees a
// success with null data and length 0, so it must read the values through the getters.
void TarnPlayerSereverConfig::FallBack(bool timedOut, int function)
{
    Cancel();
    if (function == kFunction && loadConfigFromLocal()) {
        if (m_observer)
            m_observer->OnRequestSuccess(kFunction, nullptr, 0);
        return;
    }
    if (!m_observer)
        return;
    if (timedOut)
        m_observer->OnRequestTimeout(function);
    else
        m_observer->OnNetworkError();
}

void TarnPlayerSereverConfig::Update()
{
    if (!m_busy || !m_http)
        return;
    m_http->UpdateRequest();
    if (m_http->IsInProgress()) {
        if (m_http->IsSendByPost())
            return;
        if (XP_API_GET_TIME() - m_sendTime > kGetTimeoutMs)
            FallBack(true, m_functionId);
        return;
    }
    // Cleared before the outcome is handled; clearing it afterwards would wipe a busy mark set by
    // a request started from an observer's callback.
    m_busy = false;
    if (m_http->IsErrorOccurred()) {
        FallBack(false, m_functionId);
        return;
    }
    OnUpdateParse();
}

int TarnPlayerSereverConfig::SaveServerConfig()
{
    char path[1024];
    FILE* f = nullptr;
    if (GetSaveFilePath(path, sizeof path, kSaveFile))
        f = std::fopen(path, "wb+");
    if (!f) {
        XP_DEBUG_OUT("SaveProfile(), Error creating file %s \n", kSaveFile);
        return 0;
    }
    // On reading back, ReadLocalFile skips GGI and parses Date itself, whereas GameVer goes into
    // the table like an ordinary key.
    std::fprintf(f, "%s: %s\r\n%s: %d\r\n%s: %d-%d\r\n", "GameVer", s_GameVersion, "GGI", m_webConfig_ggi, "Date",
                 m_curYear, m_curDay);
    for (auto it = s_urlMap.rbegin(); it != s_urlMap.rend(); ++it)
        std::fprintf(f, "%s: %s\r\n", it->first.c_str(), it->second.c_str());
    std::fclose(f);
    return 1;
}

bool TarnPlayerSereverConfig::ReadLocalFile(const char* path)
{
    std::string text;
    if (!online::ReadSmallFile(path, text))
        return false;
    online::ParseConfigLines(text, [this](const std::string& key, const std::string& value) {
        if (key == "GGI")
            return;
        if (key == "Date") {
            // "124-45" has its dash at 3 and gives year 124 and day 45. Without a dash the whole
            // value is the year and the day is 0.
            const size_t dash = value.find('-');
            m_savedYear = std::atoi(value.substr(0, dash).c_str());
            m_savedDay = dash == std::string::npos ? 0 : std::atoi(value.substr(dash + 1).c_str());
            return;
        }
        StorePair(key, value, true);
    });
    return true;
}

int TarnPlayerSereverConfig::loadConfigFromLocal()
{
    if (s_isLoadConfig)
        return 1;
    // The copy saved from the last answer first, then one installed with the
    // game's data.
    char path[1024];
    bool opened = false;
    if (GetSaveFilePath(path, sizeof path, kSaveFile) && ReadLocalFile(path)) {
        opened = true;
        if (HasRequiredKeys()) {
            s_isLoadConfig = true;
            return 1;
        }
    }
    if (GetConfigFilePath(path, sizeof path, kSaveFile) && ReadLocalFile(path))
        opened = true;
    if (!opened)
        XP_DEBUG_OUT("[TarnPlayerSereverConfig] loadConfigFromLocal - %s not found \n", kSaveFile);
    if (HasRequiredKeys()) {
        s_isLoadConfig = true;
        return 1;
    }
    return 0;
}

// With days 7, a copy saved on day 100 is still current on day 107 (107 < 107 is false) and out of
// date on day 108. A copy from an earlier year is out of date whatever its day.
bool TarnPlayerSereverConfig::isOutOfDate(int days) const
{
    return m_savedYear < m_curYear || (m_savedYear == m_curYear && m_savedDay + days < m_curDay);
}

// The pointer belongs to the table and stays valid until ResetAll or a new request clears it;
// adding entries does not move it. A null or unknown key gives s_emptyUrl, never null.
const char* TarnPlayerSereverConfig::GetValue(const char* key)
{
    if (!key)
        return s_emptyUrl;
    auto it = s_urlMap.find(key);
    return it == s_urlMap.end() ? s_emptyUrl : it->second.c_str();
}
