// The sample data of the drawn match's people: the bodies of every level of
// detail load on the rig with the bones the drawing uses and get lighter
// level by level; the hair patches sit on the head; every team's kits carry
// the team colour at the test pixel and a shirt number that stands out; the
// number sprite, the number styles, the keeper, skin, hair, boots, bench and
// officials' pictures, the side-line meshes and their textures, the shadows
// and markers all load through the engine's readers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/PngWriter.h"

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinInfo.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/render/ASprite.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "tools/lib/KitLayout.h"
#include "tools/lib/PlayerModel.h"

namespace {

namespace kit = tools::kit;

std::vector<uint8_t> ReadGameFile(const std::string& name) {
    CMemoryStream s(name.c_str());
    std::vector<uint8_t> bytes;
    ReadWholeStream(s, &bytes);
    return bytes;
}

// A 16-bit picture's pixel as 8-bit channels.
void Rgb(uint16_t c, int* r, int* g, int* b) {
    *r = (c >> 11) << 3;
    *g = ((c >> 5) & 63) << 2;
    *b = (c & 31) << 3;
}
int Luma(uint16_t c) {
    int r, g, b;
    Rgb(c, &r, &g, &b);
    return (r * 299 + g * 587 + b * 114) / 1000;
}
uint16_t Pixel16(const CImage& img, int x, int y) {
    uint16_t v;
    std::memcpy(&v, img.m_pixels + (size_t)y * img.m_pitch + (size_t)x * 2, 2);
    return v;
}

class ScenePeopleData : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("TOLVANE_DATA_DIR");
        struct stat st;
        if (!dir || stat((std::string(dir) + "/res.pak").c_str(), &st) != 0) GTEST_SKIP() << "no sample data";
        InitPathRoots();
        ASSERT_EQ(m_res.Open("res.pak"), 1);
        ASSERT_EQ(m_db.Open("res_db.pak"), 1);
        m_mgr.AddResFile(&m_res, 1);
        m_mgr.AddResFile(&m_db, 2);
        SetGameResourceManager(&m_mgr);
    }
    void TearDown() override { SetGameResourceManager(nullptr); }

    // A 16-bit picture read the way the kit composition reads it.
    std::unique_ptr<CRgbImage> Picture(const std::string& name) {
        std::vector<uint8_t> bytes = ReadGameFile(name);
        std::unique_ptr<CRgbImage> img(new CRgbImage());
        if (bytes.empty() || !img->Load(bytes.data(), bytes.size(), false)) return nullptr;
        return img;
    }

    // The team file's 12-byte headers.
    std::vector<std::vector<uint8_t>> TeamHeaders() {
        std::vector<uint8_t> d = ReadGameFile("db_team_MEA.bin");
        std::vector<std::vector<uint8_t>> out;
        if (d.size() < 8) return out;
        const uint32_t n = (uint32_t)d[4] << 24 | (uint32_t)d[5] << 16 | (uint32_t)d[6] << 8 | d[7];
        for (size_t at = 8 + (size_t)n * 4; at + 12 <= d.size() && out.size() < 406; at += 12)
            out.emplace_back(d.begin() + (long)at, d.begin() + (long)at + 12);
        return out;
    }

    CResFile m_res, m_db;
    CResourceManager m_mgr;
    CM3DDevice2 m_dev{nullptr};
};

std::string KitName(int team, int worn) {
    char name[64];
    // Kit files are numbered by team id + 1; teams 169 and 170 are in the "_MEA" set.
    const bool mea = team == 169 || team == 170;
    std::snprintf(name, sizeof name, "Texture\\Texture_%03d_%c%s", team + 1, 'A' + worn, mea ? "_MEA.gtx" : ".gtx");
    return name;
}

// ------------------------------------------------------------ bodies

