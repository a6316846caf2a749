// The sound director over a recording sound layer and a scripted game view:
// volumes, music rules, the effect filters and groups, nested pause, the
// two-phone relay and the layer's life cycle.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundTables.h"

namespace {

// Records every call; ids started by SndPlay count as playing until a stop
// reaches them or the test ends them.
class RecordingLayer : public ISoundLayer {
public:
    // The counter belongs to whoever creates the layer and has to outlive it, because the
    // destructor writes through the same pointer. It holds the number of layers alive right now,
    // which is how the tests see double creation or a missed delete.
    explicit RecordingLayer(int* alive) : m_alive(alive) { ++*m_alive; }
    ~RecordingLayer() override { --*m_alive; }

    void SndInit() override { calls.push_back("SndInit"); }
    void LoadSound(int id) override { calls.push_back("LoadSound " + std::to_string(id)); }
    void SndPlay(int id, int group, int loop, int) override
    {
        calls.push_back("SndPlay " + std::to_string(id) + " g" + std::to_string(group) + " l" + std::to_string(loop));
        plays.push_back({id, group});
        playing[id] = group;
    }
    // Crowd sounds are logged as an ordinary SndPlay in group 2 without looping, so tests find
    // them in the same lists as other effects. The first argument is dropped.
    void PlayCrowd(int, int id) override { SndPlay(id, 2, 0, 0); }
    // A sound here has no natural end: it plays until SndStopEffect, SndStop of its group or
    // SndStopAll removes it. IsDone and IsChangeCrowd are just the opposite of this answer.
    bool IsPlaying(int id) override { return playing.count(id) != 0; }
    bool IsDone(int id) override { return !IsPlaying(id); }
    bool IsChangeCrowd(int id) override { return !IsPlaying(id); }
    void SndStopEffect(int id, bool) override
    {
        calls.push_back("SndStopEffect " + std::to_string(id));
        playing.erase(id);
    }
    // Only logged; the playing map keeps its entries, so isPlaying can't be used to check the
    // effect of this call.
    void SndStopExcept(int id) override { calls.push_back("SndStopExcept " + std::to_string(id)); }
    void SndStopAll() override
    {
        calls.push_back("SndStopAll");
        playing.clear();
    }
    void SndStop(int group) override
    {
        calls.push_back("SndStop " + std::to_string(group));
        // erase returns the iterator after the removed entry, and using it keeps the walk valid
        // while entries disappear. Incrementing an erased iterator would be undefined.
        for (auto it = playing.begin(); it != playing.end();)
            it = it->second == group ? playing.erase(it) : std::next(it);
    }
    void SndUpdate(int ms) override { calls.push_back("SndUpdate " + std::to_string(ms)); }
    void Pause() override { calls.push_back("Pause"); }
    void Resume() override { calls.push_back("Resume"); }
    void SetVolume(int v) override { calls.push_back("SetVolume " + std::to_string(v)); }
    void SetMusicVolume(int v, int) override { calls.push_back("SetMusicVolume " + std::to_string(v)); }
    void SetSfxVolume(int v) override { calls.push_back("SetSfxVolume " + std::to_string(v)); }
    void SetVoiceVolume(int v) override { calls.push_back("SetVoiceVolume " + std::to_string(v)); }
    void UnloadSoundEffect(int n) override { calls.push_back("UnloadSoundEffect " + std::to_string(n)); }

    std::vector<std::string> calls;
    // Kept apart from calls, so a test can clear or compare the started sounds without the volume
    // and stop entries. Repeated starts of one id each add an entry here.
    std::vector<std::pair<int, int>> plays;  // id, group
    // Holds one entry per id: starting an id that already sounds only overwrites its group, and a
    // single stop removes it.
    std::map<int, int> playing;              // id -> group

private:
    int* m_alive;
};

// A game view the test sets field by field.
class ScriptedContext : public ISoundContext {
public:
    int GetGameStateId() const override { return gameState; }
    bool IsGameStateRunning() const override { return running; }
    int GetTrainingMode() const override { return trainingMode; }
    bool HasAIManager() const override { return aiManager; }
    int GetControlMode() const override { return controlMode; }
    int GetCvCUpdateRatio() const override { return cvcRatio; }
    int GetTrainingState() const override { return trainingState; }
    int GetMatchState() const override { return matchState; }
    bool HasMultiPlayerManager() const override { return multiplayer; }
    bool IsMultiPlayerHost() const override { return host; }

