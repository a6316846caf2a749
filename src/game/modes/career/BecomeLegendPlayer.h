// CBecomeLegendPlayer: the hero of the one-player career, the player the
// user creates (player id 9999). He carries his own 71-byte database record,
// which the database answers for id 9999, so the match, the squads and the
// screens treat him like any other player.
//
// Abilities are kept twice: the working array in the order the team's
// ability arithmetic uses (22 values), and the same values in database
// record order. Eight of them are the database's ability bytes.
#pragma once

#include <cstdint>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/Serialable.h"

class CBecomeLegendPlayer : public ISerialable {
public:
    enum {
        kNameSize = 16,        // 15 characters and a NUL
        kAbilities = 22,
        kSkills = 7,           // special skills SP 0-6
        kReservedBlock = 80,
        kReservedFill = 0xD0,
        kPositionRows = 13,    // rows of the ability templates
        kRecordSize = 386,     // the hero's part of the save record
        kBirthDate = 0x44C4,   // 4 June 1994
        kStartAge = 16,
    };

    // Array positions of the eight database abilities, in player record
    // order (record bytes 13-20).
    static const int kDbAbilityOrder[8];
    // Array positions held by the abilities in record order (field 13).
    static const int kRecordOrder[kAbilities];
    // Random-ability template: per position index, (min, max) per array
    // position.
    static const uint8_t BaLHeroRanAbility[kPositionRows][kAbilities][2];
    // Special-skill thresholds per SP and array position; 0 no requirement.
    static const int32_t BaLHeroSpecialSkillStandard[kSkills][kAbilities];

    CBecomeLegendPlayer();
    ~CBecomeLegendPlayer() override {}

    // Registration.
    // Copies at most 15 characters of name and a NUL.
    void RegistPlayerName(const char* name);
    void RegistPlayerNation(unsigned char nation);
    void RegistPlayerOtherInfo(unsigned char height, unsigned char weight, unsigned char look1,
                               unsigned char look2, unsigned short positions, unsigned char look3,
                               unsigned char look4, unsigned char look5, unsigned char look6);
    void BaLPlayerGenRandAbility();
    void HeroCopyTemplateAbility(const _PlayerDataBase* p);
    void BaLPlayerGenRealAbility();
    void AssignAbilityFromArray();
    void AssignSPFromArray();
    void ClearNewSPArray();
    void JoinNationalTeam() { m_bNationalPlayer = 1; }
    // The template row of one position bit (0 for any other value).
    static int ConvertPosInDifferentTable(int bit);

    // The team's ability arithmetic (CTeam::CalculatePlayerAllAbility) lives
    // in the match library, which builds on this one: the game installs it
    // here once at start-up. Without one, BaLPlayerGenRealAbility keeps the
    // eight database abilities and leaves the derived values as they are.
    typedef void (*AbilityCalculator)(const _PlayerDataBase* rec, int (*abilities)[22], int (*extras)[9]);
    static void SetAbilityCalculator(AbilityCalculator calc) { s_abilityCalculator = calc; }
    static AbilityCalculator GetAbilityCalculator() { return s_abilityCalculator; }

    // The 386-byte record; the flags are not used.
    void Save(CStream& stream, bool flag) override;
    void Load(CStream& stream, bool flag, bool older) override;

    CPlayerInfo* GetPlayerInfo() { return &m_info; }
    const CPlayerInfo* GetPlayerInfo() const { return &m_info; }

    // Fields in record order (public: the career, the store's roster
    // operations and the screens read and write them).
    char m_name[kNameSize];
    uint8_t m_nNation;
    uint8_t m_nHeight;
    uint8_t m_nWeight;
    uint8_t m_nAge;
    uint8_t m_nLook1;
    uint8_t m_nLook2;
    uint16_t m_nPositions;
    uint8_t m_nLook3;
    uint8_t m_nLook4;
    uint8_t m_nLook5;
    uint8_t m_nLook6;
    uint8_t m_recordAbilities[kAbilities];   // record order, set by AssignAbilityFromArray
    uint8_t m_abilities[kAbilities];         // the working array
    int32_t m_growthSpent[kAbilities];
    uint8_t m_specialSkills[kSkills];
    uint8_t m_ownedSP[kSkills];
    uint8_t m_newSP[kSkills];
    uint8_t m_nChosenLeague;
    uint8_t m_nAcceptedOffer;
    int32_t m_nClubTeam;
    uint8_t m_nClubSlot;
    int32_t m_nReserved1;
    int32_t m_nReserved2;
    uint8_t m_nNationalTeam;
    uint8_t m_nNationalSlot;
    uint8_t m_bNationalPlayer;
    int32_t m_nGrowthPoints;
    int32_t m_nClubAverage;
    int32_t m_nClubScoreSum;
    int32_t m_nNationalAverage;
    int32_t m_nNationalScoreSum;
    uint8_t m_reserved[kReservedBlock];
    uint8_t m_bTransferAccepted;
    uint8_t m_bInClubLineup;
    uint8_t m_bInNationalLineup;
    CPlayerInfo m_info;
    int32_t m_bTemplate;
    int32_t m_nTemplateTeam;
    int32_t m_nTemplateSlot;

private:
    static AbilityCalculator s_abilityCalculator;
};