struct BodyFile {
    const char* name;
    int lod;
    const char* secondTexture;  // null: one subset
};
const BodyFile kBodies[] = {
    {"Player0.smesh", 0, nullptr},           {"Player1.smesh", 1, nullptr},
    {"Player2.smesh", 2, nullptr},           {"Player3.smesh", 3, nullptr},
    {"Player4.smesh", 4, nullptr},           {"Player3_F.smesh", 3, nullptr},
    {"Player4_F.smesh", 4, nullptr},         {"Player2_New.smesh", 2, nullptr},
    {"Player3_New.smesh", 3, nullptr},       {"Player4_New.smesh", 4, nullptr},
    {"Player3_F_New.smesh", 3, nullptr},     {"Player4_F_New.smesh", 4, nullptr},
    {"GK_mesh_398.smesh", 3, "gloves1.pvr"}, {"GK_mesh_1030.smesh", 4, "gloves1.pvr"},
    {"GK_mesh_398_New.smesh", 3, "gloves1.pvr"}, {"GK_mesh_1030_New.smesh", 4, "gloves1.pvr"},
    {"model_low_re.smesh", 2, nullptr},      {"model_low_as_re.smesh", 2, "referee_flag.pvr"},
    {"refee_line_high_mesh.smesh", 4, "referee_flag.pvr"},
};

const CM3DXMesh* BodyMesh(const CM3DXSkinMesh& m) {
    M3DXFrame* f = M3DXFrameFind(m.m_pFrameRoot, "NewModel_HD_HQ");
    return f && f->pMeshContainer ? f->pMeshContainer->pMesh : nullptr;
}

TEST_F(ScenePeopleData, EveryBodyLoadsOnTheRigWithThePatchBones) {
    for (const BodyFile& b : kBodies) {
        SCOPED_TRACE(b.name);
        CM3DXSkinMesh mesh;
        ASSERT_EQ(0, mesh.Load(b.name, &m_dev, nullptr, 0));
        CM3DXAnimationController controller;
        mesh.SetupAnimationControllers(&controller);
        EXPECT_EQ(1, mesh.m_bHasSkin);
        for (const char* bone : {"Bip01", "Bip01_Head", "Bip01_R_Hand", "Bip01_L_Toe0", "Bip01_R_Toe0",
                                 "Bip01_L_Finger0", "Bip01_R_Finger0"})
            EXPECT_NE(nullptr, M3DXFrameFind(mesh.m_pFrameRoot, bone)) << bone;
        mesh.InitPatchFrame();
        for (int i = 0; i < BONE_PATCH_COUNT; ++i) EXPECT_NE(nullptr, mesh.m_pPatchFrames[i]) << i;
        EXPECT_EQ(1, mesh.SetupPatch("Bip01_Head", MESH_PATCH_0));
        EXPECT_EQ(1, mesh.SetupPatch_Card("Bip01_R_Hand", 2));
        // Standing on the ground with the head 1.41 m up (the unscaled body).
        const M3DXVector3 head = mesh.GetPatchFramePos(BONE_PATCH_HEAD, 1.0f, true);
        EXPECT_NEAR(1.60 / 1.86 * 1.41 * 160.0, head.y, 1.0);
        const CM3DXMesh* body = BodyMesh(mesh);
        ASSERT_NE(nullptr, body);
        ASSERT_EQ(b.secondTexture ? 2 : 1, body->m_nSubsetCount);
        if (b.secondTexture) {
            EXPECT_STREQ(b.secondTexture, body->m_pSubsets[1].szTextureName);
        }
        // The body's own subset names no texture of the match, so the kit
        // texture it is drawn with is the one that shows.
        EXPECT_STRNE("gloves1.pvr", body->m_pSubsets[0].szTextureName);
        mesh.SkinAll();
    }
}

TEST_F(ScenePeopleData, LevelsOfDetailGetLighterTowardsTheFarBodies) {
    int faces[5] = {};
    for (int lod = 0; lod < 5; ++lod) {
        CM3DXSkinMesh mesh;
        const std::string name = "Player" + std::to_string(lod) + ".smesh";
        ASSERT_EQ(0, mesh.Load(name.c_str(), &m_dev, nullptr, 0));
        faces[lod] = mesh.GetFaceCount(mesh.m_pFrameRoot);
        std::printf("%s: %d faces\n", name.c_str(), faces[lod]);
    }
    for (int lod = 1; lod < 5; ++lod) EXPECT_GT(faces[lod], faces[lod - 1]) << lod;
    // Under the default budget of 3,000 faces a crowded view still keeps one
    // close body and shows every other player at least at level 1.
    EXPECT_LE(faces[3] + 21 * faces[1], 2 * 3000);
    EXPECT_LE(faces[1] * 22, 3000 + faces[1]);
    // Same-level bodies (mirrored, keeper, variants) cost the same.
    for (const BodyFile& b : kBodies) {
        if (std::strncmp(b.name, "Player", 6) != 0 && std::strncmp(b.name, "GK_", 3) != 0) continue;
        CM3DXSkinMesh mesh;
        ASSERT_EQ(0, mesh.Load(b.name, &m_dev, nullptr, 0));
        EXPECT_EQ(faces[b.lod], mesh.GetFaceCount(mesh.m_pFrameRoot)) << b.name;
    }
}

