// The game program walked by injected taps into a new player career and on
// to the hero's profile from the career hub: the player information list's
// first entry opens his card in its career flow, with his name and
// nationality at the top of the left panel, and back returns to the hub.
// Two roads: a hero created from a name, and a real player of the database
// taken as the hero (the start page's second entry, the team picker, the
// club's squad) who starts at his own club.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "src/game/menus/TouchLayoutFile.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"

namespace {

enum { kItem = 0, kNext = 5, kBack = 6, kSelect = 9, kRight = 2 };
enum { kModeCareer = 5, kStep = 20, kList = 8 };
enum { kClear = 2, kField = 1, kKeyK = 19, kKeyA = 12, kKeyI = 9, kKeyHide = 31 };
// Hub buttons; the player information list: the profile, then its closing
// button.
enum { kPlayerInfo = 2, kProfile = 0, kInfoClose = 5 };
// The squad list's switch between the formation board and the player card.
enum { kSwitch = 8 };
enum { kSeed = 2011 };

// From the title to the player career's start page: play, game modes, the
// career, new, and past its rules.
void ToTheCareersStartPage(walk::Walk& w)
{
    w.Tap(0, kItem, 0);
    w.Tap(130, kItem, 1);
    w.Tap(11, kItem, kModeCareer);
    w.Tap(13, kItem, 0);
    w.Tap(125, kNext, -1);
    w.Tap(88, kNext, -1, 0, 30);
}

// The walk played by the program to its end: every rectangle found, the
// screens shown in the order `screens` gives, and every shot a picture.
void PlayTheWalk(const walk::Walk& w, const std::string& saves, const std::string& screens)
{
    ASSERT_EQ(w.m_missing, "") << "rectangles the walk needs are not in the touch layout";

    const std::string out = RunGameScenario(
        "cpuwalk", "TOLVANE_RANDOM_SEED=" + std::to_string((int)kSeed) + " " + w.Env() + "TOLVANE_WALK_LAST_FILE='" +
                       w.LastFile() + "' TOLVANE_WALK_KEEP_SAVES='" + saves + "' ");
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    const std::string shown = walk::ScreensShownText(out);
    std::printf("screens: %s\n", shown.c_str());
    EXPECT_NE(shown.find(screens), std::string::npos) << shown;
    ASSERT_NO_FATAL_FAILURE(walk::ExpectScreenShots(w.m_files, walk::kColourful));
}

TEST(HeroProfileWalk, TheProfileFromTheHubShowsTheHerosCard)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_profile_walk";
    const std::string saves = art + "_saves";
    walk::EmptyShotsFolder(art, {saves});

    walk::Walk w(table, art, kStep);
    ToTheCareersStartPage(w);
    w.Tap(132, kItem, 0, 0, 30);
    w.Tap(89, kSelect, kClear);
    w.Tap(89, kSelect, kField);
    for (int key : {kKeyK, kKeyA, kKeyI})
        w.Tap(89, kSelect, key, 1, 10);
    w.Tap(89, kSelect, kKeyHide, 1);
    w.Tap(89, kNext, -1);
    w.TapAt(427, 260);
    w.Tap(127, kNext, -1);
    w.Tap(91, kNext, -1, 0, 15);
    w.Shot("card_creating", 15);
    w.Tap(92, kNext, -1);
    w.Tap(93, kNext, -1);
    w.TapAt(435, 315);  // the notice's OK
    w.Tap(94, kSelect, 1);
    w.Tap(94, kNext, -1);
    w.Shot("hub", 40);
    w.Tap(95, kItem, kPlayerInfo, 0, kList);
    w.Shot("hub_player_information", 10);
    w.Tap(95, kItem, kProfile);
    w.Shot("profile_from_hub", 15);
    w.Shot("profile_from_hub_later", 30);
    w.Tap(92, kBack, -1);
    w.Shot("hub_back", 10);
    ASSERT_NO_FATAL_FAILURE(PlayTheWalk(w, saves, " 95 92 95"));
}

TEST(HeroProfileWalk, ARealPlayerTakenAsTheHeroShowsHisCardFromTheHub)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));
    const std::string art = std::string(TOLVANE_ARTIFACTS_DIR) + "/hero_profile_real_walk";
    const std::string saves = art + "_saves";
    walk::EmptyShotsFolder(art, {saves});

    walk::Walk w(table, art, kStep);
    ToTheCareersStartPage(w);
    w.Tap(132, kItem, 1, 0, 30);  // a real player
    w.Shot("team_picker", 10);
    w.Tap(16, kNext, -1, 0, 30);
    w.Shot("squad", 15);
    w.Tap(70, kSwitch, 0, 0, 30);  // the card of the player on the cursor
    w.Shot("squad_card", 10);
    w.Tap(70, kItem, 3, 0, 30);  // a field player of the squad
    w.Shot("start_page_real_player", 10);
    w.Tap(132, kItem, 0, 0, 40);  // his own club
    w.Shot("hub", 40);
    w.Tap(95, kItem, kPlayerInfo, 0, kList);
    w.Tap(95, kItem, kProfile);
    w.Shot("profile_from_hub", 15);
    w.Tap(92, kBack, -1);
    w.Shot("hub_back", 10);
    ASSERT_NO_FATAL_FAILURE(PlayTheWalk(w, saves, " 132 16 70 132 95 92 95"));
}

}  // namespace