    // The defaults describe a running game in state 2 without training, computer players or a
    // second phone. Tests of the match filters switch to state 3 and then set only the fields
    // their rule needs.
    int gameState = 2;
    bool running = true;
    int trainingMode = 0;
    bool aiManager = false;
    int controlMode = 0;
    int cvcRatio = 1;
    int trainingState = 0;
    int matchState = 0;
    bool multiplayer = false;
    bool host = false;
};

// The director with a recording layer in place of the engine.
class TestDirector : public CSoundManager {
public:
    int layersCreated = 0;
    int layersAlive = 0;
    // The cast holds because CreateSoundLayer below makes nothing but RecordingLayer objects.
    // Before Initialize the result is null, hence the ASSERT_NE checks ahead of its first use.
    RecordingLayer* Layer() { return static_cast<RecordingLayer*>(GetSoundLayer()); }

protected:
    // Initialize reaches this hook when it needs a layer. The returned object passes to the
    // director, whose destructor deletes it, so tests must not delete it themselves.
    ISoundLayer* CreateSoundLayer(bool) override
    {
        ++layersCreated;
        return new RecordingLayer(&layersAlive);
    }
};

class DirectorTest : public ::testing::Test {
protected:
    // Gives each test an initialized director with an empty call log. The log is cleared last
    // because Initialize itself writes SndInit and the three volume calls into it.
    void SetUp() override
    {
        director.SetContext(&ctx);
        director.Initialize(true);
        ASSERT_NE(director.Layer(), nullptr);
        director.Layer()->calls.clear();
    }
    std::vector<std::string>& Calls() { return director.Layer()->calls; }
    std::vector<std::pair<int, int>>& Plays() { return director.Layer()->plays; }

