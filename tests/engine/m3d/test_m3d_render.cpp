// Headless drawing of the sample player through the GL layer: the figure
// drawn at a known camera covers the screen region its projected vertices
// predict, and a later animation time covers a different region.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinInfo.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/system/ResFile.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tests/engine/render/EglFixture.h"
#include "tools/lib/PlayerModel.h"

namespace {

const int kW = gltest::EglContext::kWidth;
const int kH = gltest::EglContext::kHeight;

struct Box {
    int x0 = kW, y0 = kH, x1 = -1, y1 = -1;  // inclusive, rows from the top
    bool Empty() const { return x1 < 0; }
    void Add(int x, int y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gltest::EglContext::Ready());
        savedManager = GetGameResourceManager();
        const char* dataDir = std::getenv("TOLVANE_DATA_DIR");
        std::string pak = dataDir ? std::string(dataDir) + "/res.pak" : std::string();
        if (!pak.empty() && ::access(pak.c_str(), R_OK) == 0 && ::access((std::string(dataDir) + "/shaders").c_str(), R_OK) == 0) {
            // The sample data of the build: the generated player and clips
            // read from res.pak, shaders from the data folder.
            std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s/", dataDir);
            archive = new CResFile;
            ASSERT_EQ(1, archive->Open("res.pak"));
            manager.AddResFile(archive, 1);
            SetGameResourceManager(&manager);
            clipName = "act\\050_KICK.anim";
        } else {
            // No data folder: the same generator output written to a scratch
            // folder that links the source shaders in.
            const std::string root = TOLVANE_SOURCE_ROOT;
            ASSERT_EQ(0, ::symlink((root + "engine/render/shaders").c_str(), (data.dir + "shaders").c_str()));
            data.Write("Player4.smesh", tools::model::PlayerSmesh("kit.gtx"));
            for (const tools::model::ClipDef& c : tools::model::Clips())
                data.Write(c.file.substr(c.file.find('\\') + 1), tools::model::ClipAnim(c));
            clipName = "050_KICK.anim";
        }
        gl = new OpenGLES::OpenGLES2::OpenGLES20Context();
        savedGL = g_pGL;
        g_pGL = gl;
        ASSERT_EQ(0, mesh.Load("Player4.smesh", &device, nullptr, 0));
        ASSERT_NE(nullptr, controller.Load(clipName.c_str(), 1));
        mesh.SetupAnimationControllers(&controller);
        GL_VIEWPORT_WIDTH = kH;
        GL_VIEWPORT_HEIGHT = kW;
        camera.Init((CGame*)nullptr, false);
        // 8 designed metres in front of the figure (which faces +z), eye at
        // chest height; the model is in scene units (16.16 here).
        const double k = tools::model::kBodyScale * 65536.0;
        camera.SetLookAt(GLTvec3D{0, (int)std::lround(1.0 * k), (int)std::lround(8.0 * k)},
                         GLTvec3D{0, (int)std::lround(0.9 * k), 0});
    }
    void TearDown() override {
        g_pGL = savedGL;
        delete gl;
        SetGameResourceManager(savedManager);
        if (archive) {
            manager.RemoveResFile(archive);
            delete archive;
        }
    }

