// Emitters, groups, priority banks, 3D parameters and the engine facade,
// with the engine's output going to a capture driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/murv/src/DriverPulse.h"
#include "engine/murv/src/EmitterObj.h"
#include "tests/engine/murv/src/MurvTestUtil.h"
#include "tools/lib/WavWriter.h"

using namespace murv;
using murvtest::CaptureSource;
using murvtest::Tone;

namespace {

// Exercises the engine through emitter and data handles and reads the results from a capture
// driver that keeps what it was sent. Requests such as Play, Stop or a fade are carried out by
// Update, whose argument is the time that passes for the ramps, while Driver()->Mix consumes sound
// and so moves the play position. The usual order is therefore request, Update, then a check on
// the engine, the EmitterObj or the CaptureSource behind the handle. The last test works without
// the fixture, so it installs and removes the driver factory itself.
class EmitterTest : public murvtest::EngineTest {
protected:
    // Loads a 440 Hz tone that lasts frames / rate seconds, so Wav(22050, 1, 22050) is one second
    // of mono.
    DataHandle Wav(int frames, int channels, int rate, int group = 0)
    {
        return LoadMemory(tools::MakePcm16Wav(Tone(frames, channels, 440.0, rate), channels, rate), DECODER_TYPE_MSWAV,
                          nullptr, group);
    }
    EmitterObj* Obj(EmitterHandle& h) { return internal->GetEmitterObject(h); }
    // The cast relies on the fixture's capture driver having made the source. The result is null
    // once the emitter is gone, so tests that dereference it need a live emitter.
    CaptureSource* Source(EmitterHandle& h)
    {
        return Obj(h) ? static_cast<CaptureSource*>(Obj(h)->GetDriverSource()) : nullptr;
    }
};

TEST_F(EmitterTest, DecodeBufferIsAQuarterSecondOfWholeFrames)
{
    struct Case {
        int channels, rate, bytes;
    };
    // A quarter of 22050 is 5512.5 frames, cut to 5512: 11024 bytes in mono and 22048 in stereo.
    // At 44100 it is 11025 whole frames of 4 bytes, 44100 in all.
    const Case cases[] = {{1, 22050, 11024}, {2, 44100, 44100}, {2, 22050, 22048}};
    for (const Case& c : cases) {
        DataHandle d = Wav(1000, c.channels, c.rate);
        EmitterHandle e = engine->CreateEmitter(d, 0, nullptr);
        ASSERT_TRUE(engine->IsValid(e));
        EXPECT_EQ(Obj(e)->GetDecodeBufferSize(), c.bytes) << c.channels << "x" << c.rate;
        EXPECT_TRUE(engine->IsDone(e)) << "never played";
        EXPECT_EQ(engine->GetStatus(e), EMITTER_STATUS_STOPPED);
    }
}

TEST_F(EmitterTest, AnEmitterPlaysToItsEndAndIsReleased)
{
    DataHandle d = Wav(22050, 1, 22050);
    EmitterHandle e = engine->CreateEmitter(d);
    engine->SetAutoKillAfterDone(e, true);
    engine->Play(e, false, 0.0f);
    engine->Update(0.02f);
    EXPECT_EQ(engine->GetStatus(e), EMITTER_STATUS_PLAYING);
    EXPECT_TRUE(engine->IsPlaying(e));
    // The id is kept because the handle is about to be cleared, and it later shows that the
    // emitter found is the same one.
    long long id = e.GetId();
    e = EmitterHandle();  // dropped: the emitter lives until it is done
    // There is room for four, so the count of 1 comes from the engine and not from the size of the
    // array.
    EmitterHandle all[4];
    ASSERT_EQ(engine->GetAllEmitters(all, 4), 1);
    // Clearing the array entry leaves view as the last handle to the emitter.
    EmitterHandle view = all[0];
    all[0] = EmitterHandle();
    EXPECT_EQ(view.GetId(), id);
    // Mix the whole second in blocks, updating between them.
    double energy = 0;
    // A block of 551 frames is about 25 ms at 22050 Hz, matching the Update step. Sixty blocks are
    // 33060 frames, roughly 1.5 seconds, so the loop runs well past the end of the sound.
    for (int i = 0; i < 60; ++i) {
        for (int16_t s : Driver()->Mix(551)) energy += (double)s * s;
        engine->Update(0.025f);
        if (i == 10) view = EmitterHandle();  // the last handle goes too
    }
    EXPECT_GT(energy, 1e9);
    // With auto-kill set and no handle left, reaching the end must remove the emitter from the
    // engine.
    EXPECT_EQ(internal->GetEmitterCount(), 0);
}

TEST_F(EmitterTest, FadesAndRequests)
{
    DataHandle d = Wav(22050 * 4, 1, 22050);
    EmitterHandle e = engine->CreateEmitter(d);
    // A fade-in grows linearly over one second of update time.
    engine->Play(e, true, 1.0f);
    // Each update adds 0.25 s of a one-second ramp, and the repeated 1.0 checks that the gain
    // stays there afterwards.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float g : expected) {
        engine->Update(0.25f);
        EXPECT_FLOAT_EQ(engine->GetGain(e), g);
        // The source's gain moves in whole steps of 1/16384, hence the truncation; 0.25 is exactly
        // 4096 steps.
        EXPECT_FLOAT_EQ(Source(e)->GetGain(), (float)(int)(g * 16384) / 16384);
    }
    EXPECT_EQ(engine->GetStatus(e), EMITTER_STATUS_PLAYING);
    // Stop over 2 s; a longer second stop changes nothing, a shorter one shortens it.
    engine->Stop(e, 2.0f);
    // Half a second of a two-second fade takes away a quarter of the gain.
    engine->Update(0.5f);
    EXPECT_FLOAT_EQ(engine->GetGain(e), 0.75f);
    EXPECT_EQ(engine->GetStatus(e), EMITTER_STATUS_FADING_OUT);
    engine->Stop(e, 5.0f);
    // The first fade goes on at 0.5 per second, so 0.75 drops by 0.125 to 0.625. The rest of it
    // would last another 1.25 s.
    engine->Update(0.25f);
    EXPECT_FLOAT_EQ(engine->GetGain(e), 0.625f);
    engine->Stop(e, 0.5f);
    // The shorter stop restarts the ramp from the present 0.625 and brings it to 0 in 0.5 s, so
    // half that time leaves 0.3125.
    engine->Update(0.25f);
    EXPECT_FLOAT_EQ(engine->GetGain(e), 0.3125f);
    engine->Update(0.25f);
    EXPECT_FLOAT_EQ(engine->GetGain(e), 0.0f);
    engine->Update(0.25f);  // the ramp reports finished, the voice stops
    engine->Update(0.25f);
    EXPECT_TRUE(engine->IsDone(e));
    // Pitch: the current pitch answers at once, then follows the ramp.
    engine->SetPitch(e, 2.0f, 1.0f);
    // Before any update the getter answers with the requested pitch. Half of the one-second ramp
    // from 1 to 2 then gives 1.5, even though the emitter has already stopped.
    EXPECT_FLOAT_EQ(engine->GetPitch(e), 2.0f);
    engine->Update(0.5f);
    EXPECT_FLOAT_EQ(engine->GetPitch(e), 1.5f);
    EXPECT_FLOAT_EQ(Source(e)->GetPitch(), 1.5f);
}

