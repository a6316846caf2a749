// The three-letter codes of the sample database's teams, as the tables,
// groups and results show them: no two teams that can meet share one.
#include "tests/src/game/menus/editor/EditorFixture.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/TeamGroup.h"

namespace {

class TeamCodes : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        const char* data = std::getenv("TOLVANE_DATA_DIR");
        if (!data || !*data)
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        EditorFixture::SetUp();
    }
    // The teams sharing a code among `ids`, as "CODE: id id ..." lines.
    static std::string Repeats(const std::vector<int>& ids)
    {
        std::map<std::string, std::vector<int>> by;
        for (int id : ids)
            by[CDataBase::GetTeamAbbrName((unsigned short)id)].push_back(id);
        std::string out;
        for (const auto& [code, teams] : by)
            if (teams.size() > 1) {
                out += code + ":";
                for (int t : teams)
                    out += " " + std::to_string(t);
                out += "\n";
            }
        return out;
    }
};

TEST_F(TeamCodes, EveryCompetitionsTeamsHaveCodesOfTheirOwn)
{
    // Each competition's teams: the team groups it draws from.
    for (int type = 0; type < CL_TYPE_COUNT; ++type) {
        std::vector<int> ids;
        const int first = CLTYPE2TEAMGROUPINDEX[type][0], count = CLTYPE2TEAMGROUPINDEX[type][1];
        for (int g = first; g < first + count && g < TEAMGROUP_COUNT; ++g)
            for (int i = 0; i < MLFlagIndexGroupsDB[g][2]; ++i)
                ids.push_back(MLFlagIndexGroupsDB[g][1] - 1 + i);
        ASSERT_FALSE(ids.empty()) << "competition " << type;
        EXPECT_EQ(Repeats(ids), "") << "competition " << type;
    }
}

TEST_F(TeamCodes, AFriendlyOrCustomCupCanPairAnyTeamsSoNoCodeRepeats)
{
    std::vector<int> ids;
    for (int id = 0; id < CDataBase::kTeamCount; ++id) {
        const std::string code = CDataBase::GetTeamAbbrName((unsigned short)id);
        EXPECT_EQ(code.size(), 3u) << "team " << id << " code '" << code << "'";
        for (char c : code)
            EXPECT_TRUE(c >= 'A' && c <= 'Z') << "team " << id << " code '" << code << "'";
        ids.push_back(id);
    }
    EXPECT_EQ(Repeats(ids), "");
}

}  // namespace
