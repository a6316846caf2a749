// Configuration answers and saved configuration files from arbitrary bytes:
// the answer goes through the request protocol's dispatch into the
// configuration's table (success, error 101 and failure paths), and the same
// bytes are read as a "key: value" file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "src/Online/OnlineSettings.h"
#include "src/Online/TarnPlayerSereverConfig.h"
#include "src/system/Paths.h"

namespace {

class Quiet : public TarnPlayerObserver {
public:
    void OnNetworkError() override {}
    void OnRequestTimeout(int) override {}
    void OnRequestSuccess(int, char* data, int length) override
    {
        if (length < 0 || (length > 0 && !data))
            std::abort();
    }
    void OnRequestFailure(int, int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Quiet quiet;
    static std::unique_ptr<TarnPlayerSereverConfig> config;
    if (!config) {
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "/nonexistent/");
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "/tmp/fuzz_server_config_");
        ::setenv("TOLVANE_CONFIG_URL", "https://127.0.0.1", 1);
        config = std::make_unique<TarnPlayerSereverConfig>("1.1.0");
        config->RegisterObserver(&quiet);
    }
    TarnPlayerSereverConfig::s_isLoadConfig = false;
    TarnPlayerSereverConfig::s_urlMap.clear();
    std::string body(reinterpret_cast<const char*>(data), size);
    config->GetHttp()->SetResponseData(body.empty() ? nullptr : &body[0], (int)body.size());
    config->OnUpdateParse();
    if (TarnPlayerSereverConfig::s_urlMap.size() > TarnPlayerSereverConfig::kMaxEntries)
        std::abort();
    size_t pairs = 0;
    online::ParseConfigLines(body, [&pairs](const std::string&, const std::string&) { ++pairs; });
    return pairs > size + 1 ? 1 : 0;
}
