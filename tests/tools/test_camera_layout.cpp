// The fixed stadium cameras of the sample data: one 192-byte record per
// stadium, and in every stadium each camera of the walk-out frames the people
// that the walk-out places for its steps (the file heads in the tunnel, the
// walkers, the line-up), the crowd camera looks at fans standing above the
// ground, and the stadium views keep the centre spot in the picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"

namespace {

const int kStadiums = 16;
const int kCameras = 16;
const int kRecordBytes = 192;

struct V3 {
    double x, y, z;
};

struct Cam {
    V3 pos, target;
};

std::vector<uint8_t> ReadLayout()
{
    CMemoryStream s("CameraLayout_Entrance.bin");
    const uint8_t* p = s.GetBuffer();
    return p ? std::vector<uint8_t>(p, p + s.GetLength()) : std::vector<uint8_t>();
}

int I16(const std::vector<uint8_t>& b, size_t at) { return (int16_t)(uint16_t)(b[at] | (b[at + 1] << 8)); }

Cam CameraOf(const std::vector<uint8_t>& b, int stadium, int id)
{
    const size_t at = (size_t)stadium * kRecordBytes + (size_t)id * 12;
    return Cam{{(double)I16(b, at), (double)I16(b, at + 2), (double)I16(b, at + 4)},
               {(double)I16(b, at + 6), (double)I16(b, at + 8), (double)I16(b, at + 10)}};
}

const double kPi = 3.14159265358979;
double Deg(double r) { return r * 180.0 / kPi; }

// Horizontal and vertical angle (degrees) of point p off the camera's axis.
void OffAxis(const Cam& c, const V3& p, double* horizontal, double* vertical, double* ahead)
{
    const double dx = c.target.x - c.pos.x, dy = c.target.y - c.pos.y, dz = c.target.z - c.pos.z;
    const double vx = p.x - c.pos.x, vy = p.y - c.pos.y, vz = p.z - c.pos.z;
    double h = Deg(std::atan2(vx, vz) - std::atan2(dx, dz));
    while (h > 180.0)
        h -= 360.0;
    while (h < -180.0)
        h += 360.0;
    *horizontal = std::fabs(h);
    const double dPitch = std::atan2(dy, std::sqrt(dx * dx + dz * dz));
    const double vPitch = std::atan2(vy, std::sqrt(vx * vx + vz * vz));
    *vertical = std::fabs(Deg(vPitch - dPitch));
    *ahead = dx * vx + dy * vy + dz * vz;
}

// Where the walk-out puts people (render units, chest height 150).
std::vector<V3> TunnelHeads() { return {{-224, 150, -8736}, {224, 150, -8736}}; }
std::vector<V3> WalkHeads() { return {{-144, 150, -5856}, {144, 150, -5856}}; }
std::vector<V3> LineUp(int side, int first, int last)
{
    std::vector<V3> v;
    for (int i = first; i <= last; ++i)
        v.push_back({(side == 1 ? 1.0 : -1.0) * (352 + 120 * i), 150, -1792});
    return v;
}

struct FramingCase {
    const char* what;
    int camera;
    std::vector<V3> people;
};

// Reads the game's files from the sample data's archive.
class CameraLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("TOLVANE_DATA_DIR");
        struct stat st;
        if (!dir || stat((std::string(dir) + "/res.pak").c_str(), &st) != 0)
            GTEST_SKIP() << "no sample data";
        InitPathRoots();
        ASSERT_EQ(m_res.Open("res.pak"), 1);
        m_mgr.AddResFile(&m_res, 1);
        SetGameResourceManager(&m_mgr);
    }
    void TearDown() override { SetGameResourceManager(nullptr); }

    CResFile m_res;
    CResourceManager m_mgr;
};

}  // namespace

TEST_F(CameraLayout, HoldsOneRecordOfSixteenCamerasPerStadium)
{
    const std::vector<uint8_t> b = ReadLayout();
    ASSERT_EQ(b.size(), (size_t)(kStadiums * kRecordBytes));
    for (int s = 0; s < kStadiums; ++s) {
        for (int c = 0; c < kCameras; ++c) {
            const Cam cam = CameraOf(b, s, c);
            SCOPED_TRACE("stadium " + std::to_string(s) + " camera " + std::to_string(c));
            EXPECT_GT(cam.pos.y, 0.0) << "eye above the ground";
            EXPECT_GE(cam.target.y, 0.0);
            const double d = std::hypot(cam.target.x - cam.pos.x, cam.target.z - cam.pos.z);
            EXPECT_GT(d, 200.0) << "a camera needs a direction to look in";
        }
    }
    // Stadiums differ: the bowl cameras of a bigger stadium stand further out.
    EXPECT_NE(CameraOf(b, 0, 0).pos.x, CameraOf(b, 4, 0).pos.x);
}

