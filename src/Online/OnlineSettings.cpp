/*
 * Builds the install's online settings and decides which service addresses may be used.
 * LoadInstallConfig reads the settings file through ReadSmallFile, has ParseConfigLines hand over
 * one key and value at a time, and applies the environment variables last, so they win over the
 * file. IsAllowedServiceURL then checks a URL's host against the result; the comparison is exact,
 * so both sides are put in lower case.
 */
#include "src/Online/OnlineSettings.h"

#include <cstdio>
#include <cstdlib>

#include "src/Online/TarnPlayerHttp.h"
#include "src/game/ShellGlobals.h"

namespace online {

namespace {

std::string TrimLeadingBlanks(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

std::string ToLower(std::string s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    }
    return s;
}

}  // namespace

void ParseConfigLines(const std::string& text, const std::function<void(const std::string&, const std::string&)>& fn)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        // When the last line has no "\n", end is text.size(), so pos becomes size + 1 and the loop
        // ends.
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            break;
        const size_t colon = line.find(':');
        std::string key = TrimLeadingBlanks(line.substr(0, colon));
        std::string value = colon == std::string::npos ? std::string() : TrimLeadingBlanks(line.substr(colon + 1));
        fn(key, value);
    }
}

bool ReadSmallFile(const char* path, std::string& out, size_t maxBytes)
{
    out.clear();
    if (!path || !*path)
        return false;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    char buf[4096];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before the append, so out never grows past maxBytes; a file of exactly maxBytes
        // is still accepted.
        if (out.size() + n > maxBytes) {
            ok = false;
            break;
        }
        out.append(buf, n);
    }
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

InstallConfig LoadInstallConfig()
{
    InstallConfig c;
    char path[1024];
    std::string text;
    if (GetConfigFilePath(path, sizeof path, "oconf.bar") && ReadSmallFile(path, text)) {
        c.found = true;
        ParseConfigLines(text, [&c](const std::string& key, const std::string& value) {
            if (key == "GGI") {
                c.ggi = std::strtoul(value.c_str(), nullptr, 10);
            } else if (key == "ConfigURL") {
                c.configURL = value;
            } else if (key == "NewsURL") {
                c.newsURL = value;
            } else if (key == "DWCredential") {
                c.credential = value;
            } else if (key == "AllowedHosts") {
                size_t p = 0;
                // Empty entries are dropped and blanks trimmed: " A, ,B " gives "a" and "b".
                while (p <= value.size()) {
                    size_t comma = value.find(',', p);
                    if (comma == std::string::npos)
                        comma = value.size();
                    std::string h = TrimLeadingBlanks(value.substr(p, comma - p));
                    while (!h.empty() && h.back() == ' ')
                        h.pop_back();
                    if (!h.empty())
                        c.allowedHosts.push_back(ToLower(h));
                    p = comma + 1;
                }
            }
        });
    }
    // The overrides apply even when no file was found, and a variable set to an empty text also
    // replaces the file's value.
    if (const char* e = std::getenv("TOLVANE_CONFIG_URL"))
        c.configURL = e;
    if (const char* e = std::getenv("TOLVANE_NEWS_URL"))
        c.newsURL = e;
    return c;
}

bool IsAllowedServiceURL(const std::string& url, const InstallConfig& config)
{
    TarnUrl u;
    if (!TarnPlayerHttp::ParseUrl(url.c_str(), &u))
        return false;
    const std::string host = ToLower(u.hostName);
    TarnUrl c;
    if (TarnPlayerHttp::ParseUrl(config.configURL.c_str(), &c) && host == ToLower(c.hostName))
        return true;
    // These entries were put in lower case when loaded, so only the URL's host needs it here.
    for (const std::string& h : config.allowedHosts) {
        if (h == host)
            return true;
    }
    return false;
}

}  // namespace online