    // Declared before the director so that it is destroyed after it; the director is handed a
    // pointer to this object.
    ScriptedContext ctx;
    TestDirector director;
};

TEST(DirectorLifeCycle, InitializeAppliesStoredVolumesAndMakesOneLayerOnly)
{
    TestDirector d;
    // These setters run before any layer exists, so they can only store their values. 200 is cut
    // to 99 on storing, and Initialize later sends that 99, not 200.
    d.SetMusicVolume(66, -1);
    d.SetVoiceVolume(33);
    d.SetSfxVolume(200);
    EXPECT_EQ(d.GetSoundLayer(), nullptr);
    EXPECT_EQ(d.m_nSfxVolume, 99);  // stored for later

    d.Initialize(true);
    ASSERT_NE(d.Layer(), nullptr);
    EXPECT_EQ(d.Layer()->calls, (std::vector<std::string>{"SndInit", "SetMusicVolume 66", "SetVoiceVolume 33",
                                                          "SetSfxVolume 99"}));
    ISoundLayer* first = d.GetSoundLayer();
    d.Layer()->calls.clear();
    // A second Initialize keeps the existing layer and skips SndInit, but sends the three stored
    // volumes again.
    d.Initialize(true);
    EXPECT_EQ(d.GetSoundLayer(), first);
    EXPECT_EQ(d.layersCreated, 1);
    EXPECT_EQ(d.layersAlive, 1);
    EXPECT_EQ(d.Layer()->calls, (std::vector<std::string>{"SetMusicVolume 66", "SetVoiceVolume 33", "SetSfxVolume 99"}));
}

TEST(DirectorLifeCycle, DestructorDeletesTheLayer)
{
    // The counter lives outside the inner block so that it can still be read once the director is
    // gone.
    int alive = 0;
    {
        class Director : public CSoundManager {
        public:
            explicit Director(int* a) : m_a(a) {}
            ISoundLayer* CreateSoundLayer(bool) override { return new RecordingLayer(m_a); }
            int* m_a;
        } d(&alive);
        d.Initialize(false);
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(DirectorLifeCycle, WithoutALayerEverythingIsSilentAndVolumesAreStored)
{
    // The plain director gets neither Initialize nor a context here, so each call below has to
    // cope with a missing layer.
    CSoundManager d;
    // Sets all three stored volumes at once. It has to come before PlayMusic, since music at
    // volume 0 would leave the current id at -1.
    d.SetVolume(66);
    d.PlaySFX(20, 0, 0);
    d.PlayMusic(4, true);
    EXPECT_EQ(d.m_nCurMusicId, 4);  // remembered, nothing sounds
    EXPECT_FALSE(d.isPlaying(20));
    d.StopAll();
    d.UnloadAllEffect();
    d.Update(33);
    EXPECT_EQ(d.m_nMusicVolume, 66);
    EXPECT_EQ(d.m_nVoiceVolume, 66);
    EXPECT_EQ(d.m_nSfxVolume, 66);
    EXPECT_EQ(d.GetCurrnetSound(), 0xFFFFFFFFu);
}

TEST_F(DirectorTest, VolumeSettersClampAndSetTheirGroup)
{
    director.SetMusicVolume(150, -1);
    EXPECT_EQ(director.m_nMusicVolume, 99);
    director.SetSfxVolume(33);
    director.SetVoiceVolume(1000);
    // Leaves no entry in the expected list below: this setter does not reach the layer, unlike
    // SetMusicVolume.
    director.SetMusicVolumeNoPlay(120);
    // Sends 0 to the layer as the music volume while the stored value stays 99, so the two differ
    // on purpose after this call.
    director.setVolumeForIpod(0);
    EXPECT_EQ(director.m_nSfxVolume, 33);
    EXPECT_EQ(director.m_nVoiceVolume, 99);
    EXPECT_EQ(director.m_nMusicVolume, 99);  // the media-player gain is not stored
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SetMusicVolume 99", "SetSfxVolume 33", "SetVoiceVolume 99",
                                                 "SetMusicVolume 0"}));
}

TEST_F(DirectorTest, SetVolumeWhilePausedChangesNothingAlsoAfterResume)
{
    director.SetVolume(66);
    director.Pause(0);
    Calls().clear();
    // Ignored as a whole while paused: neither stored nor kept for later, so Resume has nothing to
    // apply and the volumes remain 66.
    director.SetVolume(33);
    EXPECT_EQ(director.m_nMusicVolume, 66);
    EXPECT_EQ(director.m_nSfxVolume, 66);
    EXPECT_EQ(director.m_nVoiceVolume, 66);
    director.Resume(0);
    EXPECT_EQ(director.m_nMusicVolume, 66);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Resume"}));  // no master gain was set
    director.SetVolume(33);
    EXPECT_EQ(director.m_nSfxVolume, 33);
    // The master gain is the last call SetVolume makes, so checking the end of the log is enough
    // to show that it went through.
    EXPECT_EQ(Calls().back(), "SetVolume 33");
}

