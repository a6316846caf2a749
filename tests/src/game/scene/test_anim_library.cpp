// The player clip library: frame counts, loading at match start, on-demand
// clips, clean-up, mirror map and built-in turns.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "AnimTestSource.h"
#include "src/game/scene/ActNames.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

// Checks how the clip library loads, keeps and drops animation clips, and the lookup tables for
// mirrored clips and turns. The loading tests give a RecordingClipSource to the library, ask for
// clips and then inspect the loads, skeleton bindings and deletes the source noted. Clips come in
// two groups: those read by Initialize, which clean-up leaves alone, and those read on first
// request, which clean-up drops unless they are listed as playing. Several tests empty the
// source's load list after Initialize, so that later counts cover on-demand loads only.
TEST(AnimLibrary, FrameCountFromPeriod)
{
    // A period of 0 still gives one frame, and the first step comes at exactly 1024. Frames grow
    // more slowly than units of 1024: 20480 is 20 such units but gives 14.
    const struct {
        int period, frames;
    } cases[] = {{0, 1}, {1023, 1}, {1024, 2}, {5120, 4}, {2048, 2}, {20480, 14}};
    for (const auto& c : cases)
        EXPECT_EQ(c.frames, GetAnimationFrameCount(c.period)) << c.period;
}

TEST(AnimLibrary, InitializeLoadsPlayClipsAndMirroredClipsOnly)
{
    RecordingClipSource source;
    CPlayerAnimationLibrary lib;
    lib.Initialize(&source);
    // 0-128, 144 and 238-313: 129 + 1 + 76 clips, in increasing order.
    ASSERT_EQ(206u, source.loads.size());
    EXPECT_EQ("act\\000_WAIT.anim", source.loads.front());
    // The number in a file name is not always the clip number: this file, numbered 151, is clip
    // 313, the last one loaded.
    EXPECT_EQ("act\\151_ASKBALL_FLIP.anim", source.loads.back());
    // These are the ends of the loaded ranges; the list below takes the numbers just outside them,
    // where a wrong bound would show.
    for (int a : {0, 128, 144, 238, 313})
        EXPECT_TRUE(lib.IsLoaded(a)) << a;
    for (int a : {129, 143, 145, 200, 236, 237})
        EXPECT_FALSE(lib.IsLoaded(a)) << a;
    EXPECT_TRUE(source.maps.empty());  // clips of the match start are bound with the skeletons
    const _AnimationSetInfo* kick = lib.GetAnimationSetInfo(50);
    EXPECT_EQ(20 * 1024, kick->m_nPeriod);
    EXPECT_EQ(GetAnimationFrameCount(20 * 1024), kick->m_nFrames);
}

TEST(AnimLibrary, OnDemandClipLoadsOnceAndMapsEverySkeleton)
{
    RecordingClipSource source;
    CPlayerAnimationLibrary lib;
    lib.Initialize(&source);
    source.loads.clear();
    const _AnimationSetInfo* first = lib.GetAnimationSetInfo(200);
    ASSERT_NE(nullptr, first->m_pSet);
    ASSERT_EQ(1u, source.loads.size());
    EXPECT_EQ(std::string("act\\") + szActName[200], source.loads[0]);
    // A clip read on demand is bound at once to each of the 16 skeletons, in order 0 to 15.
    ASSERT_EQ(16u, source.maps.size());
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(first->m_pSet, source.maps[k].first);
        EXPECT_EQ(k, source.maps[k].second);
    }
    // Asked again: the same record, nothing loaded or bound again.
    EXPECT_EQ(first, lib.GetAnimationSetInfo(200));
    EXPECT_EQ(1u, source.loads.size());
    EXPECT_EQ(16u, source.maps.size());
}

TEST(AnimLibrary, AskBallAndNoClipNumbers)
{
    RecordingClipSource source;
    CPlayerAnimationLibrary lib;
    lib.Initialize(&source);
    source.loads.clear();
    // 144 lies among on-demand numbers but was already read by Initialize, and 237 has no clip, so
    // neither request may reach the source.
    EXPECT_NE(nullptr, lib.GetAnimationSetInfo(144)->m_pSet);
    EXPECT_EQ(nullptr, lib.GetAnimationSetInfo(237)->m_pSet);
    EXPECT_TRUE(source.loads.empty());
    // Numbers outside the library give an empty record.
    for (int a : {-1, 314, 100000}) {
        // The record pointer itself is valid even for bad numbers, so callers can test m_pSet
        // without checking the record first.
        EXPECT_EQ(nullptr, lib.GetAnimationSetInfo(a)->m_pSet) << a;
        EXPECT_EQ(0, lib.GetAnimationSetInfo(a)->m_nPeriod) << a;
    }
    // Clean-up never drops clip 144.
    lib.UpdateAndClearAnimationSetArray(nullptr, 0);
    // The playing list was null with a count of 0, so nothing in it protected the clip.
    EXPECT_TRUE(lib.IsLoaded(144));
}

TEST(AnimLibrary, CleanUpDropsOnlyUnplayedOnDemandClips)
{
    RecordingClipSource source;
    CPlayerAnimationLibrary lib;
    lib.Initialize(&source);
    for (int a : {130, 200, 230})
        lib.GetAnimationSetInfo(a);
    CM3DXAnimationSet* kept = lib.GetAnimationSetInfo(200)->m_pSet;
    // Only 200 protects an on-demand clip here. 2 and 50 belong to the match-start group, and -1
    // and 400 lie outside the library and must be passed over. Of 130, 200 and 230, two are
    // therefore deleted.
    const int playing[] = {200, 2, 50, -1, 400};
    lib.UpdateAndClearAnimationSetArray(playing, 5);
    EXPECT_TRUE(lib.IsLoaded(200));
    // The same set pointer shows that the clip was kept, not dropped and read again.
    EXPECT_EQ(kept, lib.GetAnimationSetInfo(200)->m_pSet);
    EXPECT_FALSE(lib.IsLoaded(130));
    EXPECT_FALSE(lib.IsLoaded(230));
    EXPECT_EQ(2u, source.deletes.size());
    // Play clips are never dropped.
    EXPECT_TRUE(lib.IsLoaded(2));
    EXPECT_TRUE(lib.IsLoaded(50));
    // A dropped clip comes back when asked for again.
    source.loads.clear();
    EXPECT_NE(nullptr, lib.GetAnimationSetInfo(130)->m_pSet);
    EXPECT_EQ(1u, source.loads.size());
}

