// The companion's login file from arbitrary bytes: the reader never reads or
// writes outside its buffers, gives three empty fields for a damaged file,
// and what it reads writes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "companion/LoginFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const zorvu::LoginFields f = zorvu::UnpackLogin(bytes);
    if (f.userName.size() > 255 || f.password.size() > 255 || f.autoLogin.size() > 255)
        std::abort();
    const std::string again = zorvu::PackLogin(f);
    const zorvu::LoginFields back = zorvu::UnpackLogin(again);
    if (back.userName != f.userName || back.password != f.password || back.autoLogin != f.autoLogin)
        std::abort();
    return 0;
}
