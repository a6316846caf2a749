// A matrix track's pose at a time: the keys it blends and the blend, bit for
// bit, for tracks with even and uneven key spacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/m3d/M3DXAnimation.h"

namespace {

// The pose the keys give at time t when found by bisection over the key
// times: before the start the first key, past the end the last, on a key
// that key, else the blend of the two around t.
M3DXMatrix Expected(const std::vector<std::pair<int, M3DXMatrix>>& keys, int t)
{
    const int n = (int)keys.size();
    const M3DXMatrix* a = nullptr;
    const M3DXMatrix* b = nullptr;
    float f = 0.0f;
    if (t <= 0) {
        a = &keys[0].second;
    } else if (t >= keys[n - 1].first) {
        a = &keys[n - 1].second;
    } else {
        int lo = 0, hi = n - 1;
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (keys[mid].first == t) {
                a = &keys[mid].second;
                break;
            }
            if (t < keys[mid].first)
                hi = mid;
            else
                lo = mid;
        }
        if (!a) {
            const long long dt = (long long)keys[hi].first - keys[lo].first;
            f = dt > 0 ? (float)((long long)t - keys[lo].first) / (float)dt : 0.0f;
            a = &keys[lo].second;
            b = &keys[hi].second;
        }
    }
    M3DXMatrix out;
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14})
        out.m[i] = b ? f * b->m[i] + (1.0f - f) * a->m[i] : a->m[i];
    out.m[3] = out.m[7] = out.m[11] = 0.0f;
    out.m[15] = 1.0f;
    return out;
}

M3DXMatrix KeyMatrix(int k)
{
    M3DXMatrix m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = (float)((k * 37 + i * 11) % 29) * 0.173f - 2.0f + (float)k * 1e-3f;
    return m;
}

void ExpectSamePoses(CM3DXKeyFrameInterpolator_Matrix& track, const std::vector<std::pair<int, M3DXMatrix>>& keys,
                     const char* what)
{
    const int first = keys.front().first, last = keys.back().first;
    for (int t = std::min(first, 0) - 70; t <= last + 70; ++t) {
        M3DXMatrix got;
        track.GetMatrixKey(&got, t);
        const M3DXMatrix want = Expected(keys, t);
        ASSERT_EQ(0, std::memcmp(got.m, want.m, sizeof got.m)) << what << " at time " << t;
    }
}

TEST(KeyFrameLookup, EvenAndUnevenKeysGiveTheBisectedKeysBlend)
{
    struct Case {
        const char* what;
        std::vector<int> times;
    };
    const Case cases[] = {
        {"one key", {64}},
        {"two keys", {0, 64}},
        {"two keys late", {100, 164}},
        {"even from 0", {0, 64, 128, 192, 256, 320, 384}},
        {"even from a later start", {160, 224, 288, 352, 416}},
        {"even from before 0", {-96, -32, 32, 96, 160, 224}},
        {"even, odd step", {5, 12, 19, 26, 33, 40, 47, 54}},
        {"even, step 1", {3, 4, 5, 6, 7}},
        {"uneven", {0, 64, 128, 200, 256, 320}},
        {"uneven first step", {0, 30, 64, 128, 192}},
        {"repeated time", {0, 64, 64, 128}},
    };
    for (const Case& c : cases) {
        CM3DXKeyFrameInterpolator_Matrix track("bone", (int)c.times.size());
        std::vector<std::pair<int, M3DXMatrix>> keys;
        for (size_t i = 0; i < c.times.size(); ++i) {
            keys.emplace_back(c.times[i], KeyMatrix((int)i));
            track.AddMatrixKey(keys.back().second, c.times[i]);
        }
        ExpectSamePoses(track, keys, c.what);
    }
}

// Keys added after poses were taken: a track whose keys stop being evenly
// spaced, or whose keys are set anew, answers from the keys it has now.
TEST(KeyFrameLookup, KeysAddedOrSetAnewChangeTheAnswer)
{
    CM3DXKeyFrameInterpolator_Matrix track("bone", 8);
    std::vector<std::pair<int, M3DXMatrix>> keys;
    for (int i = 0; i < 4; ++i) {
        keys.emplace_back(i * 64, KeyMatrix(i));
        track.AddMatrixKey(keys.back().second, i * 64);
    }
    ExpectSamePoses(track, keys, "even");
    keys.emplace_back(250, KeyMatrix(4));
    track.AddMatrixKey(keys.back().second, 250);
    keys.emplace_back(320, KeyMatrix(5));
    track.AddMatrixKey(keys.back().second, 320);
    ExpectSamePoses(track, keys, "one step short");

    track.SetMatrixKeyCount(8);
    keys.clear();
    for (int i = 0; i < 6; ++i) {
        keys.emplace_back(10 + i * 32, KeyMatrix(i + 7));
        track.AddMatrixKey(keys.back().second, 10 + i * 32);
    }
    ExpectSamePoses(track, keys, "set anew, even");
}

}  // namespace