// Every texel a body samples lies in a region of the kit layout, and a
// mirrored body samples each region mirrored.
TEST_F(ScenePeopleData, BodiesSampleTheKitLayoutAndMirroredBodiesMirrorIt) {
    const kit::Rect regions[] = {kit::kSleeve,     kit::kShoulder,    kit::kLongSleeve, kit::kSock,
                                 kit::kShirtSide,  kit::kShirtFront,  kit::kShirtBack,  kit::kShortsFront,
                                 kit::kShortsBack, kit::kBootUpper,   kit::kBootSole,   kit::kBootTop,
                                 kit::kFace,       kit::kHeadBack,    kit::kHeadTop,    kit::kHeadSide,
                                 kit::kNeck,       kit::kArm,         kit::kHand};
    auto inside = [&](float u, float v) {
        const float x = u * 256.0f, y = v * 256.0f;
        for (const kit::Rect& r : regions)
            if (x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1) return true;
        return false;
    };
    const char* const plain[] = {"Player3.smesh", "Player4.smesh"};
    const char* const mirrored[] = {"Player3_F.smesh", "Player4_F.smesh"};
    for (int k = 0; k < 2; ++k) {
        CM3DXSkinMesh a, b;
        ASSERT_EQ(0, a.Load(plain[k], &m_dev, nullptr, 0));
        ASSERT_EQ(0, b.Load(mirrored[k], &m_dev, nullptr, 0));
        const CM3DXMesh* ma = BodyMesh(a);
        const CM3DXMesh* mb = BodyMesh(b);
        ASSERT_EQ(ma->m_nVertexCount, mb->m_nVertexCount);
        const M3DXVertex_XYZNT* va = (const M3DXVertex_XYZNT*)ma->m_pVertices;
        const M3DXVertex_XYZNT* vb = (const M3DXVertex_XYZNT*)mb->m_pVertices;
        int onBack = 0, mirroredOnBack = 0;
        for (int i = 0; i < ma->m_nVertexCount; ++i) {
            ASSERT_TRUE(inside(va[i].u, va[i].v)) << plain[k] << " vertex " << i;
            ASSERT_TRUE(inside(vb[i].u, vb[i].v)) << mirrored[k] << " vertex " << i;
            EXPECT_EQ(va[i].pos.x, vb[i].pos.x);
            EXPECT_EQ(va[i].pos.y, vb[i].pos.y);
            EXPECT_FLOAT_EQ(va[i].v, vb[i].v);
            // On the back of the shirt (symmetric about the number's centre
            // x = 141) the mirrored u is the plain u reflected.
            const float x = va[i].u * 256.0f, y = va[i].v * 256.0f;
            if (x > kit::kShirtBack.x0 && x < kit::kShirtBack.x1 && y > kit::kShirtBack.y0 && y < kit::kShirtBack.y1) {
                ++onBack;
                mirroredOnBack += std::fabs(vb[i].u * 256.0f - (2.0f * kit::kNumberCX - x)) < 0.01f;
            }
        }
        EXPECT_GT(onBack, 0);
        EXPECT_EQ(onBack, mirroredOnBack);
    }
}

