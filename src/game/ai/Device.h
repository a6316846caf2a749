// The match device and its match set-up record. This version holds the
// set-up record that the screens fill before a match and the two tactic
// set-up calls the menu factory makes; the match logic is added later.
#pragma once

#include <cstdint>
#include <cstring>

class CTeam;

// The 972-byte match set-up record (little-endian fields at fixed offsets).
struct _NewMatchInfo {
    enum {
        kSize = 972,
        kWeather = 4,         // int32: 0 clear, 1 rain, 2 snow
        kNight = 8,           // int32: 1 for a night match
        kAIType = 16,         // int32
        kControlMode = 20,    // int32: 2 computer against computer
        kDifficulty = 32,     // int32 0..5
        kMatchLength = 36,    // int32 0..4
        kStadium = 40,        // int16
        kBallType = 42,       // int16
        kField44 = 44,        // int16
        kField46 = 46,        // int16
        kSubstitutions = 48,  // int16
        kTeam0 = 50,          // uint16
        kTeam1 = 52,          // uint16
        kFormation0 = 54,     // uint16
        kFormation1 = 56,     // uint16
        kSlotBytes0 = 672,    // 30 bytes: side 0 per-slot byte
        kSlotBytes1 = 702,    // 30 bytes: side 1 per-slot byte
        kSlots = 30,
    };
    uint8_t data[kSize];

    int32_t GetInt(int off) const
    {
        int32_t v;
        std::memcpy(&v, data + off, 4);
        return v;
    }
    void SetInt(int off, int32_t v) { std::memcpy(data + off, &v, 4); }
    int16_t GetShort(int off) const
    {
        int16_t v;
        std::memcpy(&v, data + off, 2);
        return v;
    }
    void SetShort(int off, int16_t v) { std::memcpy(data + off, &v, 2); }
};

class CDevice {
public:
    CDevice();
    ~CDevice() {}

    _NewMatchInfo* GetMatchInfo() { return &m_matchInfo; }
    // Kind of match (AI_TYPE): 0 normal, 5 training.
    int GetAIType() const { return m_matchInfo.GetInt(_NewMatchInfo::kAIType); }

    // Sets up the tactic of the team the user controls for the coming match.
    void InitTeamTacticForUser(CTeam* team);
    // Gives the computer's team the default tactic of that formation.
    void LoadDefaultTeamTactic(CTeam* team, int formation);

private:
    _NewMatchInfo m_matchInfo;
};