TEST_F(EmitterTest, PlayCursor)
{
    DataHandle d = Wav(22050 * 3, 2, 22050);
    EmitterHandle e = engine->CreateEmitter(d);
    struct Case {
        float seconds;
        int byteOffset;
    };
    // One second of 16-bit stereo at 22050 Hz is 22050 * 4 = 88200 bytes. A negative time is held
    // at the start, and it follows a non-zero case so that the return to 0 is visible.
    const Case cases[] = {{1.0f, 88200}, {-1.0f, 0}, {0.5f, 44100}};
    for (const Case& c : cases) {
        engine->SetPlayCursor(e, c.seconds);
        EXPECT_EQ(Source(e)->GetByteOffset(), c.byteOffset) << c.seconds;
        EXPECT_FLOAT_EQ(engine->GetPlayCursor(e), c.byteOffset / 88200.0f);
    }
    engine->Play(e, false, 0.0f);
    // No Update runs between these calls, so the pause is still a pending request when the cursor
    // is moved.
    engine->Pause(e, 0.0f);
    engine->SetPlayCursor(e, 0.0f);
    EXPECT_EQ(Obj(e)->GetTargetState(), EMITTER_STOPPED) << "a requested pause becomes a stop";
}

TEST_F(EmitterTest, MasterAndGroupGains)
{
    DataHandle d = Wav(22050, 1, 22050, 3);
    EmitterHandle e = engine->CreateEmitter(d);
    EXPECT_EQ(engine->GetGroup(e), 3);
    engine->SetMasterGain(0.5f, 0.0f);
    // Groups are chosen by bit mask, and bit 3 is the group the data source was loaded with. A
    // fade time of 0 lets the getters show the new gains without an Update.
    engine->SetGroupGain(1u << 3, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(engine->GetGroupGain(3), 0.5f);
    EXPECT_FLOAT_EQ(engine->GetMasterGain(), 0.5f);
    engine->Play(e, true, 0.0f);
    engine->Update(0.1f);
    // Master and group gains multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Source(e)->GetGain(), 0.25f);
    struct Case {
        const char* what;
        unsigned int mask;
        float gain;
        const char* output;
    };
    // The gain is clamped before the mask is looked at, so the case with no group logs both
    // warnings, in that order.
    const Case cases[] = {
        {"above 1", 1u << 2, 1.5f, "[MURV W4] Trying to set groups 0x4 gain higher than 1, set to 1\n"},
        {"below 0", 1u << 2, -0.2f, "[MURV W4] Trying to set groups 0x4 gain lower than 0, set to 0\n"},
        {"no group", 0u, 2.0f,
         "[MURV W4] Trying to set groups 0 gain higher than 1, set to 1\n[MURV W4] No group set to set gain to\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        engine->SetGroupGain(c.mask, c.gain, 0.0f);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.what;
    }
    // The 1.5 case set group 2 to 1 and the -0.2 case then set it to 0; the empty mask changed
    // nothing.
    EXPECT_FLOAT_EQ(engine->GetGroupGain(2), 0.0f);
    testing::internal::CaptureStdout();
    engine->SetMasterGain(1.5f, 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[MURV W4] Trying to set master gain higher than 1, set to 1\n");
    EXPECT_FLOAT_EQ(engine->GetMasterGain(), 1.0f);
    // Asking for a group outside 0..31 answers 0 instead of reading past the gains.
    EXPECT_FLOAT_EQ(engine->GetGroupGain(32), 0.0f);
    EXPECT_FLOAT_EQ(engine->GetGroupGain(-1), 0.0f);
    // Groups outside 0..31 become group 0.
    for (int bad : {32, -1}) {
        testing::internal::CaptureStdout();
        engine->SetGroup(e, bad);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Emitter group Id cannot be"), std::string::npos);
        EXPECT_EQ(engine->GetGroup(e), 0);
    }
    // A data source loaded with a group beyond the gains plays in group 0.
    DataHandle odd = Wav(100, 1, 22050, 40);
    EmitterHandle oddEmitter = engine->CreateEmitter(odd);
    EXPECT_EQ(engine->GetGroup(oddEmitter), 0);
}

TEST_F(EmitterTest, PriorityBanks)
{
    DataHandle d = Wav(22050, 1, 22050);
    struct Case {
        const char* what;
        PriorityBankBehavior behaviour;
        int newcomer;
        bool admitted;
        int replaced;  // index of the member stopped, -1 none
    };
    // The bank holds two members, of priority 5 and then 7. The first is both the oldest and the
    // lowest, so wherever a newcomer gets in, index 0 is the one to go.
    const Case cases[] = {
        {"oldest goes", PRIORITY_BANK_REPLACE_OLDEST, 1, true, 0},
        {"lower only: equal refused", PRIORITY_BANK_REPLACE_LOWER, 5, false, -1},
        {"lower only: 6 replaces 5", PRIORITY_BANK_REPLACE_LOWER, 6, true, 0},
        {"lower or equal: 5 replaces 5", PRIORITY_BANK_REPLACE_LOWER_OR_EQUAL, 5, true, 0},
        {"refusing bank", PRIORITY_BANK_REFUSE, 9, false, -1},
    };
    for (const Case& c : cases) {
        // The bank admits priorities from -100 up and holds two, so both members fill it before
        // the newcomer plays.
        ASSERT_EQ(engine->SetPriorityBank(0, -100, 2, c.behaviour), 1);
        EmitterHandle members[2] = {engine->CreateEmitter(d, 5), engine->CreateEmitter(d, 7)};
        for (EmitterHandle& m : members) engine->Play(m, true, 0.0f);
        engine->Update(0.01f);
        EmitterHandle newcomer = engine->CreateEmitter(d, c.newcomer);
        engine->Play(newcomer, true, 0.0f);
        // Admission is decided inside Play, so it can be read before the Update that starts or
        // stops voices.
        EXPECT_EQ(Obj(newcomer)->IsInBank(), c.admitted) << c.what;
        engine->Update(0.01f);
        EXPECT_EQ(engine->IsPlaying(newcomer), c.admitted) << c.what;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(engine->IsPlaying(members[i]), i != c.replaced) << c.what << " " << i;
        // Stopping everything with no fade and updating once empties the bank for the next case.
        engine->StopAllEmitters(0xFFFFFFFFu, 0.0f);
        engine->Update(0.01f);
    }
    // Bank 0 was accepted with 1 above, while bank 1 is refused with 0.
    EXPECT_EQ(engine->SetPriorityBank(1, 0, 2, PRIORITY_BANK_REFUSE), 0);
    // Below the minimum: refused even with room.
    engine->SetPriorityBank(0, 10, 5, PRIORITY_BANK_REFUSE);
    // Priority 9 lies just under the minimum of 10, and the five places are free, so the minimum
    // alone keeps it out.
    EmitterHandle low = engine->CreateEmitter(d, 9);
    engine->Play(low, false, 0.0f);
    engine->Update(0.01f);
    EXPECT_FALSE(engine->IsPlaying(low));
}

TEST_F(EmitterTest, ThreeDParametersReachMonoVoicesOnly)
{
    DataHandle mono = Wav(5000, 1, 22050);
    DataHandle stereo = Wav(5000, 2, 22050);
    EmitterHandle m = engine->CreateEmitter(mono);
    EmitterHandle s = engine->CreateEmitter(stereo);
    engine->Set3DEmitterParameterf(m, 2, 1000000.0f);
    engine->Set3DEmitterParameterf(m, 7, 5.0f);
    engine->Set3DEmitterPosition(s, 1, 2, 3);
    engine->Update(0.01f);
    // The first update sends the mono voice every parameter from 0 to 10 except 7, whether or not
    // it was set.
    EXPECT_EQ(Source(m)->sent, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10}));
    EXPECT_FLOAT_EQ(Source(m)->lastReference, 1000000.0f);
    EXPECT_TRUE(Source(s)->sent.empty());
    float v = 0;
    engine->Get3DEmitterParameterf(m, 7, v);
    EXPECT_FLOAT_EQ(v, 5.0f);
    // Parameter 7 can be set and read back, but since it is not sent its dirty flag stays up.
    EXPECT_TRUE(Obj(m)->Is3DDirty(7));
    float x = 0, y = 0, z = 0;
    // The stereo emitter keeps its position for reading even though none of it went to the driver.
    engine->Get3DEmitterPosition(s, x, y, z);
    EXPECT_EQ(std::vector<float>({x, y, z}), std::vector<float>({1, 2, 3}));
    struct Case {
        const char* what;
        int id;
        bool asInt;
        const char* output;
    };
    // Wrong types and ids past 10 are refused with a warning that names the parameter. Parameters
    // 0, 3 and 8 exist but take another type than the one passed here.
    const Case cases[] = {
        {"float to parameter 0", 0, false, "[MURV W4] Emitter parameter 0 doesn't take an f32 as value\n"},
        {"int to parameter 3", 3, true, "[MURV W4] Emitter parameter 3 doesn't take an int as value\n"},
        {"int to parameter 11", 11, true, "[MURV W4] Emitter parameter 11 doesn't exist\n"},
        {"float to parameter 8", 8, false, "[MURV W4] Emitter parameter 8 doesn't take an f32 as value\n"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        if (c.asInt) engine->Set3DEmitterParameteri(m, c.id, 1);
        else engine->Set3DEmitterParameterf(m, c.id, 1.0f);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output) << c.what;
    }
    // Listener values reach the driver once per update, with the last value.
    Driver()->sent.clear();
    engine->Set3DListenerPosition(9, 9, 9);
    engine->Set3DListenerPosition(1, 2, 3);
    engine->Update(0.01f);
    // Two position calls lead to a single send of parameter 3, and the check after it shows that
    // the later value won.
    EXPECT_EQ(Driver()->sent, std::vector<int>{3});
    EXPECT_EQ(Driver()->lastPosition, std::vector<float>({1, 2, 3}));
    // The general values start at the driver's defaults.
    Murv3DGeneralParameters g{0, 0, 0};
    // The struct starts at zero, so the values checked next must have been written by this call.
    engine->Get3DGeneralParameter(g);
    EXPECT_FLOAT_EQ(g.dopplerFactor, 1.0f);
    EXPECT_FLOAT_EQ(g.speedOfSound, 343.3f);
    EXPECT_EQ(g.distanceModel, 2);
    // General parameter 2 is the distance model, which read 2 a moment ago.
    engine->Set3DGeneralParameteri(2, 4);
    int model = 0;
    engine->Get3DGeneralParameteri(2, model);
    EXPECT_EQ(model, 4);
    testing::internal::CaptureStdout();
    engine->SetDSPEmitterParameter(m, 1, (void*)"x");
    engine->SetDSPEmitterParameter(m, 0, (void*)"");
    // Parameter 0 is accepted without a message, so the warning for 1 is the whole output.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[MURV W4] Emitter dsp parameter 1 doesn't exist\n");
}

TEST_F(EmitterTest, InitializeTwiceRegistersNothingNew)
{
    engine->Initialize();
    EXPECT_EQ(internal->GetStreamTypeCount(), 2);
    EXPECT_EQ(internal->GetDecoderTypeCount(), 5);
    // The table takes numbers up to 30; the 32nd registration is refused.
    for (int n = 5; n <= 30; ++n) ASSERT_EQ(engine->RegisterDecoderType(nullptr), n);
    testing::internal::CaptureStdout();
    // Numbers 0 to 30 are now taken, 31 in all. The null factories merely fill places, as nothing
    // here loads data with them.
    EXPECT_EQ(engine->RegisterDecoderType(nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[MURV W2] Maximum decoder type reached, cannot add new decoder type\n");
}

TEST_F(EmitterTest, PausingAllInterruptsTheOutput)
{
    // The flag is shared outside the fixture, so it is reset before the pause is expected to raise
    // it.
    m_isInterrupt = 0;
    // A mask of 0 selects no group, yet the interrupt is raised all the same, and Play lowers it
    // even for an empty handle.
    engine->PauseAllEmitters(0, 0.0f);
    EXPECT_EQ(m_isInterrupt.load(), 1);
    EmitterHandle none;
    engine->Play(none, false, 0.0f);
    EXPECT_EQ(m_isInterrupt.load(), 0);
    // Pause and resume keep the place in the sound.
    DataHandle d = Wav(22050 * 2, 1, 22050);
    EmitterHandle e = engine->CreateEmitter(d);
    engine->Play(e, false, 0.0f);
    engine->Update(0.01f);
    // At 22050 Hz, 2205 frames move the play position by 0.1 s.
    Driver()->Mix(2205);
    engine->PauseAllEmitters(0xFFFFFFFFu, 0.0f);
    engine->Update(0.01f);
    EXPECT_EQ(engine->GetStatus(e), EMITTER_STATUS_PAUSED);
    const float at = engine->GetPlayCursor(e);
    EXPECT_NEAR(at, 0.1f, 0.001f);
    engine->ResumeAllEmitters(0xFFFFFFFFu, 0.0f);
    EXPECT_EQ(m_isInterrupt.load(), 0);
    engine->Update(0.01f);
    EXPECT_EQ(engine->GetStatus(e), EMITTER_STATUS_PLAYING);
    // Nothing was mixed between the pause and this check, so the position has to be exactly the
    // saved one.
    EXPECT_FLOAT_EQ(engine->GetPlayCursor(e), at);
}

TEST_F(EmitterTest, DebugInfoAndPrint)
{
    DataHandle d = Wav(22050, 1, 22050, 2);
    EmitterHandle a = engine->CreateEmitter(d);
    EmitterHandle b = engine->CreateEmitter(d);
    engine->Play(b, true, 0.0f);
    DebugInfo info{0, 0, 0, 0};
    engine->GetDebugInfo(info);
    EXPECT_EQ(info.dataSources, 1);
    EXPECT_EQ(info.emitters, 2);
    // Emitter b counts as playing straight after Play, before any Update, while a was never
    // started.
    EXPECT_EQ(info.playingEmitters, 1);
    EXPECT_EQ(info.unused, -1);
    testing::internal::CaptureStdout();
    engine->PrintDebug();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[MURV W1] ############################      Data Source      ############################\n"),
              std::string::npos);
    EXPECT_NE(out.find("[MURV W1] #    Duration : 1.000 s\n"), std::string::npos);
    EXPECT_NE(out.find("[MURV W1] #    Active Emitter : 2\n"), std::string::npos);
    // One of the two emitters must have id 2, so numbering must not carry over from other tests in
    // the same process.
    EXPECT_NE(out.find("[MURV W1]   #    Emitter Id : 2\n"), std::string::npos);
    EXPECT_NE(out.find("[MURV W1]   #    GroupId : 2\n"), std::string::npos);
}

TEST(EngineLifeTest, MissingImplementationAnswersDefaults)
{
    // The factory has to be in place before the engine is first created, because the driver comes
    // from it.
    SetDriverFactory(murvtest::CaptureDriverFactory);
    MurvEngine* engine = MurvEngine::GetMurvEngine();
    EXPECT_EQ(engine, MurvEngine::GetMurvEngine());
    // The implementation is put aside rather than destroyed, so it can be restored below for an
    // orderly shutdown.
    MurvEngineInternal* saved = MurvEngine::m_internal;
    MurvEngine::m_internal = nullptr;
    EmitterHandle h;
    DataHandle d;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(engine->IsDone(h));
    EXPECT_EQ(engine->GetUid(d), -1);
    EXPECT_EQ(engine->CreateEmitter(d).GetId(), -1);
    EXPECT_EQ(engine->GetAllEmitters(&h, 1), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    size_t count = 0;
    // Restarting the search one character after each hit counts every occurrence. Four calls were
    // made, and three reports are expected.
    for (size_t at = out.find("MurvInternal doesn't exist"); at != std::string::npos;
         at = out.find("MurvInternal doesn't exist", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 3u);
    // The implementation goes back before the engine is destroyed, and the factory is cleared
    // afterwards so that later tests do not inherit the capture driver.
    MurvEngine::m_internal = saved;
    MurvEngine::DestroyMurvEngine();
    SetDriverFactory(nullptr);
}

}  // namespace
