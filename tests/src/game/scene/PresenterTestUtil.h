// Fakes of the scene presenter tests: a host that records what the frame
// asks and which drawing steps ran, and an asset loader that records the
// names asked for and finds no file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DGL.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"

namespace presentertest {

class RecordingHost : public IScenePresenterHost {
public:
    bool multiplayer = false;
    unsigned clock = 1000;  // a second in which the clip clean-up does not run
    CPlayer* incoming = nullptr;
    CM3DTexture2* incomingKit = nullptr;
    std::vector<int> fpsSet;
    std::vector<std::string> steps;    // "Name" or "Name:arg" for non-zero arguments
    std::vector<std::string> sections; // "+name" / "-name"
    // When set, steps are also written into this list (e.g. a recording
    // GL's call list) so their order against the GL calls can be checked.
    std::vector<std::string>* mirror = nullptr;

    bool HasMultiPlayerManager() override { return multiplayer; }
    unsigned GetCurMTime() override { return clock; }
    void SetFpsModify(int value) override { fpsSet.push_back(value); }
    void ProfileBegin(const char* name) override { sections.push_back(std::string("+") + name); }
    void ProfileEnd(const char* name) override { sections.push_back(std::string("-") + name); }
    bool GetBallNameByIndex(char* out, int ball, int highDetail) override
    {
        if (ball < 0 || ball > 16)
            return false;
        std::snprintf(out, 64, "ball_%02d_%s.mesh", ball, highDetail ? "high" : "low");
        return true;
    }
    CPlayer* GetIncomingSubstitute() override { return incoming; }
    CM3DTexture2* GetIncomingSubstituteKit() override { return incomingKit; }
    void OnDrawStep(const char* step, int arg) override
    {
        std::string s = step;
        if (arg)
            s += ":" + std::to_string(arg);
        steps.push_back(s);
        if (mirror)
            mirror->push_back("step " + s);
    }
    int Count(const std::string& step) const
    {
        int n = 0;
        for (const std::string& s : steps)
            n += s == step;
        return n;
    }
};

// Records every name; every file is missing.
class RecordingLoader : public IMatchAssetLoader {
public:
    std::vector<std::string> names;
    std::unique_ptr<CM3DXSkinMesh> LoadSkinMesh(const char* name, CM3DDevice2*, CM3DTextureManager*) override
    {
        names.push_back(name);
        return nullptr;
    }
    std::unique_ptr<CM3DXMesh> LoadMesh(const char* name, CM3DDevice2*, CM3DTextureManager*) override
    {
        names.push_back(name);
        return nullptr;
    }
    std::unique_ptr<CM3DXMesh> LoadMeshWithTexture(const char* name, CM3DDevice2*, CM3DTexture2*) override
    {
        names.push_back(name);
        return nullptr;
    }
    std::unique_ptr<CM3DTexture2> LoadTexture(const char* name, int, int, MIPMAP_METHOD) override
    {
        names.push_back(name);
        return nullptr;
    }
    CM3DXAnimationSet* LoadAnimation(CM3DXAnimationController*, const char* name) override
    {
        names.push_back(name);
        return nullptr;
    }
    bool Saw(const std::string& name) const
    {
        for (const std::string& n : names)
            if (n == name)
                return true;
        return false;
    }
};

// A match's logic objects for a fresh presenter: the tuning variables, the
// device, the team manager with both teams set up around the ball, and the
// presenter linked to the device and the team manager. setUpDevice, when
// given, sees the device before the teams are set up (e.g. its match info).
template <class SetUpDevice>
inline void MakeMatch(CFootBall& ball, std::unique_ptr<CDevice>& device, std::unique_ptr<CTeamManager>& tm,
                      std::unique_ptr<CAnimationManager>& presenter, SetUpDevice setUpDevice)
{
    VarsManager::createAllVars();
    device = std::make_unique<CDevice>();
    setUpDevice(*device);
    tm = std::make_unique<CTeamManager>();
    tm->m_pFootBall = &ball;
    tm->m_pDevice = device.get();
    tm->SetupStatusAndInfo();
    presenter = std::make_unique<CAnimationManager>();
    presenter->m_pDevice = device.get();
    presenter->m_pTeamManager = tm.get();
}

inline void MakeMatch(CFootBall& ball, std::unique_ptr<CDevice>& device, std::unique_ptr<CTeamManager>& tm,
                      std::unique_ptr<CAnimationManager>& presenter)
{
    MakeMatch(ball, device, tm, presenter, [](CDevice&) {});
}

// The presenter's player table: both teams' first eleven, team 0 first.
inline void FillPlayerTable(CAnimationManager& presenter, CTeamManager& tm)
{
    for (int t = 0; t < 2; ++t)
        for (int s = 0; s < 11; ++s)
            presenter.m_pPlayerTable[t * 11 + s] = tm.GetTeam(t)->GetPlayer(s);
}

// Line-up slot i of both teams holds squad record i.
inline void NumberLineUps(CTeamManager& tm)
{
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 30; ++i)
            tm.GetTeam(t)->m_LineUp[i].squadRecord = (uint8_t)i;
}

// Fixture of the replay tests: a fresh match drawn on a GL that does
// nothing, the presenter linked to the ball and to the test's match link,
// its player table filled, line-up slot i holding squad record i, in open
// play.
template <class Link>
class ReplayMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m3dgl::Set(&nullGL);
        MakeMatch(ball, device, tm, presenter);
        presenter->m_pFootBall = &ball;
        presenter->SetReplayMatchLink(&link);
        FillPlayerTable(*presenter, *tm);
        NumberLineUps(*tm);
        Status()->m_eMatchState = MATCH_STATE_NORMAL;
        Status()->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    }
    void TearDown() override
    {
        m3dgl::Set(nullptr);
        VarsManager::resetAllVars();
    }
    _TeamShareStatus* Status() { return tm->GetShareStatus(); }

    m3dgl::Backend nullGL;
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    Link link;
};

}  // namespace presentertest