TEST(AnimLibrary, UnreadableClipIsAOneFrameRecordWithoutSet)
{
    RecordingClipSource source;
    // This is the file of clip 198, which is read on demand, so the failure comes with the request
    // below and not during Initialize.
    source.FailOn("act\\SIN_CELE_01_T1.anim");
    CPlayerAnimationLibrary lib;
    lib.Initialize(&source);
    const _AnimationSetInfo* r = lib.GetAnimationSetInfo(198);
    EXPECT_EQ(nullptr, r->m_pSet);
    EXPECT_EQ(0, r->m_nPeriod);
    // One frame is also what GetAnimationFrameCount gives for a period of 0.
    EXPECT_EQ(1, r->m_nFrames);
    EXPECT_TRUE(source.maps.empty());
}

TEST(AnimLibrary, ReleaseFreesEveryLoadedClip)
{
    RecordingClipSource source;
    CPlayerAnimationLibrary lib;
    lib.Initialize(&source);
    lib.GetAnimationSetInfo(200);
    // 206 clips from Initialize plus clip 200 make 207, and each load must be matched by one
    // delete.
    const size_t loaded = source.loads.size();
    lib.Release();
    EXPECT_EQ(loaded, source.deletes.size());
    EXPECT_FALSE(lib.IsLoaded(0));
}

TEST(AnimLibrary, RefereeClipsLoadFromTheirOwnSource)
{
    RecordingClipSource players, referee;
    CPlayerAnimationLibrary lib;
    // The referee's clips are read first, so the Initialize call after it also shows that loading
    // the players leaves them alone.
    lib.InitializeReferee(&referee);
    lib.Initialize(&players);
    ASSERT_EQ(36u, referee.loads.size());
    EXPECT_EQ("referee_act\\stand_re.anim", referee.loads.front());
    EXPECT_EQ("referee_act\\Corner Kick_as_re.anim", referee.loads.back());
    for (int a = 0; a < kRefereeActionCount; ++a)
        EXPECT_NE(nullptr, lib.GetRefereeAnimationSetInfo(a)->m_pSet) << a;
    // Valid referee numbers are 0 to 35, so 36 is the first one past the end.
    EXPECT_EQ(nullptr, lib.GetRefereeAnimationSetInfo(36)->m_pSet);
    EXPECT_EQ(nullptr, lib.GetRefereeAnimationSetInfo(-1)->m_pSet);
    // Loading the players' library again keeps the referee's.
    lib.Initialize(&players);
    EXPECT_NE(nullptr, lib.GetRefereeAnimationSetInfo(0)->m_pSet);
    lib.Release();
    // Exactly 36 deletes means that neither call of Initialize freed or reloaded referee clips,
    // and that they are released through the source that loaded them.
    EXPECT_EQ(36u, referee.deletes.size());
}

TEST(AnimLibrary, MirrorMap)
{
    // Clips 15 and 17 share the target 311, so the map cannot be inverted. A clip without a mirror
    // returns itself, as do 300, already in the mirrored range, and the out-of-range -4.
    const struct {
        int clip, mirrored;
    } cases[] = {{5, 238}, {7, 240}, {13, 309}, {15, 311}, {17, 311}, {28, 247}, {29, 248}, {50, 265},
                 {128, 308}, {0, 0}, {2, 2}, {44, 44}, {144, 144}, {236, 236}, {300, 300}, {-4, -4}};
    for (const auto& c : cases)
        EXPECT_EQ(c.mirrored, GetMirroredAction(c.clip)) << c.clip;
    // Every mirrored file is the target of exactly the clips listed, and
    // 313 of none.
    std::set<int> targets;
    // An entry equal to its own index means no mirror, and the set merges shared targets.
    for (int a = 0; a < kUnmirroredActionCount; ++a)
        if (g_pActionMirrorMap[a] != a)
            targets.insert(g_pActionMirrorMap[a]);
    // 238 to 312 is 75 numbers, so 75 distinct targets within the bounds checked below means that
    // each of them is used.
    EXPECT_EQ(75u, targets.size());
    EXPECT_EQ(0u, targets.count(313));
    for (int t : targets) {
        EXPECT_GE(t, 238);
        EXPECT_LE(t, 312);
        // Mirrored files carry the "_FLIP" name.
        EXPECT_NE(std::string::npos, std::string(szActName[t]).find("_FLIP")) << t;
    }
}

TEST(AnimLibrary, BuiltInTurns)
{
    // The sign gives the direction, and half turns keep theirs: 255 gives 180 but 312 gives -180.
    // The out-of-range -1 and 314 give 0, the same as a clip without a turn.
    const struct {
        int clip, degrees;
    } cases[] = {{13, -90}, {14, 90}, {119, 180}, {124, -135}, {125, 135}, {255, 180}, {312, -180},
                 {0, 0},    {2, 0},   {50, 0},    {313, 0},    {-1, 0},    {314, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.degrees, GetActionRotAngle(c.clip)) << c.clip;
}

}  // namespace
