// The memory tally: per-kind totals with their peaks, texture levels counted
// once per name and level, and memory streams counted while they own bytes.
#include <gtest/gtest.h>

#include <string>

#include "src/system/MemoryTally.h"
#include "src/system/Stream.h"

namespace {

TEST(MemoryTally, TextureLevelsReplaceAndDropWithTheirName)
{
    memtally::Reset();
    memtally::SetTextureLevel(7, 0, 4096);
    memtally::SetTextureLevel(7, 1, 1024);
    memtally::SetTextureLevel(9, 0, 64);
    EXPECT_EQ(memtally::Held(memtally::kTextures), 4096 + 1024 + 64);
    EXPECT_EQ(memtally::TextureCount(), 2);
    // A level uploaded again at another size replaces what it counted.
    memtally::SetTextureLevel(7, 0, 4);
    EXPECT_EQ(memtally::Held(memtally::kTextures), 4 + 1024 + 64);
    EXPECT_EQ(memtally::Peak(memtally::kTextures), 4096 + 1024 + 64);
    memtally::DropTexture(7);
    memtally::DropTexture(7);   // a second delete of the name changes nothing
    memtally::DropTexture(123);  // nor does a name never counted
    memtally::SetTextureLevel(0, 0, 500);  // name 0 is no texture
    EXPECT_EQ(memtally::Held(memtally::kTextures), 64);
    EXPECT_EQ(memtally::TextureCount(), 1);
    memtally::DropTexture(9);
    EXPECT_EQ(memtally::Held(memtally::kTextures), 0);
    EXPECT_EQ(memtally::Peak(memtally::kTextures), 4096 + 1024 + 64);
    const std::string report = memtally::Report();
    EXPECT_NE(report.find("textures 0.0 MB ("), std::string::npos) << report;
    EXPECT_NE(report.find("0 textures"), std::string::npos) << report;
    memtally::Reset();
}

TEST(MemoryTally, MemoryStreamsCountTheBytesTheyOwn)
{
    memtally::Reset();
    {
        CMemoryStream owned(1000);
        EXPECT_EQ(memtally::Held(memtally::kArchiveRecords), 1000);
        char outside[16] = {};
        CMemoryStream borrowed(outside, 16);  // not its bytes: not counted
        EXPECT_EQ(memtally::Held(memtally::kArchiveRecords), 1000);
        CMemoryStream second(24);
        second.Close();
        second.Close();
        EXPECT_EQ(memtally::Held(memtally::kArchiveRecords), 1000);
    }
    EXPECT_EQ(memtally::Held(memtally::kArchiveRecords), 0);
    EXPECT_EQ(memtally::Peak(memtally::kArchiveRecords), 1024);
    memtally::Reset();
}

}  // namespace
