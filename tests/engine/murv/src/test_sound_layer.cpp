// The game sound layer over the real engine with a capture driver, reading a
// sound archive written for the test: loading on first play, one emitter per
// play, groups and gains, crowd segment changes, pause and resume, unloading,
// and bad ids. Also the sound table's fixed ranges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/MurvUtils.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundTables.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"
#include "tests/engine/murv/src/MurvTestUtil.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

namespace {

using murvtest::CaptureDriver;

// Ids the test archive holds, with their length in seconds.
struct Entry {
    // Index into kcSFXFiles; the entry is stored in the archive under that row's name plus ".wav".
    int id;
    double seconds;
};
// The tests count on these lengths: slot 20 must end within 0.4 s of overlapping plays, and slot
// 49 must cross its cut point between 0.6 s and 0.4 s left. Id 17 has to stay out of the list,
// because it stands for a file the archive lacks.
const Entry kEntries[] = {{2, 1.0}, {4, 1.0}, {16, 0.5}, {20, 0.3}, {49, 1.0}, {85, 0.5}, {374, 0.2}};

// Gives a test its own archive, layer and engine on a capture driver, so time moves only when the
// test calls Run, or Update and Mix itself.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = testsupport::MakeTempDir("sound_layer");
        ASSERT_FALSE(m_dir.empty());
        tools::SoundPackWriter pack;
        for (const Entry& e : kEntries) {
            // Seconds become sample frames at the 22050 Hz written into the WAV: 0.5 s gives 11025
            // frames. Adding the id to 300 gives the entries different tones.
            const int frames = (int)(e.seconds * 22050);
            pack.AddStored(std::string(kcSFXFiles[e.id]) + ".wav",
                           tools::MakePcm16Wav(murvtest::Tone(frames, 1, 300.0 + e.id), 1, 22050));
        }
        ASSERT_TRUE(pack.Write(m_dir + "sound.pack"));
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", m_dir.c_str());
        // The factory has to be in place before SndInit brings the engine up, since Driver() casts
        // whatever driver the engine holds to CaptureDriver.
        murv::SetDriverFactory(murvtest::CaptureDriverFactory);
        m_layer = new CSound();
        m_layer->SndInit();
        m_engine = murv::MurvEngine::GetMurvEngine();
    }
    void TearDown() override
    {
        // The layer goes first, while the capture factory is still set; m_engine dangles from here
        // on. If SetUp stopped early the pointer is still null and the delete does nothing.
        delete m_layer;  // destroys the engine too
        murv::SetDriverFactory(nullptr);
        InitPathRoots();
    }
    CaptureDriver* Driver()
    {
        // The cast is unchecked and holds only because SetUp installed CaptureDriverFactory. Null
        // means no engine exists, so Run may be called only while a layer is alive.
        return murv::s_murvEngineInternal ? static_cast<CaptureDriver*>(murv::s_murvEngineInternal->GetDriver())
                                          : nullptr;
    }
    // Runs the engine and the mixer for `seconds` in 25 ms steps.
    void Run(double seconds)
    {
        for (double t = 0.0; t < seconds; t += 0.025) {
            m_engine->Update(0.025f);
            // 551 frames are 24.99 ms at 22050 Hz, which keeps the mixed sound in step with the 25
            // ms given to Update. Run(0.05) makes two such steps.
            Driver()->Mix(551);
        }
    }
    // Number of emitters on the slot's data source, with room for 16 handles. A slot that was
    // never loaded also gives 0, so 0 alone does not tell the two cases apart.
    int Emitters(int id)
    {
        murv::DataHandle* d = m_layer->GetDataSource(id);
        murv::EmitterHandle out[16];
        return d ? m_engine->GetEmitterHandles(*d, out, 16) : 0;
    }

    std::string m_dir;
    // Owned by the fixture; deleting it also ends the engine behind m_engine.
    CSound* m_layer = nullptr;
    // Borrowed, and valid only as long as the layer that brought the engine up; a test that
    // replaces the layer must fetch it again.
    murv::MurvEngine* m_engine = nullptr;
};