TEST_F(ScenePeopleData, HairPatchesSitOnTheHeadAndTakeTheHairColour) {
    CM3DXSkinMesh body;
    ASSERT_EQ(0, body.Load("Player4.smesh", &m_dev, nullptr, 0));
    ASSERT_EQ(1, body.SetupPatch("Bip01_Head", MESH_PATCH_0));
    body.InitPatchFrame();
    body.GetPatchFramePos(BONE_PATCH_HEAD, 1.0f, true);
    const M3DXMatrix& bone = body.m_pPatchFrames[BONE_PATCH_HEAD]->CombinedTransformationMatrix;
    M3DXMatrix place;
    place.GetProduct(&bone, &body.m_patches[MESH_PATCH_0].offset);
    const float k = tools::model::kBodyScale;  // designed metres to model units
    for (int i = 0; i < 3; ++i) {
        const std::string name = "hair_" + std::to_string(i) + ".mesh";
        SCOPED_TRACE(name);
        CM3DXMesh hair;
        ASSERT_EQ(0, hair.Load(name.c_str(), &m_dev, (CM3DTextureManager*)nullptr, false));
        ASSERT_GT(hair.m_nVertexCount, 0);
        const M3DXVertex_XYZNT* v = (const M3DXVertex_XYZNT*)hair.m_pVertices;
        float top = -1.0f;
        for (int j = 0; j < hair.m_nVertexCount; ++j) {
            M3DXVector3f p;
            place.TransformVector(&v[j].pos, &p);
            // Around the head: 1.60-1.86 m of the 1.86 m design, a little wider.
            EXPECT_GT(p.y, 1.60f * k) << j;
            EXPECT_LT(p.y, 1.95f * k) << j;
            EXPECT_LT(std::fabs(p.x), 0.16f * k) << j;
            EXPECT_LT(std::fabs(p.z), 0.17f * k) << j;
            top = std::max(top, p.y);
            const float x = v[j].u * 256.0f, y = v[j].v * 256.0f;
            EXPECT_TRUE(x >= kit::kHairCap.x0 && x <= kit::kHairCap.x1 && y >= kit::kHairCap.y0 &&
                        y <= kit::kHairCap.y1)
                << j;
        }
        EXPECT_GT(top, 1.86f * k);  // over the crown
    }
}

// ------------------------------------------------------------ kits

TEST_F(ScenePeopleData, KitsCarryTheTeamColourOfTheirColourClass) {
    const std::vector<std::vector<uint8_t>> headers = TeamHeaders();
    ASSERT_EQ(406u, headers.size());
    std::map<int, uint16_t> colourOfClass;
    for (int team = 0; team < 406; ++team)
        for (int worn = 0; worn < 2; ++worn) {
            const std::string name = KitName(team, worn);
            std::unique_ptr<CRgbImage> img = Picture(name);
            ASSERT_NE(nullptr, img) << name;
            ASSERT_EQ(kit::kKitW, img->m_width) << name;
            ASSERT_EQ(kit::kKitH, img->m_height) << name;
            ASSERT_EQ(16, img->m_bpp) << name;
            const uint16_t c = Pixel16(*img, kit::kColourX, kit::kColourY);
            // The test pixel is the shirt's colour: it covers (at least) a
            // half of the front, less the trims, under any pattern.
            int same = 0, all = 0;
            for (int y = kit::kShirtFront.y0; y < kit::kShirtFront.y1; ++y)
                for (int x = kit::kShirtFront.x0; x < kit::kShirtFront.x1; ++x, ++all) same += Pixel16(*img, x, y) == c;
            EXPECT_GE(same * 10, all * 4) << name;
            const int cls = worn == 0 ? headers[(size_t)team][0] >> 4 : headers[(size_t)team][0] & 15;
            if (worn == 1 && (headers[(size_t)team][0] >> 4) == cls) continue;  // a swapped second kit
            auto it = colourOfClass.find(cls);
            if (it == colourOfClass.end()) {
                colourOfClass[cls] = c;
            } else {
                EXPECT_EQ(it->second, c) << name << " class " << cls;
            }
        }
    // Different classes look different, and the classes the officials avoid
    // are the colours they avoid: 1 and 5 blue, 6 black, 8 yellow.
    std::set<uint16_t> distinct;
    for (const auto& e : colourOfClass) distinct.insert(e.second);
    EXPECT_EQ(colourOfClass.size(), distinct.size());
    auto rgb = [&](int cls, int* r, int* g, int* b) {
        ASSERT_TRUE(colourOfClass.count(cls)) << cls;
        Rgb(colourOfClass[cls], r, g, b);
    };
    int r, g, b;
    for (int cls : {1, 5}) {
        rgb(cls, &r, &g, &b);
        EXPECT_GT(b, r + 40) << cls;
        EXPECT_GT(b, g) << cls;
    }
    rgb(6, &r, &g, &b);
    EXPECT_LT(r + g + b, 120);
    rgb(8, &r, &g, &b);
    EXPECT_GT(r, 200);
    EXPECT_GT(g, 180);
    EXPECT_LT(b, 100);
}

