// A match state without a window for the overlay and comment tests: a team
// manager with a device and a camera, a canvas that records what is painted,
// sheets whose frame f paints module f (so the recorded source x names the
// frame), and a match host that records what is said.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "engine/render/ASprite.h"
#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/Image.h"
#include "src/game/Game.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/gs/MatchOverlaysContext.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/KXCamera.h"
#include "tests/engine/render/NullCanvas.h"
#include "tools/lib/SpriteWriter.h"

namespace overlaytest {

// One painted region: the frame (from the module's source x), where, how
// and in which canvas colour.
struct Paint {
    int frame, x, y, w, h, code;
    uint32_t colour;
};

class RecordingCanvas : public NullCanvas {
public:
    void DrawRegion(CImage*, int sx, int, int w, int h, int code, int x, int y, unsigned) override
    {
        paints.push_back({sx, x, y, w, h, code, m_color});
    }
    void FillRoundRect(int x, int y, int w, int h) override { rects.push_back({0, x, y, w, h, 0, m_color}); }
    void SetClip(int x, int y, int w, int h) override
    {
        clips.push_back({x, y, w, h});
        CGraphics::SetClip(x, y, w, h);
    }
    std::vector<int> Frames() const
    {
        std::vector<int> f;
        for (const Paint& p : paints)
            f.push_back(p.frame);
        return f;
    }
    const Paint* Find(int frame) const
    {
        for (const Paint& p : paints)
            if (p.frame == frame)
                return &p;
        return nullptr;
    }
    void Clear()
    {
        paints.clear();
        rects.clear();
        clips.clear();
    }
    std::vector<Paint> paints;
    std::vector<Paint> rects;
    std::vector<std::vector<int>> clips;
};

// Frames 0-199, each one module of 10 x 10 at source x = frame, except the
// sizes given; animation a shows frame 200 + a.
inline std::unique_ptr<ASprite> MakeSheet(const std::map<int, std::pair<int, int>>& sizes = {})
{
    tools::SpriteLayout L;
    for (int f = 0; f < 220; ++f) {
        auto it = sizes.find(f);
        const int w = it != sizes.end() ? it->second.first : 10;
        const int h = it != sizes.end() ? it->second.second : 10;
        L.modules.push_back({f, 0, w, h});
        tools::SpriteFrame fr;
        fr.fmodules.push_back({f, 0, 0, 0, false});
        L.frames.push_back(fr);
    }
    for (int a = 0; a < 18; ++a) {
        tools::SpriteAnim an;
        an.aframes.push_back({200 + a, 1, 0, 0, 0});
        L.anims.push_back(an);
    }
    L.ComputeFrameRects();
    const std::vector<uint8_t> bytes = tools::WriteBsprite(L, tools::BspriteOptions());
    std::unique_ptr<ASprite> s(new ASprite((const char*)bytes.data(), bytes.size(), 0));
    static CMutableImage image(256, 64, 16);
    s->SetCurrentImage(&image);
    return s;
}

// Commentary as the host receives it.
class RecordingHost : public CHeadlessMatchHost {
public:
    void PlayMatchStream(int slot) override { said.push_back({slot}); }
    void PlayMatchConcat(const int* slots, int count) override { said.push_back(std::vector<int>(slots, slots + count)); }
    void PlayMatchSFX(int id) override { effects.push_back(id); }
    int FindTeamNameSound(const char*, int form) override { return teamSound < 0 ? -1 : teamSound + 100 * form; }
    int FindSurnameSound(const char*) override { return surname; }
    int GetSurnameStreamOffset(int index) override { return 1000 + index; }

    std::vector<std::vector<int>> said;
    std::vector<int> effects;
    int teamSound = -1;  // recording index of every team name in form 0, -1 none
    int surname = -1;
};

class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        Math::SeedRandom(77);
        tm.m_pDevice = &device;
        status().m_pKXCamera = &camera;
        status().m_nCommentEvent = -1;
        state.reset(new CGSMatchPlaying(&game));
        ctx.g = &canvas;
        ctx.pauseSheet = pause.get();
        ctx.replaySheet = replay.get();
        ctx.bannerSheet = banner.get();
        ctx.tm = &tm;
        ctx.clockUnitsPerFrame = 200;
        CGSMatchPlaying::s_goalRating = CGSMatchPlaying::GoalRatingBoard();
    }
    void TearDown() override { SetMatchHost(nullptr); }

    _TeamShareStatus& status() { return *tm.GetShareStatus(); }
    _NewMatchInfo& info() { return *device.GetMatchInfo(); }

    RecordingHost host;
    CGame game;
    CDevice device;
    CTeamManager tm;
    CKXCamera camera;
    RecordingCanvas canvas;
    std::unique_ptr<ASprite> pause = MakeSheet({{168, {100, 40}}});
    std::unique_ptr<ASprite> replay = MakeSheet();
    std::unique_ptr<ASprite> banner = MakeSheet();
    std::unique_ptr<CGSMatchPlaying> state;
    CGSMatchPlaying::OverlayContext ctx;
};

// A sound layer that records what is played (negative ids loop) and
// reports stream `busy` as still playing.
class RecordingLayer : public ISoundLayer {
public:
    void SndInit() override {}
    void LoadSound(int) override {}
    void SndPlay(int id, int, int loop, int) override { played.push_back(loop ? -id : id); }
    void PlayCrowd(int, int id) override { played.push_back(id); }
    bool IsPlaying(int id) override { return id == busy; }
    bool IsDone(int id) override { return id != busy; }
    bool IsChangeCrowd(int) override { return true; }
    void SndStopEffect(int, bool) override {}
    void SndStopExcept(int) override {}
    void SndStopAll() override {}
    void SndStop(int) override {}
    void SndUpdate(int) override {}
    void Pause() override {}
    void Resume() override {}
    void SetVolume(int) override {}
    void SetMusicVolume(int, int) override {}
    void SetSfxVolume(int) override {}
    void SetVoiceVolume(int) override {}
    void UnloadSoundEffect(int) override {}
    int busy = -1;
    std::vector<int> played;
};

class RecordingSound : public CSoundManager {
public:
    RecordingLayer* layer = nullptr;

protected:
    ISoundLayer* CreateSoundLayer(bool) override { return layer = new RecordingLayer(); }
};

}  // namespace overlaytest