TEST_F(LayerTest, FirstPlayLoadsTheSlotAndEveryPlayIsAnEmitter)
{
    EXPECT_EQ(m_layer->GetSlotCount(), 5049);
    // The id is in the archive, yet SndInit alone loads nothing for it.
    EXPECT_EQ(m_layer->GetDataSource(20), nullptr);
    m_layer->SndPlay(20, 2, 0, 0);
    murv::DataHandle* d = m_layer->GetDataSource(20);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(m_engine->IsReady(*d));
    Run(0.1);
    m_layer->SndPlay(20, 2, 0, 0);
    EXPECT_EQ(m_layer->GetDataSource(20), d) << "loaded once";
    EXPECT_EQ(Emitters(20), 2);
    EXPECT_TRUE(m_layer->IsPlaying(20));
    EXPECT_FALSE(m_layer->IsDone(20));
    // Slot 20 lasts 0.3 s and was played at 0 and at 0.1 s. This run reaches 0.35 s, between the
    // two ends at 0.3 s and 0.4 s.
    Run(0.25);  // the first has ended, the second still sounds
    EXPECT_TRUE(m_layer->IsPlaying(20));
    Run(0.5);
    EXPECT_FALSE(m_layer->IsPlaying(20));
    EXPECT_TRUE(m_layer->IsDone(20));
}

TEST_F(LayerTest, MissingFileStaysSilentAndIsNotLoadedAgain)
{
    m_layer->SndPlay(17, 2, 0, 0);
    murv::DataHandle* d = m_layer->GetDataSource(17);
    ASSERT_NE(d, nullptr);
    // The slot keeps a data source that is not ready. That kept handle, compared by address after
    // the second play, shows that the failed load is not repeated.
    EXPECT_FALSE(m_engine->IsReady(*d));
    m_layer->SndPlay(17, 2, 0, 0);
    EXPECT_EQ(m_layer->GetDataSource(17), d);
    EXPECT_FALSE(m_layer->IsPlaying(17));
    EXPECT_TRUE(m_layer->IsDone(17)) << "a slot with a data source and no emitter is done";
}

TEST_F(LayerTest, BadIdsDoNothing)
{
    // Valid ids run from 0 to 5048, so these are one below the range, the first one past it, and
    // one far beyond.
    for (int id : {-1, 5049, 100000}) {
        m_layer->SndPlay(id, 2, 0, 0);
        m_layer->LoadSound(id);
        EXPECT_FALSE(m_layer->IsPlaying(id));
        EXPECT_FALSE(m_layer->IsDone(id));
        EXPECT_FALSE(m_layer->IsChangeCrowd(id));
        m_layer->SndStopEffect(id, false);
        EXPECT_EQ(m_layer->GetDataSource(id), nullptr);
    }
    // A slot never played answers false to every question.
    EXPECT_FALSE(m_layer->IsDone(374));
    EXPECT_FALSE(m_layer->IsChangeCrowd(374));
}

TEST_F(LayerTest, GainsAreTheVolumeOverHundred)
{
    m_layer->SetMusicVolume(99, -1);
    m_layer->SetSfxVolume(33);
    m_layer->SetVoiceVolume(66);
    EXPECT_FLOAT_EQ(m_engine->GetGroupGain(1), 0.99f);
    EXPECT_FLOAT_EQ(m_engine->GetGroupGain(2), 0.33f);
    EXPECT_FLOAT_EQ(m_engine->GetGroupGain(3), 0.66f);
    // The master gain is held apart from the group gains: setting it to 0.5 must leave the music
    // group at 0.99.
    m_layer->SetVolume(50);
    EXPECT_FLOAT_EQ(m_engine->GetMasterGain(), 0.5f);
    EXPECT_FLOAT_EQ(m_engine->GetGroupGain(1), 0.99f);
}