// Paints shirt number 10 of a style onto a kit's back the way the kit
// composition does and measures how much of it stands out from the shirt.
class NumberOnKit {
public:
    explicit NumberOnKit(const std::vector<uint8_t>& sheet) : m_canvas(256, 256, 16) {
        m_sprite.LoadSprite("number_10", 1.0f);
        m_image.Load(sheet.data(), sheet.size(), false);
        m_sprite.SetCurrentImage(&m_image);
        m_g.SetImage(&m_canvas);
    }
    ASprite& Sprite() { return m_sprite; }
    // Share of the number's box whose brightness differs from the shirt's by 60 or more.
    double Contrast(CRgbImage& kitPicture, int frame) {
        m_g.DrawRegion(&kitPicture, 0, 0, kitPicture.m_width, kitPicture.m_height, 0, 0, 0, 0);
        const int w = m_sprite.GetFrameWidth(frame), h = m_sprite.GetFrameHeight(frame);
        const int x = kit::kNumberCX - w / 2, y = kit::kNumberCY - h / 2;
        const int shirt = Luma(Pixel16(m_canvas, x, y));
        m_sprite.PaintFrame(&m_g, frame, x, y, 0, 0, 0);
        int standing = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) standing += std::abs(Luma(Pixel16(m_canvas, i, j)) - shirt) >= 60;
        return w * h > 0 ? (double)standing / (w * h) : 0.0;
    }

    // Composes a whole kit texture: kit, boots, skin, hair and number.
    void Compose(CRgbImage& kitPicture, CRgbImage& boots, CRgbImage& skin, CRgbImage& hair, int frame) {
        m_g.DrawRegion(&kitPicture, 0, 0, kitPicture.m_width, kitPicture.m_height, 0, 0, 0, 0);
        m_g.DrawRegion(&boots, 0, 0, boots.m_width, boots.m_height, 0, kit::kBootsX, kit::kBootsY, 0);
        m_g.DrawRegion(&skin, 0, 0, skin.m_width, skin.m_height, 0, kit::kSkinX, kit::kSkinY, 0);
        m_g.DrawRegion(&hair, 0, 0, hair.m_width, hair.m_height, 0, kit::kSkinX, kit::kSkinY, 0);
        const int w = m_sprite.GetFrameWidth(frame), h = m_sprite.GetFrameHeight(frame);
        m_sprite.PaintFrame(&m_g, frame, kit::kNumberCX - w / 2, kit::kNumberCY - h / 2, 0, 0, 0);
    }
    const CMutableImage& Canvas() const { return m_canvas; }

private:
    ASprite m_sprite;
    CRgbImage m_image;
    CMutableImage m_canvas;
    CGraphicsT<unsigned short, 16> m_g;
};

TEST_F(ScenePeopleData, ShirtNumbersStandOutOnEveryKit) {
    const std::vector<uint8_t> styles = ReadGameFile("PlayerNumber.bin");
    ASSERT_GE(styles.size(), 3u + 406u);
    const std::vector<uint8_t> sheet = ReadGameFile("number_10.gtx");
    ASSERT_FALSE(sheet.empty());
    NumberOnKit paint(sheet);
    double worst = 1.0;
    std::string worstKit;
    for (int team = 0; team < 406; ++team)
        for (int worn = 0; worn < 2; ++worn) {
            if (team == 13 || team == 170 || team == 171) continue;  // their own number sets
            const int style = worn == 0 ? styles[3 + (size_t)team] & 15 : styles[3 + (size_t)team] >> 4;
            ASSERT_LT(style * 99 + 98, kit::kStyleFrames) << team;
            std::unique_ptr<CRgbImage> img = Picture(KitName(team, worn));
            ASSERT_NE(nullptr, img);
            const double c = paint.Contrast(*img, style * 99 + 9);
            if (c < worst) {
                worst = c;
                worstKit = KitName(team, worn);
            }
        }
    std::printf("least contrasting number: %.2f of its box on %s\n", worst, worstKit.c_str());
    EXPECT_GT(worst, 0.25) << worstKit;
}

