// Small helpers shared by the test programs: scratch folders under the test
// run's temporary area and whole-file reads.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// A new, empty folder under TOLVANE_TEST_TMP (or /tmp), named after `prefix`;
// the result ends with '/', or is empty when the folder could not be made.
inline std::string MakeTempDir(const std::string& prefix)
{
    const char* base = std::getenv("TOLVANE_TEST_TMP");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    char* dir = mkdtemp(buf.data());
    return dir ? std::string(dir) + "/" : std::string();
}

// The whole file, or nothing when it cannot be read.
inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