TEST_F(LayerTest, StopByGroupStopsThatGroupOnly)
{
    // The second argument is the group, here 1 and 2. Slot 2 loops, so only a stop can end it;
    // slot 16 lasts 0.5 s and is checked after 0.1 s, before it could end by itself.
    m_layer->SndPlay(2, 1, 1, 0);
    m_layer->SndPlay(16, 2, 0, 0);
    Run(0.05);
    m_layer->SndStop(1);
    Run(0.05);
    EXPECT_FALSE(m_layer->IsPlaying(2));
    EXPECT_TRUE(m_layer->IsPlaying(16));
    m_layer->SndStopAll();
    Run(0.05);
    EXPECT_FALSE(m_layer->IsPlaying(16));
}

TEST_F(LayerTest, StopExceptKeepsOneSlot)
{
    m_layer->SndPlay(2, 1, 1, 0);
    m_layer->SndPlay(4, 1, 1, 0);
    Run(0.05);
    m_layer->SndStopExcept(4);
    Run(0.05);
    EXPECT_FALSE(m_layer->IsPlaying(2));
    EXPECT_TRUE(m_layer->IsPlaying(4));
    // No slot has id -1, so nothing is spared and the slot kept a moment ago stops as well.
    m_layer->SndStopExcept(-1);
    Run(0.05);
    EXPECT_FALSE(m_layer->IsPlaying(4));
}

TEST_F(LayerTest, CrowdSegmentChangesNearItsEnd)
{
    EXPECT_FALSE(m_layer->IsChangeCrowd(49)) << "not loaded";
    m_layer->SndPlay(49, 2, 0, 0);
    EXPECT_FALSE(m_layer->IsChangeCrowd(49)) << "a whole second left";
    Run(0.4);  // 0.6 s left
    EXPECT_FALSE(m_layer->IsChangeCrowd(49));
    Run(0.2);  // 0.4 s left: cut now
    // The question has a side effect: the call that answers true also stops the segment, which is
    // why it no longer plays 0.05 s later although about 0.35 s were left.
    EXPECT_TRUE(m_layer->IsChangeCrowd(49));
    Run(0.05);
    EXPECT_FALSE(m_layer->IsPlaying(49));
    EXPECT_TRUE(m_layer->IsChangeCrowd(49)) << "nothing playing";
}

TEST_F(LayerTest, PauseIsNotNestedHere)
{
    m_layer->SndPlay(2, 1, 1, 0);
    m_layer->SndPlay(16, 2, 0, 0);
    Run(0.05);
    m_layer->Pause();
    // If pauses were counted, the single Resume below would leave the layer paused.
    m_layer->Pause();
    Run(0.05);
    EXPECT_TRUE(m_layer->IsPaused());
    EXPECT_FALSE(m_layer->IsPlaying(2));
    EXPECT_FALSE(m_layer->IsPlaying(16));
    m_layer->Resume();
    Run(0.05);
    EXPECT_FALSE(m_layer->IsPaused());
    EXPECT_TRUE(m_layer->IsPlaying(2));
    EXPECT_TRUE(m_layer->IsPlaying(16));
}

TEST_F(LayerTest, UnloadOnlyWithZero)
{
    m_layer->SndPlay(16, 2, 0, 0);
    // Any argument but 0 is expected to leave the slots alone; 5 stands for those.
    m_layer->UnloadSoundEffect(5);
    EXPECT_NE(m_layer->GetDataSource(16), nullptr);
    m_layer->UnloadSoundEffect(0);
    EXPECT_EQ(m_layer->GetDataSource(16), nullptr);
    // An unloaded slot loads again on its next play. The handle is fetched anew below, since one
    // taken before the unload no longer belongs to the slot.
    m_layer->SndPlay(16, 2, 0, 0);
    ASSERT_NE(m_layer->GetDataSource(16), nullptr);
    EXPECT_TRUE(m_engine->IsReady(*m_layer->GetDataSource(16)));
}