    // Draws the figure posed at time t; returns the covered pixels (top row first).
    std::vector<unsigned char> Draw(int t) {
        gl->glViewport(0, 0, kW, kH);
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(0x4000 | 0x100);
        gl->glDisable(0x0B50);
        gl->glDisable(0x0DE1);
        gl->glColor4f(1, 1, 1, 1);
        device.SetRenderState(M3DRS_DEPTHTEST, 1);
        device.SetRenderState(M3DRS_CULLMODE, 2);
        camera.ApplyTransform();
        controller.GetAnimationSet(0)->SetTime(t);
        mesh.DrawSkin(nullptr, nullptr, nullptr);
        gl->glFinish();
        std::vector<unsigned char> rgba((size_t)kW * kH * 4);
        gl->glReadPixels(0, 0, kW, kH, 0x1908, 0x1401, rgba.data());
        std::vector<unsigned char> mask((size_t)kW * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                mask[(size_t)(kH - 1 - y) * kW + x] = rgba[((size_t)y * kW + x) * 4] > 128;
        return mask;
    }

    static Box Bounds(const std::vector<unsigned char>& mask) {
        Box b;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (mask[(size_t)y * kW + x]) b.Add(x, y);
        return b;
    }

    // The region the skinned vertices project to, with the camera's view and
    // the frustum GL was given (float arithmetic).
    Box Predicted() {
        mesh.SkinAll();
        const GLTmatrix v = camera.GetMatrix();
        const double tanHalf = std::tan(10.986328125 * 3.14159265358979 / 180.0);  // 125 of 4096 steps
        Box b;
        M3DXFrame* body = M3DXFrameFind(mesh.m_pFrameRoot, "NewModel_HD_HQ");
        const M3DXVertex_XYZNT* p = (const M3DXVertex_XYZNT*)body->pMeshContainer->pSkinnedVertices;
        for (int i = 0; i < body->pMeshContainer->pMesh->m_nVertexCount; ++i) {
            double w[3] = {p[i].pos.x, p[i].pos.y, p[i].pos.z}, e[3];
            for (int r = 0; r < 3; ++r)
                e[r] = (v.m[r] * w[0] + v.m[4 + r] * w[1] + v.m[8 + r] * w[2]) / 65536.0 + v.m[12 + r] / 65536.0;
            double ndcY = e[1] / (-e[2] * tanHalf);
            double ndcX = e[0] / (-e[2] * tanHalf * kW / kH);
            b.Add((int)std::lround((ndcX * 0.5 + 0.5) * kW), (int)std::lround((0.5 - ndcY * 0.5) * kH));
        }
        return b;
    }

    m3dtest::ScratchData data;
    CResourceManager manager;
    CResFile* archive = nullptr;
    CResourceManager* savedManager = nullptr;
    std::string clipName;
    OpenGLES::OpenGLES2::OpenGLES20Context* gl = nullptr;
    OpenGLES::OpenGLESContext* savedGL = nullptr;
    CM3DDevice2 device{nullptr};
    CM3DXSkinMesh mesh;
    CM3DXAnimationController controller;
    GL3DCamera camera;
};

TEST_F(RenderFixture, PlayerCoversThePredictedRegionAndMovesWithTheClip) {
    std::vector<unsigned char> rest = Draw(0);
    Box got = Bounds(rest);
    Box want = Predicted();
    ASSERT_FALSE(got.Empty()) << "nothing was drawn";
    EXPECT_NEAR(want.x0, got.x0, 3);
    EXPECT_NEAR(want.x1, got.x1, 3);
    EXPECT_NEAR(want.y0, got.y0, 3);
    EXPECT_NEAR(want.y1, got.y1, 3);
    // A 1.86 m figure at 8 m (designed metres): some 280 of 480 rows, centred
    // horizontally.
    EXPECT_GT(got.y1 - got.y0, 240);
    EXPECT_LT(got.y1 - got.y0, 320);
    EXPECT_NEAR(kW / 2, (got.x0 + got.x1) / 2, 20);

    // The kick at its highest: the leg and arms move, and so does the cover.
    std::vector<unsigned char> kick = Draw(20 * tools::model::kFrameTime);
    Box got2 = Bounds(kick);
    Box want2 = Predicted();
    EXPECT_NEAR(want2.x0, got2.x0, 3);
    EXPECT_NEAR(want2.x1, got2.x1, 3);
    EXPECT_NEAR(want2.y0, got2.y0, 3);
    EXPECT_NEAR(want2.y1, got2.y1, 3);
    std::printf("rest cover x %d..%d y %d..%d; kick cover x %d..%d y %d..%d\n", got.x0, got.x1, got.y0, got.y1,
                got2.x0, got2.x1, got2.y0, got2.y1);
    int differing = 0;
    for (size_t i = 0; i < rest.size(); ++i) differing += rest[i] != kick[i];
    EXPECT_GT(differing, 1500);
    EXPECT_NE(got.x1 - got.x0, got2.x1 - got2.x0);
}

}  // namespace
