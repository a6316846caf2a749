// The editor's squad list and position board under the finger: the card's
// pages turned by a swipe once its slide is over, the panel switch's delay,
// rows marked by a long press and exchanged by a tap, and players dragged
// to other cells of the position board with its art loaded.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ASprite.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/editor/TransferPlayerSelectionMenu.h"
#include "src/game/menus/editor/TransferStrategyTuningMenu.h"
#include "src/game/modes/Tournament.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;
using EngineObjects::TOUCH_BEGAN;
using EngineObjects::TOUCH_ENDED;
using EngineObjects::TOUCH_MOVED;
using Squad = CTransferPlayerSelectionMenu;
using Board = CTransferStrategyTuningMenu;

class SquadTouch : public EditorFixture {
protected:
    // The squad list of team 7 for renaming one of its players, the order
    // as the picker leaves it.
    Squad* OpenSquad()
    {
        Show(0);
        m_f->m_nFlow = Squad::kFlowPlayerEdit;
        m_f->m_nPlayerEditTeam = 7;
        for (int i = 0; i < 30; ++i)
            m_f->m_nSwitchOrder[i] = i;
        Show(70);
        Squad* s = Current<Squad>();
        EXPECT_NE(s, nullptr);
        if (s) {
            EXPECT_GT(s->PlayerCount(), 11);
        }
        return s;
    }
    // The centre of list row r.
    static int RowX() { return 54 + 199; }
    static int RowY(int r) { return 100 + Squad::kRowStep * r + 13; }
    // Shows the card (the switch takes its frames).
    void ShowCard(Squad* s)
    {
        if (!s->IsBoardShown())
            return;
        s->OnItemPageDown();
        for (int i = 0; i < 3 * Squad::kPanelFrames && s->IsBoardShown(); ++i)
            Frame();
        ASSERT_FALSE(s->IsBoardShown());
    }
    // A finger swiped over the card by dx pixels and held there; the
    // frames the page takes to turn (the swipe's own frame counted), or -1
    // when it does not turn within the limit.
    int SwipeCard(Squad* s, int dx)
    {
        const int page = s->CardPage();
        Touch(TOUCH_BEGAN, 660, 220);
        Frame();
        Touch(TOUCH_MOVED, 660 + dx, 220);
        int frames = 0;
        for (; frames < 4 * Squad::kPanelFrames && s->CardPage() == page; ++frames)
            Frame();
        Touch(TOUCH_ENDED, 660 + dx, 220);
        Frame();
        return s->CardPage() == page ? -1 : frames;
    }
};