TEST_F(LayerTest, MixedOutputCarriesThePlayedSound)
{
    m_layer->SetSfxVolume(99);
    m_layer->SndPlay(16, 2, 0, 0);
    double energy = 0.0;
    // Ten steps cover 0.25 s, half of the 0.5 s sound, so it sounds through the whole measurement.
    for (int i = 0; i < 10; ++i) {
        m_engine->Update(0.025f);
        for (int16_t s : Driver()->Mix(551))
            energy += (double)s * s;
    }
    EXPECT_GT(energy, 1e9);
    // Effects at volume 0 are silent.
    m_layer->SndStopAll();
    // Lets the stopped sound leave the mix before measuring again; the sum of squares must be
    // exactly 0, so one leftover nonzero sample would fail the test.
    Run(0.1);
    m_layer->SetSfxVolume(0);
    m_layer->SndPlay(16, 2, 0, 0);
    energy = 0.0;
    for (int i = 0; i < 10; ++i) {
        m_engine->Update(0.025f);
        for (int16_t s : Driver()->Mix(551))
            energy += (double)s * s;
    }
    EXPECT_EQ(energy, 0.0);
}

// The director over the real layer: the options' music volume reaches the
// engine's music group.
TEST_F(LayerTest, DirectorMusicVolumeReachesGroupOne)
{
    delete m_layer;
    // Cleared so that TearDown does not delete the layer a second time if the assertion below
    // leaves the test early.
    m_layer = nullptr;
    {
        CSoundManager director;
        director.Initialize(true);
        ASSERT_NE(director.GetSoundLayer(), nullptr);
        // The old pointer died with the deleted layer, and Run below steps the engine through this
        // one.
        m_engine = murv::MurvEngine::GetMurvEngine();
        // 150 is cut to 99 before it reaches the layer, which makes the gain 0.99 rather than 1.5.
        director.SetMusicVolume(150, -1);
        EXPECT_EQ(director.m_nMusicVolume, 99);
        EXPECT_FLOAT_EQ(m_engine->GetGroupGain(1), 0.99f);
        director.Initialize(true);  // a second call keeps the layer and its engine
        EXPECT_EQ(murv::MurvEngine::GetMurvEngine(), m_engine);
        director.PlayMusic(4, true);
        Run(0.1);
        EXPECT_TRUE(director.isPlaying(4));
    }
    m_layer = new CSound();  // for TearDown
    m_layer->SndInit();
}

// The generated "sound.pack" of the sample data: every id the game may play
// loads and is ready, the chained crowd segments have the lengths the crowd
// timer assumes, and the music copies load with their own decoders.
TEST(GeneratedSoundPack, EveryPlayedIdLoads)
{
    const char* data = std::getenv("TOLVANE_DATA_DIR");
    ASSERT_NE(data, nullptr);
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", data);
    murv::SetDriverFactory(murvtest::CaptureDriverFactory);
    {
        CSound layer;
        layer.SndInit();
        murv::MurvEngine* engine = murv::MurvEngine::GetMurvEngine();
        // Failing ids are collected so that one run reports how many there are. The message reads
        // missing[0] only when the check fails, and then the list is not empty.
        std::vector<int> missing;
        for (int id = 0; id < kSoundIdCount; ++id) {
            if (IsBlockedSoundId(id))
                continue;
            layer.LoadSound(id);
            murv::DataHandle* d = layer.GetDataSource(id);
            if (!d || !engine->IsReady(*d) || engine->GetDuration(*d) <= 0.0f)
                missing.push_back(id);
        }
        EXPECT_TRUE(missing.empty()) << missing.size() << " ids do not load, the first " << missing[0] << " ("
                                     << kcSFXFiles[missing[0]] << ")";
        struct Segment {
            int id;
            int frames;  // at 30 frames a second
        } segments[] = {{49, 70}, {81, 119}, {78, 101}, {29, 116}};
        // These sources were loaded by the loop above. 70 frames are 2.333 s, and the 0.02 s
        // tolerance is less than one frame of 33 ms.
        for (const Segment& seg : segments) {
            murv::DataHandle* d = layer.GetDataSource(seg.id);
            ASSERT_NE(d, nullptr);
            EXPECT_NEAR(engine->GetDuration(*d), seg.frames / 30.0f, 0.02f) << seg.id;
        }
        for (const char* name : {"m_title.ogg", "m_menu.ogg", "m_win_rock.ogg", "m_title.mpc", "m_interactive.mvn"}) {
            murv::DataHandle d = murv::MurvUtils::LoadDataSourceFromFileAutoDetectDecoder(name, 0);
            EXPECT_TRUE(engine->IsReady(d)) << name;
            EXPECT_GT(engine->GetDuration(d), 1.0f) << name;
        }
    }
    murv::SetDriverFactory(nullptr);
    InitPathRoots();
}

