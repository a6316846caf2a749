// The bytes of a fresh save file "kxbsav": the file a first start writes is
// fixed by the default settings and the database it is built from, so its
// checksum is known (the database case holds for the sample data that
// tools/gendata writes). Any change to the way the file is put together must
// leave these bytes as they are.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "tests/TestSupport.h"

namespace {

// FNV-1a (64-bit) of a whole file, read in pieces; 0 when it cannot be read.
uint64_t FileChecksum(const std::string& path, long* length)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    *length = 0;
    if (!f)
        return 0;
    uint64_t h = 1469598103934665603ull;
    std::vector<uint8_t> buf(1 << 16);
    size_t got;
    while ((got = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
        for (size_t i = 0; i < got; ++i)
            h = (h ^ buf[i]) * 1099511628211ull;
        *length += (long)got;
    }
    std::fclose(f);
    return h;
}

struct FreshCase {
    const char* name;
    bool withDatabase;  // the database archive is open (the game's case)
    uint64_t checksum;
};

class FreshSaveBytes : public ::testing::TestWithParam<FreshCase> {};

TEST_P(FreshSaveBytes, TwoFirstStartsWriteTheKnownBytes)
{
    const FreshCase& c = GetParam();
    InitPathRoots();
    CResFile res, db;
    CResourceManager manager;
    if (c.withDatabase) {
        ASSERT_EQ(1, res.Open("res.pak"));
        ASSERT_EQ(1, db.Open("res_db.pak"));
        manager.AddResFile(&res, 2);
        manager.AddResFile(&db, 2);
    }
    SetGameResourceManager(&manager);
    const std::string dir = testsupport::MakeTempDir("freshsave");
    ASSERT_FALSE(dir.empty());
    std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX_", dir.c_str());
    const std::string path = dir + "KX_kxbsav";
    // The second start in the same process writes the same file again.
    for (int start = 0; start < 2; ++start) {
        std::remove(path.c_str());
        CTournament store;
        ASSERT_EQ(CTournament::kStartCreated, store.SaveStartUpCheck());
        long length = 0;
        const uint64_t sum = FileChecksum(path, &length);
        EXPECT_EQ((long)CTournament::kSaveFileLength, length);
        EXPECT_EQ(c.checksum, sum) << c.name << " start " << start << ": 0x" << std::hex << sum;
    }
    std::remove(path.c_str());
    ::rmdir(dir.c_str());
    SetGameResourceManager(nullptr);
    InitPathRoots();
}

const FreshCase kCases[] = {
    {"database", true, 0xc8928d0df574469full},
    {"noDatabase", false, 0xf44dada65017b472ull},
};

INSTANTIATE_TEST_SUITE_P(Cases, FreshSaveBytes, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FreshCase>& i) { return std::string(i.param.name); });

}  // namespace
