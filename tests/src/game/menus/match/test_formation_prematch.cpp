// The formation screen before a match for a user who steers one chosen
// player: keeping a changed line-up decides whether he plays that player
// (his line-up position among the ten outfield places of the home side) or
// watches, and sets the match camera to the one chosen for that way of
// playing. Discarding, or a user who plays a whole side, changes neither.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/match/FormationMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace {

enum { kCameraSteering = 4, kCameraWatching = 6, kCameraBefore = 1 };

class FormationBeforeMatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        const std::string save = testsupport::MakeTempDir("formation_prematch");
        ASSERT_FALSE(save.empty());
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%sKX2011_", save.c_str());
        game = std::make_unique<CGame>();
        game->Initialize();
        factory = std::make_unique<CMenuFactory>(game.get(), game->GetM3DDevice2());
        ASSERT_NE(nullptr, game->GetAIManager());
        ASSERT_NE(nullptr, CTournament::GetTournament());
        ASSERT_NE(nullptr, game->GetKXCamera());
        CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
        factory->ResetMatchSetting();
        factory->SetMatchInfo(5, 7);
        MainSetting& s = CTournament::GetTournament()->GetMainSetting();
        s.cameraModeMatch1 = kCameraSteering;
        s.cameraMode = kCameraWatching;
    }
    void TearDown() override
    {
        factory.reset();
        game.reset();
        CDataBase::ResetTeamInfo();
        SetCtrlTeamGameplay(0);
        InitPathRoots();
    }
    _NewMatchInfo* Info() { return game->GetAIManager()->GetDevice()->GetMatchInfo(); }
    CFormationMenu* Open()
    {
        factory->m_nFlow = 0;
        factory->ChangeMenu(5, 0);
        factory->ChangeMenu(7, 0);
        return dynamic_cast<CFormationMenu*>(factory->GetCurrentMenu());
    }
    // Two confirmations: pick line-up position a, then exchange it with b.
    static void Exchange(CFormationMenu* m, int a, int b)
    {
        m->PlaceCursor(a);
        m->GoNext();
        m->PlaceCursor(b);
        m->GoNext();
    }

    std::unique_ptr<CGame> game;
    std::unique_ptr<CMenuFactory> factory;
};

TEST_F(FormationBeforeMatch, KeepingTheLineUpPlacesTheChosenPlayerAndSetsTheCamera)
{
    // Position 3 (in the eleven) and 20 (on the bench) change places.
    enum Who { kComesOn, kGoesOff, kKeeper, kNone };
    struct Case {
        const char* name;
        int mode;      // control mode found on entry
        Who hero;      // the chosen player, by where the exchange takes him
        bool keep;     // the dialog keeps (else discards) the changes
        int wantMode, wantSlot, wantCamera;
    };
    const Case cases[] = {
        {"steering, he comes on", CONTROL_MODE_HERO, kComesOn, true, CONTROL_MODE_HERO, 3, kCameraSteering},
        {"steering, he goes off", CONTROL_MODE_HERO, kGoesOff, true, CONTROL_MODE_CPU_VS_CPU, -1, kCameraWatching},
        {"watching, he comes on", CONTROL_MODE_CPU_VS_CPU, kComesOn, true, CONTROL_MODE_HERO, 3, kCameraSteering},
        {"in goal he is not steered", CONTROL_MODE_HERO, kKeeper, true, CONTROL_MODE_CPU_VS_CPU, -1,
         kCameraWatching},
        {"no chosen player", CONTROL_MODE_HERO, kNone, true, CONTROL_MODE_CPU_VS_CPU, -1, kCameraWatching},
        {"discarding changes nothing", CONTROL_MODE_HERO, kComesOn, false, CONTROL_MODE_HERO, 9, kCameraBefore},
        {"a whole side changes nothing", CONTROL_MODE_SIDE, kComesOn, true, CONTROL_MODE_SIDE, 9, kCameraBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFormationMenu* m = Open();
        ASSERT_NE(nullptr, m);
        ASSERT_EQ(7, factory->GetCurrentMenuId());
        _NewMatchInfo* info = Info();
        const int bench = info->m_LineUp[0][20].m_nSlot, starter = info->m_LineUp[0][3].m_nSlot;
        ASSERT_NE(bench, starter);
        info->m_nControlMode = c.mode;
        info->m_nControlSlot = 9;
        info->m_nHeroSlot = (int16_t)(c.hero == kComesOn  ? bench
                                      : c.hero == kGoesOff ? starter
                                      : c.hero == kKeeper  ? info->m_LineUp[0][0].m_nSlot
                                                           : -1);
        game->GetKXCamera()->m_ePlayMode = static_cast<CAMERA_PLAY_MODE>(kCameraBefore);

        Exchange(m, 3, 20);
        ASSERT_TRUE(m->IsChanged());
        m->GoBack();
        ASSERT_EQ(CFormationMenu::kModeDialog, m->GetMode()) << "leaving with changes asks first";
        m->m_nCursor = c.keep ? 0 : 1;
        m->GoNext();

        EXPECT_EQ(5, factory->GetCurrentMenuId()) << "back to the pre-match hub";
        EXPECT_EQ(c.keep ? bench : starter, info->m_LineUp[0][3].m_nSlot);
        EXPECT_EQ(c.wantMode, info->m_nControlMode);
        EXPECT_EQ(c.wantSlot, info->m_nControlSlot);
        EXPECT_EQ(c.wantCamera, (int)game->GetKXCamera()->m_ePlayMode);
    }
}

}  // namespace