TEST(SoundTable, RangesAndNames)
{
    struct Case {
        int id;
        const char* name;
    } cases[] = {{0, "m_intro_rock"}, {4, "m_title"}, {7, "m_win_rock"}, {8, "sfx_ball_receive_1"},
                 {16, "sfx_net"}, {28, "sfx_whistle_out"}, {29, "sfx_busy2quiet"}, {30, "sfx_crowd_amb_argentina"},
                 {47, "sfx_crowd_amb_switzerland"}, {49, "sfx_crowd_busy_loop"}, {78, "sfx_crowd_quiet_loop"},
                 {81, "sfx_quiet2busy"}, {84, "sfx_vuvuzela"}, {85, "vfx_current_time_100th"},
                 {325, "vfx_current_time_last"}, {326, "vfx_distance_18"}, {371, "vfx_distance_40_from"},
                 {378, "sfx_menu_Matchconfirm"}, {380, "vfx_match_score_0_hi"}, {385, "vfx_match_score_2_low"},
                 {461, "vfx_match_score_40_low"}, {4796, "vfx_end"}, {4830, "vfx_first_goal_01"},
                 {4854, "vfx_goal1"}, {4857, "vfx_goal4"}, {4878, "vfx_half_time"}};
    for (const Case& c : cases)
        EXPECT_STREQ(kcSFXFiles[c.id], c.name) << c.id;
    // Minutes are sorted by their bytes; every row is a distinct name that fits.
    for (int id = 86; id <= 325; ++id)
        EXPECT_LT(std::strcmp(kcSFXFiles[id - 1], kcSFXFiles[id]), 0) << id;
    // The set drops duplicates, so its size equals the table's row count only if no name occurs
    // twice.
    std::set<std::string> names;
    for (int id = 0; id < kSoundIdCount; ++id) {
        EXPECT_LE(std::strlen(kcSFXFiles[id]), 52u) << id;
        EXPECT_GT(std::strlen(kcSFXFiles[id]), 0u) << id;
        names.insert(kcSFXFiles[id]);
    }
    EXPECT_EQ(names.size(), (size_t)kSoundIdCount);
    for (int id = 50; id <= 68; ++id)
        EXPECT_EQ(std::strncmp(kcSFXFiles[id], "sfx_crowd_chant_", 16), 0) << id;
    // Ids outside the table give an empty string, not null; 5049 is the first one past the end.
    EXPECT_STREQ(SoundFileName(-1), "");
    EXPECT_STREQ(SoundFileName(5049), "");
    int blocked = 0;
    // The sweep goes past both ends of the table, so a check that blocked out-of-range ids would
    // push the count far above 12.
    for (int id = -10; id < 6000; ++id)
        blocked += IsBlockedSoundId(id) ? 1 : 0;
    EXPECT_EQ(blocked, 12);
}

TEST(SoundPackPath, IsTheArchiveNameWithOneBackslash)
{
    EXPECT_STREQ(GetFullPathOfSoundsPack(), "Data\\sound.pack");
    // Compares addresses, not text: the result is the shared g_fullPath buffer, which the caller
    // does not own.
    EXPECT_EQ(GetFullPathOfSoundsPack(), g_fullPath);
}

}  // namespace
