// A match host for the pad tests: real keypads driven one frame at a time by
// scripted key words, an optional touch screen, and a two-phone session whose
// player-info records the test writes and reads. Plus a match with two teams,
// a ball and a camera wired as the match object manager leaves them.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Keypad.h"
#include "src/system/TouchScreen.h"
#include "src/system/VarsManager.h"

class ScriptedPadHost : public CHeadlessMatchHost {
public:
    enum { kPads = 4, kUsers = 4 };

    ScriptedPadHost() : m_pads{CKeypad(nullptr), CKeypad(nullptr), CKeypad(nullptr), CKeypad(nullptr)} {}

    CKeypad* GetKeypad(int i) override { return (i >= 0 && i < kPads) ? &m_pads[i] : nullptr; }
    CTouchScreen* GetTouchScreen() override { return m_touch; }

    bool HasMultiPlayerManager() const override { return m_bNetworked; }
    bool IsMultiPlayerHost() const override { return m_bHost; }
    int GetMultiPlayerValidPlayerCount() const override { return m_nValidCount; }
    int GetMultiPlayerChildAID(int index) const override { return (index >= 0 && index < 2) ? m_childAID[index] : 0; }
    bool IsMultiPlayerInfoValid(int user) const override { return Known(user) && m_valid[user]; }
    int GetMultiPlayerInfoSide(int user) const override { return Known(user) ? m_side[user] : 0; }
    void SetMultiPlayerInfoSide(int user, int side) override
    {
        if (Known(user))
            m_side[user] = side;
    }
    void SetMultiPlayerInfoNumber(int user, int number) override
    {
        if (Known(user))
            m_number[user] = number;
    }
    void SendPlayerSwitchInfo() override { ++m_nSwitchMessages; }

    // One frame of keypad i with this key word held.
    void Frame(unsigned keys, int i = 0) { m_pads[i].UpdateKeyStatusRemote(keys); }

    CKeypad m_pads[kPads];
    CTouchScreen* m_touch = nullptr;
    bool m_bNetworked = false;
    bool m_bHost = false;
    int m_nValidCount = 0;
    int m_childAID[2] = {1, 2};
    bool m_valid[kUsers] = {true, true, true, true};
    int m_side[kUsers] = {0, 0, 0, 0};
    int m_number[kUsers] = {-1, -1, -1, -1};
    int m_nSwitchMessages = 0;

private:
    static bool Known(int user) { return user >= 0 && user < kUsers; }
};

// Installs a scripted host for the test's lifetime and builds a match: two
// teams linked to the shared status, a ball, a camera and the input manager.
class PadMatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        MatchHost()->m_flags = IMatchHost::Flags();
        VarsManager::createAllVars();
        tm = std::make_unique<CTeamManager>();
        ball = std::make_unique<CFootBall>();
        presenter = std::make_unique<CAnimationManager>();
        camera = std::make_unique<CKXCamera>();
        inputs = std::make_unique<CInputManager>(nullptr);
        CAIBase links;
        links.m_pFootBall = ball.get();
        links.m_pTeamManager = tm.get();
        links.m_pAnimationManager = presenter.get();
        links.m_pKXCamera = camera.get();
        links.m_pInputManager = inputs.get();
        tm->CopyLinks(links);
        tm->SetupStatusAndInfo();
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
                Player(side, slot)->SetAvailable(1);
        Status().m_eMatchState = MATCH_STATE_NORMAL;
    }
    void TearDown() override
    {
        inputs.reset();
        SetMatchHost(nullptr);
    }

    _TeamShareStatus& Status() { return *tm->GetShareStatus(); }
    CPlayer* Player(int side, int slot) { return tm->GetTeam(side)->GetPlayer(slot); }
    CInput* Pad() { return inputs->GetInput(0); }
    // Binds the local pad to a player of side 0.
    CPlayer* Control(int slot)
    {
        CPlayer* p = Player(0, slot);
        p->SetInputHandle(Pad());
        return p;
    }
    void Place(CPlayer* p, int x, int z) { p->SetPosition(M3DXVector3(x, 0, z)); }
    void PlaceBall(int x, int z) { ball->SetPosition(M3DXVector3(x, 0, z)); }

    ScriptedPadHost host;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CFootBall> ball;
    std::unique_ptr<CAnimationManager> presenter;
    std::unique_ptr<CKXCamera> camera;
    std::unique_ptr<CInputManager> inputs;
};
