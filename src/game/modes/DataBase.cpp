#include "src/game/modes/DataBase.h"

namespace {

STeamExDatabase s_teamInfo[CDataBase::kTeamCount];
_TeamDataBase s_teamRecords[CDataBase::kTeamCount];

}  // namespace

STeamExDatabase* CDataBase::GetTeamInfo(unsigned short team)
{
    return team < kTeamCount ? &s_teamInfo[team] : nullptr;
}

_TeamDataBase* CDataBase::GetTeamRecord(unsigned short team)
{
    return team < kTeamCount ? &s_teamRecords[team] : nullptr;
}

void CDataBase::ResetTeamInfo()
{
    std::memset(s_teamInfo, 0, sizeof s_teamInfo);
    std::memset(s_teamRecords, 0, sizeof s_teamRecords);
}
