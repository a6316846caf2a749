// Playlists and segment groups of the interactive-music decoder: group switch
// modes, sequential and random groups, budgets, passes, undo, restart and
// carrying a position between playlists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/murv/src/NativePlaylist.h"

using namespace murv;

namespace {

// The defaults give a sequential group that plays once, with -1 for a budget without limit and no
// memory of past draws.
GroupInfos Group(int32_t selectMode = 0, int32_t passes = 1, int32_t budget = -1, int32_t noRepeat = 0)
{
    GroupInfos g;
    g.selectMode = selectMode;
    g.passes = passes;
    g.budget = budget;
    g.noRepeat = noRepeat;
    return g;
}

// Adds an element whose segment number equals its element index.
void Element(NativePlaylist& p, int32_t group, int32_t weight = 1)
{
    PlaylistElementInfos e;
    // Taking the current count as the index keeps the elements in sequence. The group must already
    // have been added, or the element is refused.
    e.element = (int32_t)p.GetElementCount();
    e.group = group;
    e.segment = e.element;
    e.weight = weight;
    ASSERT_TRUE(p.AddElement(e));
}

// Elements given until the playlist gives none (at most `limit`).
std::vector<int32_t> Drain(NativePlaylist& p, int limit = 30)
{
    std::vector<int32_t> out;
    // The limit ends the loop for a playlist with endless passes. Drawing uses up passes, so a
    // second Drain goes on where the first one stopped.
    for (int i = 0; i < limit; ++i) {
        const int32_t e = p.GetPlaylistElement();
        if (e < 0) break;
        out.push_back(e);
    }
    return out;
}

// Groups [a, b] and [c] (elements 0, 1 and 2).
void TwoGroups(NativePlaylist& p, GroupInfos g = Group())
{
    ASSERT_TRUE(p.AddGroup(g));
    ASSERT_TRUE(p.AddGroup(g));
    Element(p, 0);
    Element(p, 0);
    Element(p, 1);
}

TEST(NativePlaylist, SwitchModesGiveTheirOrders)
{
    struct Case {
        int32_t switchMode;
        std::vector<int32_t> order;
    };
    // Both cases make two passes over [0, 1] and [2]. In mode 0 the first group gives 0 and 1
    // before the second gives 2. In mode 1 the groups take turns, 0 then 2, and the first goes on
    // alone with 1 because the second is used up.
    const Case cases[] = {
        {0, {0, 1, 2, 0, 1, 2}},  // each group until used up
        {1, {0, 2, 1, 0, 2, 1}},  // one element from each group in turn
    };
    for (const Case& c : cases) {
        PlaylistInfos infos;
        infos.switchMode = c.switchMode;
        infos.passes = 2;
        NativePlaylist p(infos);
        TwoGroups(p);
        EXPECT_EQ(Drain(p), c.order) << "switch mode " << c.switchMode;
        EXPECT_EQ(p.GetPlaylistElement(), -1);
        EXPECT_EQ(p.PeekAtNextElement(), -1);
    }
}

TEST(NativePlaylist, PeekNamesTheNextElementWithoutTakingIt)
{
    // With one element from each group in turn, the peek past the end of a
    // pass asks the used-up first group before its reset, so only steps
    // within the pass are compared there.
    for (int32_t mode : {0, 1}) {
        PlaylistInfos infos;
        infos.switchMode = mode;
        infos.passes = 2;
        NativePlaylist p(infos);
        TwoGroups(p);
        // Mode 0 compares all six steps of the two passes, mode 1 only the three steps of the
        // first pass.
        for (int i = 0; i < (mode == 0 ? 6 : 3); ++i) {
            const int32_t peeked = p.PeekAtNextElement();
            EXPECT_EQ(peeked, p.PeekAtNextElement());
            EXPECT_EQ(p.GetPlaylistElement(), peeked) << "mode " << mode << " step " << i;
        }
    }
}

TEST(NativePlaylist, PassCountZeroGivesNothing)
{
    PlaylistInfos infos;
    infos.passes = 0;
    NativePlaylist p(infos);
    TwoGroups(p);
    EXPECT_EQ(p.GetPlaylistElement(), -1);
}

TEST(NativePlaylist, RandomGroupWithNoRepeatOneNeverRepeats)
{
    // The fixed seed makes the draws repeatable with the same C library. A window of 1 keeps the
    // last element out of the bag, so each later draw chooses between the other two.
    std::srand(1234);
    PlaylistInfos infos;
    NativePlaylist p(infos);
    ASSERT_TRUE(p.AddGroup(Group(1, -1, -1, 1)));  // random, endless, no-repeat 1
    Element(p, 0, 1);
    Element(p, 0, 1);
    Element(p, 0, 2);
    std::map<int32_t, int> seen;
    int32_t last = -1;
    for (int i = 0; i < 300; ++i) {
        const int32_t e = p.GetPlaylistElement();
        ASSERT_GE(e, 0);
        EXPECT_NE(e, last) << "draw " << i;
        last = e;
        ++seen[e];
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(NativePlaylist, RandomGroupWithWholeWindowGivesEachOnceUntilReset)
{
    std::srand(99);
    PlaylistInfos infos;
    NativePlaylist p(infos);
    ASSERT_TRUE(p.AddGroup(Group(1, 5, -1, -1)));  // window = element count
    for (int i = 0; i < 3; ++i) Element(p, 0, i + 1);
    RandomGroup* g = static_cast<RandomGroup*>(p.GetGroup(0));
    EXPECT_EQ(g->GetWindow(), 3);
    std::vector<int32_t> got;
    // With a window as large as the group, a drawn element does not come back by itself. Three
    // draws give 0, 1 and 2 in some order, hence the sort, and leave the bag empty. A reset
    // refills it; the passes left do not.
    for (int i = 0; i < 3; ++i) got.push_back(g->GetGroupElementPosition());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(g->GetGroupElementPosition(), -1) << "used up although passes are left";
    EXPECT_EQ(g->GetBagSize(), 0u);
    g->Reset(GROUP_RESET_KEEP_BUDGET);
    EXPECT_EQ(g->GetBagSize(), 3u);
    EXPECT_GE(g->GetGroupElementPosition(), 0);
}

TEST(NativePlaylist, RandomGroupWithoutWeightDrawsNothing)
{
    PlaylistInfos infos;
    NativePlaylist p(infos);
    // Weights of zero add up to a total of zero, so there is nothing to pick from, and peeking and
    // drawing both have to answer -1.
    ASSERT_TRUE(p.AddGroup(Group(1, -1)));
    Element(p, 0, 0);
    Element(p, 0, 0);
    EXPECT_EQ(static_cast<RandomGroup*>(p.GetGroup(0))->GetActiveElementIndex(), -1);
    EXPECT_EQ(p.PeekAtNextElement(), -1);
    EXPECT_EQ(p.GetPlaylistElement(), -1);
}

TEST(NativePlaylist, RandomGroupUndoRestoresBagAndHistory)
{
    std::srand(7);
    PlaylistInfos infos;
    NativePlaylist p(infos);
    ASSERT_TRUE(p.AddGroup(Group(1, -1, -1, 2)));
    for (int i = 0; i < 5; ++i) Element(p, 0, 1 + i);
    RandomGroup* g = static_cast<RandomGroup*>(p.GetGroup(0));
    for (int i = 0; i < 4; ++i) g->GetGroupElementPosition();  // history full, returns happen
    RandomGroupState before;
    g->GetState(before);
    const int32_t given = g->GetGroupElementPosition();
    // The undo must bring back the order within bag and history, not just their contents. It also
    // has to keep the choice: the random sequence has moved on, yet the next call gives the same
    // element.
    g->SetToPreviousState();
    RandomGroupState after;
    g->GetState(after);
    ASSERT_EQ(after.bag.size(), before.bag.size());
    for (size_t i = 0; i < before.bag.size(); ++i) EXPECT_EQ(after.bag[i].element, before.bag[i].element) << i;
    ASSERT_EQ(after.history.size(), before.history.size());
    for (size_t i = 0; i < before.history.size(); ++i) EXPECT_EQ(after.history[i].element, before.history[i].element);
    EXPECT_EQ(after.totalWeight, before.totalWeight);
    EXPECT_EQ(g->GetGroupElementPosition(), given) << "the undone element comes again";
}

TEST(NativePlaylist, BudgetHoldsAcrossPassesUntilAFullReset)
{
    PlaylistInfos infos;
    infos.passes = 5;
    NativePlaylist p(infos);
    // One group of three elements has a budget of 2, so element 2 is not reached and the passes
    // still open do not help. Only resetting the whole playlist hands out the budget again.
    ASSERT_TRUE(p.AddGroup(Group(0, 1, 2)));
    for (int i = 0; i < 3; ++i) Element(p, 0);
    EXPECT_EQ(Drain(p), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Drain(p), std::vector<int32_t>{}) << "a pass reset keeps the budget";
    p.Reset();
    EXPECT_EQ(p.GetPlaylistElement(), 0);
}

TEST(NativePlaylist, UndoGivesTheLastElementAgain)
{
    PlaylistInfos infos;
    infos.switchMode = 1;
    infos.passes = 2;
    NativePlaylist p(infos);
    TwoGroups(p);
    EXPECT_EQ(p.GetPlaylistElement(), 0);
    EXPECT_EQ(p.GetPlaylistElement(), 2);
    // The undo steps back over element 2, which makes 0 current again. The turn goes back to the
    // second group as well, so 2 and then 1 follow.
    p.SetToPreviousState();
    EXPECT_EQ(p.GetCurrentElementIndex(), 0);
    EXPECT_EQ(p.GetPlaylistElement(), 2);
    EXPECT_EQ(p.GetPlaylistElement(), 1);
}

TEST(NativePlaylist, RestartBeginsAgainWithoutRestoringPasses)
{
    PlaylistInfos infos;
    infos.passes = 2;
    NativePlaylist p(infos);
    TwoGroups(p);
    // Four draws take the first pass and begin the second. Reset returns to element 0 but the
    // passes stay spent, so one full pass follows and not two.
    EXPECT_EQ(Drain(p, 4), (std::vector<int32_t>{0, 1, 2, 0}));
    p.Reset();
    EXPECT_EQ(Drain(p), (std::vector<int32_t>{0, 1, 2})) << "one pass was left";
}

TEST(NativePlaylistsManager, TransposeCarriesThePositionOverToTheSameShape)
{
    NativePlaylistsManager m;
    ASSERT_TRUE(m.Init(3));
    PlaylistInfos infos;
    infos.passes = -1;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(m.AddPlaylist(i, &infos));
    // Playlists 0 and 1: sequential groups [x, y, z] and [w]; playlist 2 has
    // a single group.
    for (int32_t pl : {0, 1, 2}) {
        GroupInfos g = Group();
        g.playlist = pl;
        ASSERT_TRUE(m.AddGroup(&g));
        if (pl != 2) {
            ASSERT_TRUE(m.AddGroup(&g));
        }
        for (int i = 0; i < 4; ++i) {
            PlaylistElementInfos e;
            e.playlist = pl;
            e.element = i;
            e.group = (pl == 2 || i < 3) ? 0 : 1;
            // The segment number tells playlist and element apart: 12 is element 2 of playlist 1.
            e.segment = pl * 10 + i;
            ASSERT_TRUE(m.AddPlaylistElement(&e));
        }
    }
    m.GetPlaylistElement(0, PLAYLIST_SELECT_NEXT);
    m.GetPlaylistElement(0, PLAYLIST_SELECT_NEXT);
    // After two draws playlist 0 stands at element 1, so playlist 1 takes over with segment 11 as
    // its current and 12 as its next. Playlist 2 has one group instead of two, so it gets a
    // warning and still starts at 20.
    m.TransposePlaylistParameters(0, 1);
    ASSERT_NE(m.GetPlaylistElement(1, PLAYLIST_SELECT_CURRENT), nullptr);
    EXPECT_EQ(m.GetPlaylistElement(1, PLAYLIST_SELECT_CURRENT)->segment, 11);
    EXPECT_EQ(m.PeekAtNextPlaylistElement(1)->segment, 12);
    EXPECT_EQ(m.GetPlaylistElement(1, PLAYLIST_SELECT_NEXT)->segment, 12);
    EXPECT_EQ(m.GetPlaylistElement(0, PLAYLIST_SELECT_NEXT)->segment, 2) << "the source is untouched";

    testing::internal::CaptureStdout();
    m.TransposePlaylistParameters(0, 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[MURV W3] Playlists differ in shape, position not carried over\n");
    EXPECT_EQ(m.GetPlaylistElement(2, PLAYLIST_SELECT_NEXT)->segment, 20);
}

TEST(NativePlaylistsManager, CopiesPlayIndependently)
{
    NativePlaylistsManager m;
    ASSERT_TRUE(m.Init(1));
    PlaylistInfos infos;
    ASSERT_TRUE(m.AddPlaylist(0, &infos));
    GroupInfos g = Group();
    ASSERT_TRUE(m.AddGroup(&g));
    for (int i = 0; i < 2; ++i) {
        PlaylistElementInfos e;
        e.element = i;
        e.segment = 5 + i;
        ASSERT_TRUE(m.AddPlaylistElement(&e));
    }
    // The copy keeps a position of its own: it runs through both elements to the end, while the
    // original still starts with segment 5.
    NativePlaylistsManager copy;
    ASSERT_TRUE(copy.CopyFrom(m));
    EXPECT_EQ(copy.GetPlaylistElement(0, PLAYLIST_SELECT_NEXT)->segment, 5);
    EXPECT_EQ(copy.GetPlaylistElement(0, PLAYLIST_SELECT_NEXT)->segment, 6);
    EXPECT_EQ(copy.GetPlaylistElement(0, PLAYLIST_SELECT_NEXT), nullptr);
    EXPECT_EQ(m.GetPlaylistElement(0, PLAYLIST_SELECT_NEXT)->segment, 5);
}

TEST(NativePlaylistsManager, BadIndexesGiveNothing)
{
    NativePlaylistsManager m;
    ASSERT_TRUE(m.Init(1));
    PlaylistInfos infos;
    ASSERT_TRUE(m.AddPlaylist(0, &infos));
    EXPECT_FALSE(m.AddPlaylist(1, &infos));
    GroupInfos g = Group();
    g.playlist = 4;
    EXPECT_FALSE(m.AddGroup(&g));
    PlaylistElementInfos e;
    e.group = 0;  // no group yet
    EXPECT_FALSE(m.AddPlaylistElement(&e));
    // After Init(1) only playlist 0 exists. The void calls have no result to check, so the test
    // asks only that they return for a bad index.
    for (int32_t pl : {-1, 1, 99}) {
        EXPECT_EQ(m.GetPlaylistElement(pl, PLAYLIST_SELECT_NEXT), nullptr);
        EXPECT_EQ(m.PeekAtNextPlaylistElement(pl), nullptr);
        m.ResetPlaylist(pl);
        m.SetPlaylistToPreviousState(pl);
        m.TransposePlaylistParameters(pl, 0);
    }
    EXPECT_EQ(m.GetPlaylistElement(0, PLAYLIST_SELECT_INDEX, 3), nullptr);
    EXPECT_EQ(m.GetPlaylistElement(0, PLAYLIST_SELECT_NEXT), nullptr) << "a playlist without groups";
}

}  // namespace