// A few composed kit textures side by side, beside the data folder, for a look.
TEST_F(ScenePeopleData, ComposedKitsForALook) {
    const std::vector<uint8_t> styles = ReadGameFile("PlayerNumber.bin");
    ASSERT_GE(styles.size(), 3u + 406u);
    NumberOnKit paint(ReadGameFile("number_10.gtx"));
    std::unique_ptr<CRgbImage> boots = Picture("Texture\\Texture_Shoe_01_03.gtx");
    std::unique_ptr<CRgbImage> skin = Picture("Texture\\Texture_SkinHair2.gtx");
    std::unique_ptr<CRgbImage> hair = Picture("Texture_SkinHair_1.gtx");
    ASSERT_TRUE(boots && skin && hair);
    const int teams[4] = {83, 84, 120, 200};
    const int kW = 256 * 5;
    std::vector<uint8_t> rgb((size_t)kW * 256 * 3, 0);
    for (int k = 0; k < 5; ++k) {
        std::unique_ptr<CRgbImage> kitPicture = Picture(k < 4 ? KitName(teams[k], k % 2) : "Texture\\Texture_gk_A.gtx");
        ASSERT_NE(nullptr, kitPicture);
        const int style = k < 4 ? (k % 2 ? styles[3 + (size_t)teams[k]] >> 4 : styles[3 + (size_t)teams[k]] & 15) : 0;
        paint.Compose(*kitPicture, *boots, *skin, *hair, style * 99 + (k < 4 ? 9 : 0));
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                int r, g, b;
                Rgb(Pixel16(paint.Canvas(), x, y), &r, &g, &b);
                uint8_t* p = &rgb[((size_t)y * kW + (size_t)k * 256 + x) * 3];
                p[0] = (uint8_t)r;
                p[1] = (uint8_t)g;
                p[2] = (uint8_t)b;
            }
    }
    const std::string artifacts = std::string(std::getenv("TOLVANE_DATA_DIR")) + "/../artifacts";
    ::mkdir(artifacts.c_str(), 0755);
    EXPECT_TRUE(testpng::WritePng(artifacts + "/kits.png", rgb, kW, 256, 3, false));
}

TEST_F(ScenePeopleData, NumberSpriteHasEveryFrameTheKitsPaint) {
    ASprite s;
    s.LoadSprite("number_10", 1.0f);
    ASSERT_GE(s.GetFrameCount(), kit::kNumberFrameCount);
    // Ordinary styles 0-7 and the special sets (bases 793, 893, 1,094,
    // 1,193, 1,292; the keeper of a second-kit team 171 uses style 2).
    std::vector<int> bases;
    for (int st = 0; st < 8; ++st) bases.push_back(st * 99);
    for (int b : {793, 893, 1094, 1193, 1292}) bases.push_back(b);
    for (int b : bases)
        for (int n = 1; n <= 99; ++n) {
            const int f = b + n - 1;
            ASSERT_GT(s.GetFrameWidth(f), 0) << f;
            ASSERT_GT(s.GetFrameHeight(f), 0) << f;
            // Two digits are wider than one, and fit the back of the shirt.
            if (n >= 10) {
                EXPECT_GT(s.GetFrameWidth(f), s.GetFrameWidth(b)) << f;
            }
            EXPECT_LE(s.GetFrameWidth(f), kit::kShirtBack.W()) << f;
            EXPECT_LE(s.GetFrameHeight(f), 48) << f;
        }
}