TEST_F(CameraLayout, WalkOutCamerasFrameThePeopleOfTheirSteps)
{
    const std::vector<uint8_t> b = ReadLayout();
    ASSERT_EQ(b.size(), (size_t)(kStadiums * kRecordBytes));
    const FramingCase cases[] = {
        {"tunnel, facing the files", 3, TunnelHeads()},
        {"tunnel, along the files", 4, TunnelHeads()},
        {"tunnel mouth", 15, TunnelHeads()},
        {"walk, in front", 6, WalkHeads()},
        {"walk, side", 7, WalkHeads()},
        {"walk, low", 8, WalkHeads()},
        {"walk, high behind", 9, WalkHeads()},
        {"walk, far stand", 10, WalkHeads()},
        {"line-up pan, first players", 11, LineUp(1, 8, 10)},
        {"line-up, high", 12, LineUp(0, 0, 10)},
        {"line-up, high (other side)", 12, LineUp(1, 0, 10)},
        {"stadium view 0", 0, {{0, 0, 0}}},
        {"stadium view 1", 1, {{0, 0, 0}}},
        {"stadium view 2", 2, {{0, 0, 0}}},
        {"wide 13", 13, {{0, 0, 0}}},
        {"wide 14", 14, {{0, 0, 0}}},
    };
    for (int s = 0; s < kStadiums; ++s) {
        for (const FramingCase& fc : cases) {
            const Cam cam = CameraOf(b, s, fc.camera);
            for (const V3& p : fc.people) {
                SCOPED_TRACE(std::string(fc.what) + ", stadium " + std::to_string(s) + ", point x " +
                             std::to_string((int)p.x));
                double h, v, ahead;
                OffAxis(cam, p, &h, &v, &ahead);
                EXPECT_GT(ahead, 0.0);
                EXPECT_LT(h, 28.0) << "inside the picture's width";
                EXPECT_LT(v, 10.0) << "inside the picture's height";
            }
        }
    }
}

TEST_F(CameraLayout, MirroredLineUpShotFramesTheOtherSide)
{
    // Step 30 films from camera 11's target toward its position, both moved
    // 2400 toward -x: the line-up of the -x side.
    const std::vector<uint8_t> b = ReadLayout();
    ASSERT_EQ(b.size(), (size_t)(kStadiums * kRecordBytes));
    for (int s = 0; s < kStadiums; ++s) {
        const Cam c = CameraOf(b, s, 11);
        const Cam mirrored{{c.target.x - 2400, c.pos.y, c.target.z}, {c.pos.x - 2400, c.target.y, c.pos.z}};
        for (const V3& p : LineUp(0, 3, 6)) {
            double h, v, ahead;
            OffAxis(mirrored, p, &h, &v, &ahead);
            EXPECT_GT(ahead, 0.0);
            EXPECT_LT(h, 28.0);
            EXPECT_LT(v, 10.0);
        }
    }
}

TEST_F(CameraLayout, CrowdCameraLooksAtFansStandingAboveTheGround)
{
    // The fans stand at the crowd camera's target plus these offsets.
    const V3 offsets[] = {{40, -192, 0},   {-40, -192, 0},  {96, -192, 32},  {-24, -192, 32}, {-16, -208, -32},
                          {28, -190, 40}, {-52, -190, 40}, {52, -208, -32}, {-28, -216, -40}};
    const std::vector<uint8_t> b = ReadLayout();
    ASSERT_EQ(b.size(), (size_t)(kStadiums * kRecordBytes));
    for (int s = 0; s < kStadiums; ++s) {
        const Cam c = CameraOf(b, s, 5);
        for (const V3& o : offsets) {
            const V3 feet{c.target.x + o.x, c.target.y + o.y, c.target.z + o.z};
            EXPECT_GE(feet.y, 0.0);
            double h, v, ahead;
            OffAxis(c, V3{feet.x, feet.y + 150, feet.z}, &h, &v, &ahead);
            EXPECT_GT(ahead, 0.0);
            EXPECT_LT(h, 28.0);
        }
        // Close enough for a close-up.
        EXPECT_LT(std::hypot(c.target.x - c.pos.x, c.target.z - c.pos.z), 800.0);
    }
}
