// Language tables from arbitrary bytes: both readers, every lookup of the
// loaded table, and the UTF-8 conversion. Images are exact-size heap copies so
// that any read past the end is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "src/system/StringInGame.h"

namespace {

void Exercise(const uint8_t* data, size_t size, int language)
{
    char* image = new char[size ? size : 1];
    if (size)
        std::memcpy(image, data, size);
    char* version = StringInGame::LoadImage(image, int(size), language);
    const bool wide = StringInGame::IsWideLanguage(language);

    size_t sum = std::strlen(version);
    const int count = GetGameTextTable()->count;
    if (count < 0 || count > MAX_GAME_TEXTS)
        std::abort();
    for (int id = -1; id <= count; ++id) {
        const char* t = StringInGame::GetText(id);
        if (wide) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(t);
            while (p[0] | p[1])
                p += 2;
            sum += size_t(p - reinterpret_cast<const unsigned char*>(t));
        } else {
            sum += std::strlen(t);
        }
        if (id >= 0 && id < count && t != GetGameTextTable()->texts[id] && id != 35 && id != 36 &&
            id != 665 && id != 666 && id != 1784 && id != 1785)
            std::abort();
        if (id >= 0 && id < count && !StringInGame::IsGameString(GetGameTextTable()->texts[id]))
            std::abort();
    }
    if (sum == size_t(-1))
        std::abort();
    StringInGame::Free();
    if (GetGameTextTable()->count != 0)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Exercise(data, size, 2);  // 8-bit reader, with the version patch
    Exercise(data, size, 5);  // 16-bit reader

    char* s = static_cast<char*>(std::malloc(size + 1));
    std::memcpy(s, data, size);
    s[size] = '\0';
    const size_t length = std::strlen(s);
    if (StringInGame::MapSpecialChars(s) != int(length) || std::strlen(s) > length)
        std::abort();
    std::free(s);
    return 0;
}