TEST_F(ScenePeopleData, KitPicturesOfKeepersSkinsHairBootsBenchAndOfficials) {
    struct Pic {
        std::string name;
        int w, h;
    };
    std::vector<Pic> pics;
    char name[64];
    for (int i = 0; i < 9; ++i) {
        std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c.gtx", 'A' + i);
        pics.push_back({name, kit::kKitW, kit::kKitH});
        std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c_MEA.gtx", 'A' + i);
        pics.push_back({name, kit::kKitW, kit::kKitH});
    }
    for (int i = 1; i <= 5; ++i) pics.push_back({"Texture\\Texture_SkinHair" + std::to_string(i) + ".gtx", kit::kSkinW, kit::kSkinH});
    for (int g = 1; g <= 4; ++g)
        for (int s = 1; s <= 6; ++s) {
            std::snprintf(name, sizeof name, "Texture\\Texture_Shoe_%02d_%02d.gtx", g, s);
            pics.push_back({name, kit::kBootsW, kit::kBootsH});
        }
    for (int i = 5; i <= 8; ++i) {
        std::snprintf(name, sizeof name, "Texture\\Texture_Shoe_%02d.gtx", i);
        pics.push_back({name, kit::kBootsW, kit::kBootsH});
    }
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(name, sizeof name, "benchplayer_cloth_%02d.gtx", i);
        pics.push_back({name, kit::kKitW, kit::kKitH});
    }
    for (const char* c : {"Black", "Blue", "Yellow"}) {
        pics.push_back({std::string("Arbitre") + c + "_cloth.gtx", kit::kKitW, kit::kKitH});
        pics.push_back({std::string(c) + "_face.gtx", kit::kSkinW, kit::kAtlas});
    }
    for (const Pic& p : pics) {
        std::unique_ptr<CRgbImage> img = Picture(p.name);
        ASSERT_NE(nullptr, img) << p.name;
        EXPECT_EQ(p.w, img->m_width) << p.name;
        EXPECT_EQ(p.h, img->m_height) << p.name;
        EXPECT_EQ(16, img->m_bpp) << p.name;
    }
    // Hair colours: opaque over the crown, see-through over the eyes.
    for (int i = 0; i < 5; ++i) {
        std::unique_ptr<CRgbImage> img = Picture("Texture_SkinHair_" + std::to_string(i) + ".gtx");
        ASSERT_NE(nullptr, img) << i;
        ASSERT_EQ(32, img->m_bpp);
        EXPECT_EQ(kit::kSkinW, img->m_width);
        EXPECT_EQ(kit::kSkinH, img->m_height);
        auto alpha = [&](const kit::Rect& r, int dx, int dy) {
            return img->m_pixels[(size_t)(r.y0 - kit::kSkinY + dy) * img->m_pitch + (size_t)(r.x0 - kit::kSkinX + dx) * 4 + 3];
        };
        EXPECT_EQ(255, alpha(kit::kHeadTop, 10, 10));
        EXPECT_EQ(255, alpha(kit::kHairCap, 10, 5));
        EXPECT_EQ(0, alpha(kit::kFace, 12, 17));
    }
    // Keeper kits: E is the dark one (white names), the others light.
    for (int i = 0; i < 6; ++i) {
        std::snprintf(name, sizeof name, "Texture\\Texture_gk_%c.gtx", 'A' + i);
        std::unique_ptr<CRgbImage> img = Picture(name);
        ASSERT_NE(nullptr, img);
        const int l = Luma(Pixel16(*img, kit::kNumberCX, kit::kNumberCY));
        if (i == 4) {
            EXPECT_LT(l, 80) << name;
        } else {
            EXPECT_GT(l, 120) << name;
        }
    }
    // The officials' three kits differ; their shoes are dark.
    std::set<uint16_t> shirts;
    for (const char* c : {"Black", "Blue", "Yellow"}) {
        shirts.insert(Pixel16(*Picture(std::string("Arbitre") + c + "_cloth.gtx"), kit::kColourX, kit::kColourY));
        EXPECT_LT(Luma(Pixel16(*Picture(std::string(c) + "_face.gtx"), 10, 10)), 60) << c;
    }
    EXPECT_EQ(3u, shirts.size());
    // Name fonts of teams 170 and 171 (archive names ignore case).
    for (const char* f : {"menu_2011\\font_11_EG", "menu_2011\\font_11_SA"}) {
        ASprite s;
        s.LoadSprite(f, 1.0f);
        EXPECT_GT(s.GetFrameCount(), 60) << f;
        EXPECT_FALSE(ReadGameFile(std::string(f) + ".gtx").empty()) << f;
    }
}

// ------------------------------------------------------------ side lines

