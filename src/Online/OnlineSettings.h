// The install's online settings ("oconf.bar" in the data directory) and the
// reader of the "key: value" line files that the server configuration uses.
//
// "oconf.bar" keys:
//   GGI            the game's id on the services (decimal)
//   ConfigURL      scheme://host[:port] of the configuration service
//   AllowedHosts   comma-separated hosts that service URLs received from the
//                  configuration service may name (the configuration host is
//                  always allowed)
//   DWCredential   the credential the roster download sends as its user
//   NewsURL        scheme://host[:port] of the news feeds (none: no fetch)
// The environment variables TOLVANE_CONFIG_URL and TOLVANE_NEWS_URL, when
// set, take the place of ConfigURL and NewsURL.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace online {

// Calls fn(key, value) for each line of the text: lines end at "\n" (a "\r"
// before it is dropped), key and value are split at the first ":", blanks
// at the start of both are dropped; a line without ":" has an empty value.
// Reading stops at the first empty line.
void ParseConfigLines(const std::string& text, const std::function<void(const std::string&, const std::string&)>& fn);

// Reads a whole file of at most maxBytes; false when it cannot be opened or
// is longer.
bool ReadSmallFile(const char* path, std::string& out, size_t maxBytes = 64 * 1024);

struct InstallConfig {
    bool found = false;  // "oconf.bar" was read
    unsigned long ggi = 0;
    std::string configURL;
    std::string newsURL;
    std::string credential;
    std::vector<std::string> allowedHosts;
};

// Reads "oconf.bar" from the install data directory (GetConfigFilePath) and
// applies the environment's overrides.
InstallConfig LoadInstallConfig();

// A service URL received from the network is used only when the HTTP client
// takes it (TarnPlayerHttp::ParseUrl: http or https, no blanks or control
// characters, shorter than 256 bytes) and its host name is the
// configuration host's or one of the allowed hosts.
bool IsAllowedServiceURL(const std::string& url, const InstallConfig& config);

}  // namespace online
