// The game booted to its menus with a private save area, for the editor's
// screens: frames, touches, the current screen's touch rectangles, and a
// stand-in that records the menu factory's editor words when it is entered.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "src/game/EngineObjects.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"

namespace editortest {

// The factory words an editor screen writes before it changes screen.
struct Words {
    int flow, step, mode;
    bool operator==(const Words& o) const { return flow == o.flow && step == o.step && mode == o.mode; }
};

// A screen that keeps the words it found when it was entered.
class WordsRecorder : public CMenu {
public:
    explicit WordsRecorder(CMenuFactory* f) : CMenu(f) {}
    int Load() override { return 1; }
    void OnEnter() override
    {
        ++m_nEntries;
        m_words = {m_pMenuFactory->m_nFlow, m_pMenuFactory->m_nTransferStep, m_pMenuFactory->m_nTransferMode};
    }
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics*) override {}
    int m_nEntries = 0;
    Words m_words{};
};

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitPathRoots();
        m_save = testsupport::MakeTempDir("editor");
        ASSERT_FALSE(m_save.empty());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = new CGame();
        m_game->Initialize();
        BootToMenus();
        m_f = m_game->GetMenuFactory();
        ASSERT_NE(m_f, nullptr);
    }
    void TearDown() override
    {
        if (m_f)
            RestoreScreens();
        delete m_game;
        CMenuFactory::SetMenuCreator(nullptr);
        InitPathRoots();
    }
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    bool RunUntilState(int state, int limit)
    {
        for (int i = 0; i < limit && m_game->GetCurrenGameState() != state; ++i)
            Frame();
        return m_game->GetCurrenGameState() == state;
    }
    void BootToMenus()
    {
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        for (int i = 0; i < 70; ++i)
            Frame();
        Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 427, 240);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
        Settle();
    }
    void Settle()
    {
        for (int i = 0; i < 40 && m_game->GetMenuFactory()->GetMenuShadingCount() != 0; ++i)
            Frame();
        Frame();
    }
    // Opens screen `id` and lets its entry finish.
    void Show(int id)
    {
        m_f->ChangeMenu(id);
        Settle();
    }
    // A tap at (x, y) and the frames until the screen changes (at most 60).
    int TapAndWait(int x, int y)
    {
        const int before = m_f->GetCurrentMenuId();
        Touch(EngineObjects::TOUCH_BEGAN, x, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, x, y);
        for (int i = 0; i < 60 && m_f->GetCurrentMenuId() == before; ++i)
            Frame();
        if (m_f->GetCurrentMenuId() != before)
            Settle();
        return m_f->GetCurrentMenuId();
    }
    bool RectOf(int type, int value, int& x, int& y, int variant = 0)
    {
        stMenuTouchList* list = m_game->GetTouchList(variant);
        for (int i = 0; list && i < list->count; ++i) {
            const stMenuTouchRect& r = list->rects[i];
            if (r.type == type && r.value == value) {
                x = r.x + r.width / 2;
                y = r.y + r.height / 2;
                return true;
            }
        }
        return false;
    }
    int TapRect(int type, int value, int variant = 0)
    {
        int x = 0, y = 0;
        EXPECT_TRUE(RectOf(type, value, x, y, variant))
            << "touch type " << type << " value " << value << " of screen " << m_f->GetCurrentMenuId();
        return TapAndWait(x, y);
    }
    template <class T>
    T* Current()
    {
        return dynamic_cast<T*>(m_f->GetCurrentMenu());
    }
    // Puts a words recorder in the place of screen `id` until the test ends.
    WordsRecorder* RecordAt(int id)
    {
        if (!m_recorders[id]) {
            m_recorders[id] = std::make_unique<WordsRecorder>(m_f);
            m_saved[id] = m_f->m_pMenus[id];
            m_f->m_pMenus[id] = m_recorders[id].get();
        }
        return m_recorders[id].get();
    }
    void RestoreScreens()
    {
        for (int id = 0; id < CMenuFactory::kMenuCount; ++id)
            if (m_recorders[id]) {
                m_f->m_pMenus[id] = m_saved[id];
                m_saved[id] = nullptr;
                m_recorders[id].reset();
            }
    }

    std::string m_save;
    CGame* m_game = nullptr;
    CMenuFactory* m_f = nullptr;
    CMenu* m_saved[CMenuFactory::kMenuCount] = {};
    std::unique_ptr<WordsRecorder> m_recorders[CMenuFactory::kMenuCount];
};

}  // namespace editortest