TEST_F(ScenePeopleData, SideLineMeshesLoadAndNameTexturesThatExist) {
    const char* const meshes[] = {"cameraman_1.mesh", "cameraman_2.mesh",   "cameraman_3.mesh",
                                  "Security_sit1.mesh", "Security_sit2.mesh", "Security_stand1.mesh",
                                  "Security_stand2.mesh", "camera_big.mesh",  "benchplayer_n1.mesh",
                                  "bench_00.mesh",      "bench_12.mesh",      "bench.mesh"};
    for (const char* m : meshes) {
        SCOPED_TRACE(m);
        CM3DXMesh mesh;
        ASSERT_EQ(0, mesh.Load(m, &m_dev, (CM3DTextureManager*)nullptr, false));
        ASSERT_GT(mesh.m_nSubsetCount, 0);
        float lo = 1e9f;
        const M3DXVertex_XYZNT* v = (const M3DXVertex_XYZNT*)mesh.m_pVertices;
        for (int i = 0; i < mesh.m_nVertexCount; ++i) lo = std::min(lo, v[i].pos.y);
        EXPECT_NEAR(0.0f, lo, 0.0005f);  // standing on the ground
        for (int s = 0; s < mesh.m_nSubsetCount; ++s) {
            const std::string t = mesh.m_pSubsets[s].szTextureName;
            if (t == "bench.gtx") continue;  // the dugout is loaded but never drawn
            EXPECT_TRUE(!ReadGameFile("pvr\\" + t).empty() || !ReadGameFile(t).empty()) << t;
        }
    }
    // Textures the match state queues by name, and the ones made from files.
    for (const char* t : {"pvr\\camera_1.pvr", "pvr\\camera_2.pvr", "pvr\\reporter1.pvr", "pvr\\reporter2.pvr",
                          "pvr\\cameraman_3.pvr", "pvr\\camera_big.pvr", "pvr\\referee_flag.pvr", "pvr\\s_chair.pvr",
                          "pvr\\Security1.pvr", "pvr\\Security2.pvr", "pvr\\gloves1.pvr", "pvr\\gloves2.pvr",
                          "pvr\\gloves3.pvr", "pvr\\gloves4.pvr"}) {
        std::vector<uint8_t> bytes = ReadGameFile(t);
        PvrFile pvr;
        EXPECT_TRUE(ParsePvr(bytes.data(), bytes.size(), &pvr)) << t;
        EXPECT_NE(0u, pvr.glFormat) << t;
    }
    for (int b = 1; b <= 17; ++b) {
        char name[48];
        std::snprintf(name, sizeof name, "pvr\\football_%02d_iphone.pvr", b);
        std::vector<uint8_t> bytes = ReadGameFile(name);
        PvrFile pvr;
        EXPECT_TRUE(ParsePvr(bytes.data(), bytes.size(), &pvr)) << name;
    }
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "benchplayer_n" + std::to_string(i) + ".gtx";
        std::vector<uint8_t> bytes = ReadGameFile(name);
        GtxTexture tex;
        EXPECT_TRUE(ParseGtxTexture(bytes.data(), bytes.size(), false, &tex)) << name;
    }
}

// Shadows and markers: alpha pictures whose shape is where the quads of the
// presenter expect it.
TEST_F(ScenePeopleData, ShadowAndMarkerPictures) {
    auto alphaAt = [](const GtxTexture& t, float u, float v) {
        const int x = std::min(t.header.width - 1, (int)(u * t.header.width));
        const int y = std::min(t.header.height - 1, (int)(v * t.header.height));
        return t.data[((size_t)y * t.header.width + x) * 4 + 3];
    };
    std::map<std::string, GtxTexture> tex;
    for (const char* n : {"PShadow2.gtx", "BallShadow.gtx", "x.gtx", "PlayerID1.gtx", "PlayerDirArrow.gtx",
                          "FlashLight_128.gtx", "ta_trace.gtx"}) {
        std::vector<uint8_t> bytes = ReadGameFile(n);
        ASSERT_TRUE(ParseGtxTexture(bytes.data(), bytes.size(), false, &tex[n])) << n;
        ASSERT_EQ(32, tex[n].bpp) << n;
    }
    // The player's shadow is darkest at his feet (v = 0.078) and fades away.
    EXPECT_GT(alphaAt(tex["PShadow2.gtx"], 0.5f, 0.1f), alphaAt(tex["PShadow2.gtx"], 0.5f, 0.7f));
    EXPECT_EQ(0, alphaAt(tex["PShadow2.gtx"], 0.02f, 0.9f));
    EXPECT_GT(alphaAt(tex["BallShadow.gtx"], 0.5f, 0.5f), 150);
    EXPECT_EQ(0, alphaAt(tex["BallShadow.gtx"], 0.0f, 0.0f));
    EXPECT_GT(alphaAt(tex["PlayerID1.gtx"], 0.5f, 0.1f), 100);  // the ring
    EXPECT_EQ(0, alphaAt(tex["PlayerID1.gtx"], 0.5f, 0.5f));    // its hole
    // The arrow fills the quad's corner of the texture (u < 0.1875, v < 0.25).
    EXPECT_GT(alphaAt(tex["PlayerDirArrow.gtx"], 0.15f, 0.125f), 100);
    EXPECT_EQ(0, alphaAt(tex["PlayerDirArrow.gtx"], 0.5f, 0.5f));
    EXPECT_GT(alphaAt(tex["FlashLight_128.gtx"], 0.125f, 0.5f), 200);
    EXPECT_GT(alphaAt(tex["ta_trace.gtx"], 0.5f, 0.5f), 50);
}

}  // namespace