TEST_F(DirectorTest, PausesNest)
{
    director.Pause(0);
    // Only the outermost pair reaches the layer. Depth goes 1, 2, then back to 1 on the first
    // Resume, and the layer's Resume follows when it returns to 0.
    director.Pause(0);
    director.Resume(0);
    EXPECT_TRUE(director.m_bPaused);
    EXPECT_EQ(director.m_nPauseDepth, 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Pause"}));
    director.Resume(0);
    EXPECT_FALSE(director.m_bPaused);
    EXPECT_EQ(director.m_nPauseDepth, 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Pause", "Resume"}));
    // An unmatched Resume does not drive the depth below zero.
    director.Resume(0);
    // Had the extra Resume taken the depth to -1, this Pause would end at 0 instead of 1.
    director.Pause(0);
    EXPECT_EQ(director.m_nPauseDepth, 1);
}

TEST_F(DirectorTest, PlaySfxPicksTheGroupOfTheIdAndDropsIdsPastTheTable)
{
    // The cases sit on both sides of each group change: 7 is the last id of group 1, 8 to 84 are
    // group 2, 85 to 371 group 3, 372 to 379 group 2 again, and 380 to 5048 group 3. 5049 is the
    // first id past the table, and 0xFFFFFFFF is what -1 becomes as unsigned.
    struct Case {
        unsigned id;
        int group;  // 0: dropped
    } cases[] = {{5, 1}, {0, 1}, {7, 1}, {8, 2}, {84, 2}, {85, 3}, {371, 3}, {372, 2}, {379, 2}, {380, 3},
                 {5048, 3}, {5049, 0}, {0xFFFFFFFFu, 0}};
    director.SetVolume(66);
    for (const Case& c : cases) {
        Plays().clear();
        director.PlaySFX(c.id, 0, 0);
        if (c.group == 0) {
            EXPECT_TRUE(Plays().empty()) << c.id;
        } else {
            // An assertion that ends the test, because the next line reads element 0 and must not
            // do so on an empty list.
            ASSERT_EQ(Plays().size(), 1u) << c.id;
            EXPECT_EQ(Plays()[0], std::make_pair((int)c.id, c.group)) << c.id;
        }
    }
}

TEST_F(DirectorTest, BlockedIdsPrintTheirLineAndPlayNothing)
{
    // 3094 to 3098 and 3944 to 3948 are tested by their end points; 51 and 65 stand alone. The ids
    // just outside the first range, 3093 and 3099, are played further down to fix its edges.
    for (int id : {51, 65, 3094, 3098, 3944, 3948}) {
        Plays().clear();
        // Capture has to start before the call and be fetched after it, once per id, so that each
        // output holds only that id's line.
        testing::internal::CaptureStdout();
        director.PlaySFX((unsigned)id, 0, 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(Plays().empty()) << id;
        EXPECT_NE(out.find("Init could not access "), std::string::npos) << id;
        EXPECT_NE(out.find(".ogg\n"), std::string::npos) << id;
    }
    testing::internal::CaptureStdout();
    director.PlaySFX(65, 0, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("Init could not access ") + SoundFileName(65) + ".ogg\n");
    director.PlaySFX(3093, 0, 0);
    director.PlaySFX(3099, 0, 0);
    EXPECT_EQ(Plays().size(), 2u);
}

TEST_F(DirectorTest, MenuSoundsAreSilentWithTheEffectsVolumeAtZero)
{
    director.SetSfxVolume(0);
    for (unsigned id : {372u, 373u, 374u, 375u})
        director.PlaySFX(id, 0, 0);
    EXPECT_TRUE(Plays().empty());
    // 376 is the first id after the silenced four. It still goes to the layer at effects volume 0,
    // which shows that this rule covers 372 to 375 and not the whole group.
    director.PlaySFX(376, 0, 0);
    ASSERT_EQ(Plays().size(), 1u);
    EXPECT_EQ(Plays()[0], std::make_pair(376, 2));
}

TEST_F(DirectorTest, FastComputerMatchKeepsOnlyTheCrowdReactions)
{
    // The filter needs these conditions together: a computer player manager, control mode 2, an
    // update ratio above 1 and game state 3. Putting only the ratio back to 1 lifts it below.
    ctx.aiManager = true;
    ctx.controlMode = 2;
    ctx.cvcRatio = 2;
    ctx.gameState = 3;
    // 68 and 79 lie just outside the kept range and 69 and 78 are its ends, so an off-by-one at
    // either side changes the expected list.
    for (unsigned id : {20u, 68u, 69u, 70u, 78u, 79u, 4854u})
        director.PlaySFX(id, 0, 0);
    EXPECT_EQ(Plays(), (std::vector<std::pair<int, int>>{{69, 2}, {70, 2}, {78, 2}}));
    // At normal speed everything plays.
    ctx.cvcRatio = 1;
    Plays().clear();
    director.PlaySFX(20, 0, 0);
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(DirectorTest, TrainingKeepsBallWhistleAndMenuSounds)
{
    ctx.gameState = 3;
    ctx.trainingMode = 8;
    // With the effects volume at 0, ids 8, 28 and 376 still reach the layer, so what is missing
    // from the list was dropped by the training filter.
    director.SetSfxVolume(0);
    for (unsigned id : {8u, 28u, 376u, 29u, 85u, 4854u})
        director.PlaySFX(id, 0, 0);
    EXPECT_EQ(Plays(), (std::vector<std::pair<int, int>>{{8, 2}, {28, 2}, {376, 2}}));
    // Drill 7 in states 2, 10 and 18 also lets the rest through.
    ctx.trainingMode = 7;
    Plays().clear();
    // State 1 drops the sound while 2, 10 and 18 let it through, which gives three entries from
    // four calls.
    for (int state : {1, 2, 10, 18}) {
        ctx.trainingState = state;
        director.PlaySFX(85, 0, 0);
    }
    EXPECT_EQ(Plays().size(), 3u);
    // Outside a running match the training mode plays no part.
    ctx.trainingMode = 8;
    ctx.running = false;
    Plays().clear();
    director.PlaySFX(85, 0, 0);
    EXPECT_EQ(Plays().size(), 1u);
}

TEST_F(DirectorTest, MusicRules)
{
    // Volume 0: nothing, current music unchanged.
    director.SetMusicVolume(0, -1);
    // -1 means no current track. It can't be 0, because 0 is a valid track id, as the next step
    // shows.
    director.PlayMusic(3, true);
    EXPECT_EQ(director.m_nCurMusicId, -1);
    EXPECT_TRUE(Plays().empty());

    director.SetMusicVolume(66, -1);
    director.PlayMusic(0, true);
    EXPECT_EQ(director.m_nCurMusicId, 0);
    // Track 0 is playing: track 5 stops group 1 first.
    Calls().clear();
    director.PlayMusic(5, false);
    // The order matters: both tracks are in group 1, so a stop sent after the start would silence
    // the new track as well.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SndStop 1", "SndPlay 5 g1 l0"}));
    // A victory track is not replaced by another one.
    Calls().clear();
    director.PlayMusic(6, false);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(director.m_nCurMusicId, 5);
    // Track 5 blocks 6 but not 2, so an ordinary track can still take over from a victory track.
    director.PlayMusic(2, true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SndStop 1", "SndPlay 2 g1 l1"}));
    EXPECT_EQ(director.m_nCurMusicId, 2);
    // Ids past the music range are ignored.
    Calls().clear();
    director.PlayMusic(8, true);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(DirectorTest, TitleTrackStartsAgainOnlyWhilePaused)
{
    director.SetMusicVolume(66, -1);
    director.PlayMusic(4, true);
    Calls().clear();
    // Asking for the track that is already current does nothing, so callers may repeat the request
    // without restarting the music.
    director.PlayMusic(4, true);
    EXPECT_TRUE(Calls().empty());
    director.Pause(0);
    Calls().clear();
    director.PlayMusic(4, true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SndStop 1", "SndPlay 4 g1 l1"}));
    // The same holds for no other track.
    director.Resume(0);
    director.PlayMusic(2, true);
    director.Pause(0);
    Calls().clear();
    director.PlayMusic(2, true);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(DirectorTest, StopsAndQueries)
{
    director.SetVolume(66);
    director.PlayMusic(2, true);
    director.PlaySFX(16, 0, 0);
    EXPECT_TRUE(director.isPlaying(16));
    // Stops group 1 and resets the current id to -1. Effect 16 is in group 2 and keeps sounding
    // until StopSFX.
    director.StopBGM();
    EXPECT_EQ(director.m_nCurMusicId, -1);
    EXPECT_FALSE(director.isPlaying(2));
    EXPECT_TRUE(director.isPlaying(16));
    director.StopSFX(16);
    EXPECT_FALSE(director.isPlaying(16));
    Calls().clear();
    // Appears below as a stop of group 1, the music group. updateEngine and Update both end in
    // SndUpdate with their own milliseconds.
    director.StopBGSFX();
    director.Stop(3);
    director.stopExcept(49);
    director.UnloadAllEffect();
    director.updateEngine(20);
    director.Update(33);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SndStop 1", "SndStop 3", "SndStopExcept 49",
                                                 "UnloadSoundEffect 0", "SndUpdate 20", "SndUpdate 33"}));
    // Sets a current track again, as otherwise the -1 after StopAll would merely be left over from
    // StopBGM.
    director.PlayMusic(3, true);
    Calls().clear();
    director.StopAll();
    EXPECT_EQ(director.m_nCurMusicId, -1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"SndStopAll"}));
}

TEST_F(DirectorTest, HostRelaysOpenPlaySoundsTwoPerFrame)
{
    ctx.multiplayer = true;
    ctx.host = true;
    ctx.matchState = CSoundManager::kMatchStateOpenPlay;
    director.SetVolume(66);
    director.PlaySFX(16, 0, 0);
    director.PlaySFX(17, 0, 0);
    director.PlaySFX(65, 0, 0);  // blocked: not played, still relayed
    director.PlaySFX(6000, 0, 0);  // dropped by the filters: not relayed
    // Each read takes up to two queued ids in the order they were played, the first in the low 16
    // bits and the second in the high 16. An empty half is 0xFFFF: 16 and 17 give 0x00110010, then
    // 65 alone gives 0xFFFF0041, then all bits are set.
    EXPECT_EQ(director.GetCurrnetSound(), 16u | (17u << 16));
    EXPECT_EQ(director.GetCurrnetSound(), 65u | (0xFFFFu << 16));
    EXPECT_EQ(director.GetCurrnetSound(), 0xFFFFFFFFu);
    // Outside open play nothing is queued.
    ctx.matchState = 3;
    director.PlaySFX(16, 0, 0);
    EXPECT_EQ(director.GetCurrnetSound(), 0xFFFFFFFFu);
    ctx.matchState = CSoundManager::kMatchStateOpenPlay;
    // Queues an id first, so that the empty result after ClearSoundList comes from the clearing.
    director.PlaySFX(16, 0, 0);
    director.ClearSoundList();
    EXPECT_EQ(director.GetCurrnetSound(), 0xFFFFFFFFu);
    // The client side of the relay does not queue.
    ctx.host = false;
    director.PlaySFX(16, 0, 0);
    EXPECT_EQ(director.GetCurrnetSound(), 0xFFFFFFFFu);
    // Without a multiplayer manager: all bits set.
    ctx.multiplayer = false;
    EXPECT_EQ(director.GetCurrnetSound(), 0xFFFFFFFFu);
}

TEST_F(DirectorTest, ClientPlaysTheRelayedIdsThatAreNotPlayingYet)
{
    director.SetVolume(66);
    // The high half is 0xFFFF, the mark for no sound, so only 16 is started.
    director.PlaySoundForClient(16u | (0xFFFFu << 16));
    EXPECT_EQ(Plays(), (std::vector<std::pair<int, int>>{{16, 2}}));
    // A sound that spans several frames may be relayed again. Skipping an id that is still playing
    // avoids a restart, so only 17 is added to the list.
    director.PlaySoundForClient(16u | (17u << 16));  // 16 still sounds
    EXPECT_EQ(Plays(), (std::vector<std::pair<int, int>>{{16, 2}, {17, 2}}));
    director.StopSFX(16);
    director.StopSFX(17);
    Plays().clear();
    director.PlaySoundForClient(16u | (17u << 16));
    EXPECT_EQ(Plays(), (std::vector<std::pair<int, int>>{{16, 2}, {17, 2}}));
    // Ids from the other phone past the table never reach the layer.
    Plays().clear();
    // 0xFFFE is 65534, far past the table, and 5049 is the first id beyond it. Neither is the
    // empty mark, so they have to be rejected by the range of the table.
    director.PlaySoundForClient(0xFFFEu | (5049u << 16));
    director.PlaySoundForClient(0xFFFFFFFFu);
    EXPECT_TRUE(Plays().empty());
}

}  // namespace
