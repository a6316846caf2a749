// The hero of the one-player career.
#include "src/game/modes/career/BecomeLegendPlayer.h"

#include <cstring>

// TODO(hero): placeholders until the hero lands.
const int CBecomeLegendPlayer::kDbAbilityOrder[8] = {0, 1, 7, 12, 10, 2, 9, 13};
const int CBecomeLegendPlayer::kRecordOrder[kAbilities] = {0, 1, 9, 12, 10, 7, 2, 13, 3, 4, 5,
                                                          6, 8, 11, 14, 15, 16, 17, 18, 19, 20, 21};
const uint8_t CBecomeLegendPlayer::BaLHeroRanAbility[kPositionRows][kAbilities][2] = {};
const int32_t CBecomeLegendPlayer::BaLHeroSpecialSkillStandard[kSkills][kAbilities] = {};

CBecomeLegendPlayer::CBecomeLegendPlayer()
{
    std::memset(m_name, 0, sizeof m_name);
    m_nNation = m_nHeight = m_nWeight = m_nAge = 0;
    m_nLook1 = m_nLook2 = m_nLook3 = m_nLook4 = m_nLook5 = m_nLook6 = 0;
    m_nPositions = 0;
    std::memset(m_recordAbilities, 0, sizeof m_recordAbilities);
    std::memset(m_abilities, 0, sizeof m_abilities);
    std::memset(m_growthSpent, 0, sizeof m_growthSpent);
    std::memset(m_specialSkills, 0, sizeof m_specialSkills);
    std::memset(m_ownedSP, 0, sizeof m_ownedSP);
    std::memset(m_newSP, 0, sizeof m_newSP);
    m_nChosenLeague = m_nAcceptedOffer = 0;
    m_nClubTeam = -1;
    m_nClubSlot = 0;
    m_nReserved1 = m_nReserved2 = 0;
    m_nNationalTeam = m_nNationalSlot = m_bNationalPlayer = 0;
    m_nGrowthPoints = m_nClubAverage = m_nClubScoreSum = m_nNationalAverage = m_nNationalScoreSum = 0;
    std::memset(m_reserved, 0, sizeof m_reserved);
    m_bTransferAccepted = m_bInClubLineup = m_bInNationalLineup = 0;
    std::memset(&m_info, 0, sizeof m_info);
    m_info.SetId(0xFFFF);
    m_bTemplate = m_nTemplateTeam = m_nTemplateSlot = 0;
}

void CBecomeLegendPlayer::RegistPlayerName(const char*) {}
void CBecomeLegendPlayer::RegistPlayerNation(unsigned char) {}
void CBecomeLegendPlayer::RegistPlayerOtherInfo(unsigned char, unsigned char, unsigned char, unsigned char, unsigned short,
                                                unsigned char, unsigned char, unsigned char, unsigned char) {}
void CBecomeLegendPlayer::BaLPlayerGenRandAbility() {}
void CBecomeLegendPlayer::HeroCopyTemplateAbility(const _PlayerDataBase*) {}
void CBecomeLegendPlayer::BaLPlayerGenRealAbility() {}
void CBecomeLegendPlayer::AssignAbilityFromArray() {}
void CBecomeLegendPlayer::AssignSPFromArray() {}
void CBecomeLegendPlayer::ClearNewSPArray() {}
int CBecomeLegendPlayer::ConvertPosInDifferentTable(int) { return 0; }
void CBecomeLegendPlayer::Save(CStream&, bool) {}
void CBecomeLegendPlayer::Load(CStream&, bool, bool) {}