TEST_F(SquadTouch, TheCardSwitchAndASwipeTakeTheirFramesBeforeThePanelOrPageChanges)
{
    Squad* s = OpenSquad();
    ASSERT_NE(s, nullptr);
    // The switch asked on the board: the card shows after its frames, on its
    // profile page.
    if (!s->IsBoardShown()) {
        s->OnItemPageDown();
        for (int i = 0; i < 3 * Squad::kPanelFrames && !s->IsBoardShown(); ++i)
            Frame();
    }
    ASSERT_TRUE(s->IsBoardShown());
    s->OnItemPageDown();
    int frames = 0;
    for (; frames < 3 * Squad::kPanelFrames && s->IsBoardShown(); ++frames) {
        EXPECT_TRUE(s->IsPanelSwitchPending());
        Frame();
    }
    EXPECT_EQ(frames, Squad::kPanelFrames);
    EXPECT_FALSE(s->IsBoardShown());
    EXPECT_EQ(s->CardPage(), Squad::kPageProfile);

    // Swipes to the right turn one page on, to the left one back, with
    // wrap-around, each once the slide is over.
    struct Case {
        int dx, before, after;
    };
    const Case cases[] = {{+60, 0, 1}, {+60, 1, 2}, {+60, 2, 0}, {-60, 0, 2}, {-60, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("swipe " + std::to_string(c.dx) + " from page " + std::to_string(c.before));
        ASSERT_EQ(s->CardPage(), c.before);
        EXPECT_EQ(SwipeCard(s, c.dx), Squad::kPanelFrames);
        EXPECT_EQ(s->CardPage(), c.after);
        EXPECT_FALSE(s->IsCardSliding());
        EXPECT_EQ(m_f->GetCurrentMenuId(), 70);
    }
    // A short move is no swipe.
    EXPECT_EQ(SwipeCard(s, Squad::kSwipeStep), -1);
    // The keys' left and right turn the pages at once.
    s->OnItemMoveLeft();
    EXPECT_EQ(s->CardPage(), 0);
    s->OnItemMoveLeft();
    EXPECT_EQ(s->CardPage(), 2);
    s->OnItemMoveRight();
    EXPECT_EQ(s->CardPage(), 0);
}

TEST_F(SquadTouch, ALongPressMarksARowAndATapOnAnotherExchangesThem)
{
    Squad* s = OpenSquad();
    ASSERT_NE(s, nullptr);
    // A finger resting on row 2 marks it; lifting it confirms nothing.
    Touch(TOUCH_BEGAN, RowX(), RowY(2));
    for (int i = 0; i < Squad::kHoldFrames + 2; ++i)
        Frame();
    Touch(TOUCH_ENDED, RowX(), RowY(2));
    for (int i = 0; i < 20; ++i)
        Frame();
    ASSERT_EQ(m_f->GetCurrentMenuId(), 70);
    EXPECT_EQ(s->MarkedPosition(), 2);
    EXPECT_FALSE(s->HasChanges());

    // A tap on row 5 exchanges the two rows and leaves the screen open.
    EXPECT_EQ(TapAndWait(RowX(), RowY(5)), 70);
    EXPECT_EQ(s->MarkedPosition(), -1);
    EXPECT_TRUE(s->HasChanges());
    EXPECT_EQ(m_f->m_nSwitchOrder[2], 5);
    EXPECT_EQ(m_f->m_nSwitchOrder[5], 2);
    EXPECT_EQ(s->SlotAt(2), 5);

    // Marked again by a long press, a tap on the same row only unmarks it.
    Touch(TOUCH_BEGAN, RowX(), RowY(7));
    for (int i = 0; i < Squad::kHoldFrames + 2; ++i)
        Frame();
    Touch(TOUCH_ENDED, RowX(), RowY(7));
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(s->MarkedPosition(), 7);
    EXPECT_EQ(TapAndWait(RowX(), RowY(7)), 70);
    EXPECT_EQ(s->MarkedPosition(), -1);
    EXPECT_EQ(m_f->m_nSwitchOrder[7], 7);

    // Without a mark a tap still confirms the row's player: the name entry
    // opens for the player shown on row 2 (squad slot 5 now).
    EXPECT_EQ(TapAndWait(RowX(), RowY(2)), Squad::kNameEntry);
    EXPECT_EQ(m_f->m_nRenamePlayerIndex, 5);
}

TEST_F(SquadTouch, DraggingTheListMovesTheCursorAndLiftingTheFingerConfirmsNothing)
{
    Squad* s = OpenSquad();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->m_nCursor, 0);
    // Three steps of more than 13 pixels downwards.
    int y = RowY(1);
    Touch(TOUCH_BEGAN, RowX(), y);
    Frame();
    for (int k = 0; k < 3; ++k) {
        y += Squad::kDragStep + 2;
        Touch(TOUCH_MOVED, RowX(), y);
        Frame();
    }
    Touch(TOUCH_ENDED, RowX(), y);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 70);
    EXPECT_EQ(s->m_nCursor, 3);
    EXPECT_EQ(s->MarkedPosition(), -1);
}

// ---- Position board ---------------------------------------------------------------------

class BoardTouch : public EditorFixture {
protected:
    CTeam* Team()
    {
        return m_game->GetAIManager()->GetTeamManager()->GetTeam(CTRL_TEAM_GAMEPLAY() == 1 ? 1 : 0);
    }
    Board* OpenBoard()
    {
        Show(0);
        m_f->m_nFlow = 0;
        CTeam* t = Team();
        EXPECT_NE(t, nullptr);
        if (t) {
            t->LoadFormationInfo(1);
            for (int i = 0; i < 11; ++i)
                t->GetPlayer(i)->m_formationOffset[0] = t->GetPlayer(i)->m_formationOffset[1] = 0;
        }
        Show(74);
        return Current<Board>();
    }
    // The corner of player `slot`'s icon on the board.
    void Corner(int slot, int& x, int& y)
    {
        CPlayer* p = Team()->GetPlayer(slot);
        x = (p->m_nBaseCol + p->m_formationOffset[0] + 16) * 364 / 33 + 24;
        y = (p->m_nBaseRow + p->m_formationOffset[1] + 10) * 238 / 21 + 37;
    }
    // A finger pressed at (x0, y0), moved to (x1, y1) and lifted there.
    void Drag(int x0, int y0, int x1, int y1)
    {
        Touch(TOUCH_BEGAN, x0, y0);
        Frame();
        Touch(TOUCH_MOVED, (x0 + x1) / 2, (y0 + y1) / 2);
        Frame();
        Touch(TOUCH_MOVED, x1, y1);
        Frame();
        Touch(TOUCH_ENDED, x1, y1);
        Frame();
        Frame();
    }
};

