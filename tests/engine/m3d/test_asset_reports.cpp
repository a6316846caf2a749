// Missing and damaged presentation files are named in one line each, however
// often they are loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/render/ASprite.h"
#include "src/system/AssetReport.h"
#include "tests/engine/m3d/M3DTestUtil.h"

namespace {

// Counts lines, not occurrences. The quotes make the match exact, so "cut" does not match a line
// naming "cut.mesh". A last line without a newline counts too: end becomes the output's size and
// the loop stops after it.
int LinesNaming(const std::string& out, const std::string& name)
{
    int n = 0;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        if (out.compare(start, end - start, "") != 0 &&
            out.substr(start, end - start).find("\"" + name + "\"") != std::string::npos)
            ++n;
        start = end + 1;
    }
    return n;
}

TEST(AssetReports, EachMissingOrDamagedFileIsNamedOnce)
{
    m3dtest::ScratchData data;
    // Clears what earlier tests in the same process may have reported, since a file already named
    // would not be named again here.
    ResetAssetReports();
    // A mesh cut after its magic, a sprite layout of the right version cut
    // short, an animation file that is text.
    data.Write("cut.mesh", {'M', '3', 'D', 'F', 1, 0, 0});
    data.Write("cut.bsprite", {0xDF, 0x03, 1, 0, 0, 0, 9, 0});
    data.Write("text.anim", std::vector<uint8_t>(40, 'x'));

    testing::internal::CaptureStdout();
    // Three rounds with fresh objects: a report per load would give three lines for each name
    // instead of one.
    for (int round = 0; round < 3; ++round) {
        for (const char* name : {"cut.mesh", "gone.mesh"}) {
            CM3DXMesh mesh;
            EXPECT_NE(0, M3DXLoadMeshFromFile(name, nullptr, (CM3DTexture2*)nullptr, &mesh, false)) << name;
        }
        CM3DXAnimationSet** sets = nullptr;
        int count = 0;
        EXPECT_NE(0, M3DXLoadAnimationSetFromFile("text.anim", sets, &count));
        CM3DTexture2 texture("gone.pvr", false, 0x2601, 0x2601, MIPMAP_NONE, false);
        // A constructor returns no status, so a width of 0 is the sign that the load failed.
        EXPECT_EQ(0, texture.GetWidth());
        for (const char* name : {"cut", "gone"}) {
            ASprite sprite;
            // Sprites are loaded without an extension but reported with ".bsprite", the names
            // looked for below.
            sprite.LoadSprite(name, 1.0f);
        }
    }
    // Capture ends before the checks, so their own failure messages are not swallowed.
    const std::string out = testing::internal::GetCapturedStdout();
    for (const char* name : {"cut.mesh", "gone.mesh", "text.anim", "gone.pvr", "cut.bsprite", "gone.bsprite"})
        EXPECT_EQ(1, LinesNaming(out, name)) << name << " in:\n" << out;
    EXPECT_NE(out.find("mesh \"gone.mesh\": missing"), std::string::npos) << out;
    EXPECT_NE(out.find("mesh \"cut.mesh\": damaged"), std::string::npos) << out;
    EXPECT_NE(out.find("sprite \"cut.bsprite\": damaged"), std::string::npos) << out;
    ResetAssetReports();
}

}  // namespace
