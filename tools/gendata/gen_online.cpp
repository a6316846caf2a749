// The install's online settings "oconf.bar": the game's id on the online
// services, the configuration service, the hosts its answers may name and
// the roster download's credential. No news host is set: the sample install
// fetches no news until one is configured (key NewsURL, or the environment
// variable TOLVANE_NEWS_URL).
#include <string>

#include "tools/gendata/GenContext.h"

namespace {

bool GenOnline(gendata::GenContext& ctx)
{
    const std::string text =
        "GGI: 52811\r\n"
        "ConfigURL: https://config.tolvane-online.example\r\n"
        "AllowedHosts: services.tolvane-online.example, download.tolvane-online.example\r\n"
        "DWCredential: q7rwzp3bn0tkhd5vajx2mc9sle\r\n";
    return ctx.WriteFile("oconf.bar", std::vector<uint8_t>(text.begin(), text.end()));
}

gendata::StepRegistrar reg("online", 950, GenOnline);

}  // namespace
