// Positional gains of mono voices: distance laws, cone, panning and Doppler.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/murv/src/DriverCallback.h"
#include "tests/engine/murv/src/MurvTestUtil.h"

using namespace murv;

namespace {

// Checks the positional arithmetic of mono voices with hand-computed values, where 16384 stands
// for 1.0. Most tests put a listener at the origin, looking along -z with +y up, so that +x is to
// its right, and pass it with one voice to a single gain, pan or pitch function. The last test
// sets a position on a real voice and reads the combined result from the mixer's output.
MixContext Listener(int model = DISTANCE_INVERSE_CLAMPED)
{
    MixContext m;
    m.distanceModel = model;
    m.listener.at[2] = -1.0f;
    m.listener.up[1] = 1.0f;
    return m;
}

// Sets the position and leaves every other parameter at its default, which the tests then change
// as needed.
Voice3DParameters At(float x, float y, float z)
{
    Voice3DParameters v;
    v.position[0] = x;
    v.position[1] = y;
    v.position[2] = z;
    return v;
}

TEST(PositionalTest, DistanceLaws)
{
    struct Case {
        const char* what;
        int model;
        float reference, maximum, rolloff, distance;
        int gain;
    };
    // The largest float value, so the maximum distance plays no part in these cases.
    const float big = 3.4028235e38f;
    // The inverse law is reference / (reference + rolloff x (distance - reference)): at 4 away, 1
    // / (1 + 3) gives 4096. Linear falls evenly from reference to maximum: (6 - 1) / 10 leaves
    // half, 8192. Unclamped, it exceeds 1.0 inside the reference: 1.05 gives 17203. Equal
    // reference and maximum would divide by zero and give 1.0 instead.
    const Case cases[] = {
        {"inverse clamped, 4 away", 2, 1, big, 1, 4.0f, 4096},
        {"inverse clamped, inside the reference", 2, 1, big, 1, 0.5f, 16384},
        {"linear 1..11, halfway", 3, 1, 11, 1, 6.0f, 8192},
        {"linear 1..11, beyond", 3, 1, 11, 1, 20.0f, 0},
        {"linear 1..11, inside the reference", 3, 1, 11, 1, 0.5f, 17203},
        {"linear clamped, inside the reference", 4, 1, 11, 1, 0.5f, 16384},
        {"linear without room", 3, 5, 5, 1, 2.0f, 16384},
        {"inverse, 2 away", 1, 1, big, 1, 2.0f, 8192},
        {"exponent, 2 away, rolloff 2", 5, 1, big, 2, 2.0f, 4096},
        {"exponent without rolloff", 5, 1, big, 0, 2.0f, 16384},
        {"none", 0, 1, big, 1, 100.0f, 16384},
        {"unknown model", 9, 1, big, 1, 100.0f, 16384},
        // The exponent law is unbounded at the voice: capped at 4.0.
        {"exponent at distance 0", 5, 1, big, 1, 0.0f, 65536},
        {"inverse with a tiny divisor", 1, 1, big, 1, 0.0001f, 65536},
        {"inverse, rolloff 100, twice the gain", 1, 1, big, 100, 0.995f, 32767},
        {"inverse, rolloff 100, five times the gain", 1, 1, big, 100, 0.992f, 65536},
    };
    for (const Case& c : cases) {
        Voice3DParameters v = At(0, 0, -c.distance);
        v.referenceDistance = c.reference;
        v.maxDistance = c.maximum;
        v.rolloff = c.rolloff;
        EXPECT_EQ(GetDistanceGain(v, Listener(c.model)), c.gain) << c.what;
    }
}

TEST(PositionalTest, Panning)
{
    struct Case {
        const char* what;
        Voice3DParameters voice;
        int left, right;
    };
    // A relative position is already measured from the listener, so negative x means left without
    // further conversion.
    Voice3DParameters relativeLeft = At(-3, 0, 0);
    relativeLeft.relative = 1;
    const Case cases[] = {
        {"10 to the right", At(10, 0, 0), 0, 16384},
        {"10 to the left", At(-10, 0, 0), 16384, 0},
        {"straight ahead", At(0, 0, -5), 11585, 11585},
        {"at the listener", At(0, 0, 0), 11585, 11585},
        {"relative, to the left", relativeLeft, 16384, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows up an output that was not written, since 0 is a valid result.
        int l = -1, r = -1;
        // Pan depends on direction and not on distance. In the centre both sides get 16384 x
        // 0.7071 = 11585, and a voice exactly at the listener, which has no direction, counts as
        // centred.
        GetStereoPanning(c.voice, Listener(), l, r);
        EXPECT_EQ(l, c.left) << c.what;
        EXPECT_EQ(r, c.right) << c.what;
    }
}

TEST(PositionalTest, Cone)
{
    struct Case {
        float degreesOff;
        int gain;
    };
    // Cone angles are full widths, so 90 and 180 mean 45 and 90 degrees off the axis. At 60
    // degrees a third of the way is covered: 1 - 0.75 / 3 = 0.75, or 12288.
    const Case cases[] = {{0, 16384}, {30, 16384}, {60, 12288}, {100, 4096}, {180, 4096}};
    for (const Case& c : cases) {
        Voice3DParameters v = At(0, 0, 0);
        v.coneInner = 90;
        v.coneOuter = 180;
        v.coneOuterGain = 0.25f;
        v.direction[2] = 1;
        MixContext m = Listener();
        const double a = c.degreesOff * M_PI / 180.0;
        // The listener circles the voice at radius 10, starting on its +z axis. The tolerance of 1
        // absorbs rounding in the sine and cosine.
        m.listener.position[0] = (float)(10 * std::sin(a));
        m.listener.position[2] = (float)(10 * std::cos(a));
        EXPECT_NEAR(GetDirectionalGain(v, m), c.gain, 1) << c.degreesOff;
    }
    // This voice points straight away from the listener, yet the default cone covers the full
    // circle and nothing is taken off.
    Voice3DParameters full = At(1, 0, 0);
    full.direction[0] = 1;
    EXPECT_EQ(GetDirectionalGain(full, Listener()), 16384) << "inner angle 360";
}

TEST(PositionalTest, Doppler)
{
    struct Case {
        const char* what;
        float velocity, factor;
        int pitch;
    };
    // The pitch is the speed of sound over itself minus the approach speed: 343.3 / 308.97 =
    // 1.111, or 18204. At 330 this would be about 25.8, but the result is held near 2.9. From the
    // speed of sound upwards no shift is applied.
    const Case cases[] = {
        {"approaching at a tenth of the speed of sound", 34.33f, 1.0f, 18204},
        {"receding as fast", -34.33f, 1.0f, 14894},
        {"still", 0.0f, 1.0f, 16384},
        {"factor 0", 34.33f, 0.0f, 16384},
        {"faster than sound", 400.0f, 1.0f, 16384},
        {"nearly as fast as sound", 330.0f, 1.0f, 47513},
    };
    for (const Case& c : cases) {
        // The voice 10 in front of the listener, moving towards it (+z).
        Voice3DParameters v = At(0, 0, -10);
        v.velocity[2] = c.velocity;
        MixContext m = Listener();
        m.dopplerFactor = c.factor;
        EXPECT_EQ(GetDopplerPitch(v, m), c.pitch) << c.what;
    }
}

TEST(PositionalTest, AMonoVoiceIsPlacedInTheMix)
{
    murvtest::CaptureDriver driver;
    TrackParams p{1, 22050, 16, 22050};
    auto* v = static_cast<DriverCallbackSourceInterface*>(driver.CreateDriverSource(&p, nullptr, 0));
    float right[3] = {4, 0, 0};
    // Set before Play, so the opening ramp heads for the placed gains from its first step.
    v->Set3DParameter(SOURCE_3D_POSITION, right);
    // Samples of 16384 make each output value equal to the channel's gain.
    std::vector<int16_t> pcm(2000, 16384);
    v->UploadData(pcm.data(), 4000);
    v->Play();
    driver.Mix(200);
    // Distance 4 gives a quarter, panned fully right.
    EXPECT_EQ(v->GetCurrentGainLeft(), 0);
    EXPECT_EQ(v->GetCurrentGainRight(), 4096);
    std::vector<int16_t> out = driver.Mix(1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 4096);
}

}  // namespace
