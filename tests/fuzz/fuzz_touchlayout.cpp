// Touch-layout file reader: any input gives a table of 141 x 3 lists of at
// most 80 records (all empty when the file is corrupt), and a table written
// back reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "src/game/menus/TouchLayoutFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TouchLayoutFile::Table table;
    const bool ok = TouchLayoutFile::Read(data, size, table);
    if (table.size() != (size_t)TouchLayoutFile::kLists * TouchLayoutFile::kVariants)
        abort();
    for (const auto& list : table) {
        if (list.size() > (size_t)TouchLayoutFile::kMaxRects)
            abort();
        if (!ok && !list.empty())
            abort();
    }
    const std::vector<uint8_t> image = TouchLayoutFile::Write(table);
    TouchLayoutFile::Table back;
    if (!TouchLayoutFile::Read(image.data(), image.size(), back))
        abort();
    for (size_t i = 0; i < table.size(); ++i) {
        if (back[i].size() != table[i].size())
            abort();
        for (size_t k = 0; k < table[i].size(); ++k)
            if (back[i][k].x != table[i][k].x || back[i][k].value != table[i][k].value)
                abort();
    }
    return 0;
}