TEST_F(BoardTouch, EnteringTheBoardLoadsItsArtIntoTheSharedSheet)
{
    ASSERT_NE(OpenBoard(), nullptr);
    ASprite* shared = m_f->GetMenuSprite(MENU_SPRITE_SHARED);
    ASSERT_NE(shared, nullptr);
    ASSERT_GT(shared->GetFrameCount(), Board::kFrameIcon + 3);
    EXPECT_EQ(shared->GetFrameWidth(Board::kFrameBoard), Board::kBoardW);
    EXPECT_EQ(shared->GetFrameHeight(Board::kFrameBoard), Board::kBoardH);
    for (int type = 0; type < 4; ++type) {
        EXPECT_EQ(shared->GetFrameWidth(Board::kFrameIcon + type), Board::kIconSize) << "position type " << type;
        EXPECT_EQ(shared->GetFrameHeight(Board::kFrameIcon + type), Board::kIconSize) << "position type " << type;
    }
    EXPECT_GT(shared->GetFrameWidth(Board::kFrameTab), 1);
    EXPECT_GT(shared->GetFrameWidth(Board::kFrameHint), 1);
    // The screens that set the sheet's animations find them there.
    EXPECT_GE(shared->GetAnimationCount(), 16);
}

TEST_F(BoardTouch, ADraggedPlayerLandsInTheCellUnderTheFingerClampedToTheBoard)
{
    Board* b = OpenBoard();
    ASSERT_NE(b, nullptr);
    struct Case {
        const char* what;
        int slot, x, y, col, row;
    };
    const Case cases[] = {
        {"inside", 6, 24 + 364 * 20 / 33 + 3, 37 + 238 * 4 / 21 + 3, 20, 4},
        {"beyond the right edge", 9, 500, 150, 32, (150 - 37) * 21 / 238},
        {"beyond the bottom", 3, 100, 400, (100 - 24) * 33 / 364, 20},
        {"beyond the top left", 2, 5, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int x = 0, y = 0;
        Corner(c.slot, x, y);
        CPlayer* p = Team()->GetPlayer(c.slot);
        // Other players keep their places.
        const int otherSlot = c.slot == 1 ? 2 : 1;
        CPlayer* other = Team()->GetPlayer(otherSlot);
        const int ox = other->m_formationOffset[0], oz = other->m_formationOffset[1];
        Drag(x + 15, y + 15, c.x, c.y);
        EXPECT_EQ(b->GetDragged(), -1);
        EXPECT_EQ(p->m_nBaseCol + p->m_formationOffset[0] + 16, c.col);
        EXPECT_EQ(p->m_nBaseRow + p->m_formationOffset[1] + 10, c.row);
        EXPECT_EQ(other->m_formationOffset[0], ox);
        EXPECT_EQ(other->m_formationOffset[1], oz);
        EXPECT_EQ(m_f->GetCurrentMenuId(), 74);
    }
}

TEST_F(BoardTouch, ThePressPicksTheLowerSlotOfTwoOverlappingPlayersAndAMissPicksNone)
{
    Board* b = OpenBoard();
    ASSERT_NE(b, nullptr);
    // Player 7 dropped on player 4's cell.
    int x4 = 0, y4 = 0, x7 = 0, y7 = 0;
    Corner(4, x4, y4);
    Corner(7, x7, y7);
    Drag(x7 + 15, y7 + 15, x4 + 2, y4 + 2);
    int nx = 0, ny = 0;
    Corner(7, nx, ny);
    ASSERT_EQ(nx, x4);
    ASSERT_EQ(ny, y4);
    // Pressed there, player 4 is picked up and follows the finger.
    Touch(TOUCH_BEGAN, x4 + 10, y4 + 10);
    Frame();
    EXPECT_EQ(b->GetDragged(), 4);
    Touch(TOUCH_MOVED, 300, 200);
    Frame();
    int ix = 0, iy = 0;
    Board::DraggedIcon(300, 200, ix, iy);
    EXPECT_EQ(ix, 295);
    EXPECT_EQ(iy, 195);
    Board::DraggedIcon(1000, -50, ix, iy);
    EXPECT_EQ(ix, Board::kDragRight);
    EXPECT_EQ(iy, Board::kDragTop);
    Touch(TOUCH_ENDED, 300, 200);
    Frame();
    EXPECT_EQ(b->GetDragged(), -1);
    // A press on open grass picks nobody.
    Touch(TOUCH_BEGAN, 30, 270);
    Frame();
    EXPECT_EQ(b->GetDragged(), -1);
    Touch(TOUCH_ENDED, 30, 270);
    Frame();
}

}  // namespace
