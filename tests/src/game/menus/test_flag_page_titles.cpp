// The titles over the team pickers' pages of flags: a page of a league's
// clubs is titled with that league, a page of national teams with their
// continent, in the sample database's language table.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <cstdlib>
#include <string>

#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/StringInGame.h"

namespace {

class FlagPageTitles : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !*data)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        EditorFixture::SetUp();
    }
    // What a page holding `team` is to be called: the league of its clubs
    // (the first word of the league's name), else the area's own word.
    static std::string Expected(int team)
    {
        int area = -1, index = 0;
        CMenuFactory::GetAreaIndexByTeamID(team, area, index);
        static const char* const kNational[5] = {"EUROPE", "ASIA", "AMERICAS", "AFRICA", "LEGENDS"};
        if (area >= 0 && area < 5)
            return kNational[area];
        const int type = area >= 0 ? TEAMGROUPINDEX2LEAGUETYPE[area] : -1;
        if (type >= CL_ENGLAND_LEAGUE && type <= CL_JAPAN_LEAGUE) {
            const std::string league = StringInGame::GetText(47 + type);
            return league.substr(0, league.find(' '));
        }
        return "REST OF THE WORLD";
    }
};

TEST_F(FlagPageTitles, EachRowOfTheTeamGridIsTitledWithItsTeamsLeagueOrContinent)
{
    for (int row = 0; row < kTeamGroupDetailCount; ++row) {
        const std::string title = StringInGame::GetText(kTeamGroupDetails[row][2]);
        const std::string want = Expected(kTeamGroupDetails[row][0]);
        EXPECT_NE(title.find(want), std::string::npos)
            << "row " << row << " (teams from " << kTeamGroupDetails[row][0] << ") is titled \"" << title
            << "\", not after " << want;
    }
}

TEST_F(FlagPageTitles, EachAreaPageIsTitledWithItsTeamsLeagueOrContinent)
{
    for (int area = 0; area < 16; ++area) {
        const int first = MLFlagIndexGroupsDB[area][1] - 1;
        const std::string title = StringInGame::GetText(CMenuFactory::GetTeamAreaNameIndex(area));
        const std::string want = Expected(first);
        EXPECT_NE(title.find(want), std::string::npos)
            << "area " << area << " (teams from " << first << ") is titled \"" << title << "\", not after " << want;
    }
}

}  // namespace
