// The kick power gauge of one virtual pad. Once per frame, after the
// human-controlled player's state and command have run, the player calls
// Update: a kick key starts a charge, the power climbs while the key is held
// and the kick is handed over when the key is released or the power reaches
// 100; some keys give an immediate kick. The player's kick actions take the
// finished kick with GetPowerGuageResult and clear the gauge once they have
// carried it out.
#pragma once

#include <cstdint>

class CInput;
class CPlayer;

// Kinds of kick handed to the player.
enum POWERGUAGE_KIND : uint16_t {
    POWERGUAGE_NONE = 0,
    POWERGUAGE_LONG_PASS = 1,
    POWERGUAGE_SHORT_PASS = 2,
    POWERGUAGE_SHOOT = 4,
    POWERGUAGE_FREEKICK_PASS_UP = 15,     // short pass of a real-time free kick, up held
    POWERGUAGE_FREEKICK_PASS_DOWN = 18,   // the same, down held
    POWERGUAGE_LONG_THROUGH = 0x8001,
    POWERGUAGE_THROUGH = 0x8002,
    POWERGUAGE_CROSS = 0xC001,
};

// Clearance kinds of a kick.
enum POWERGUAGE_CLEARANCE : int32_t {
    POWERGUAGE_CLEARANCE_NONE = 0,
    POWERGUAGE_CLEARANCE_IMMEDIATE = 1,   // full-power clearance at once
    POWERGUAGE_CLEARANCE_OWN_HALF = 2,    // charged kick from the own half
};

// The kick handed to the player.
struct _PowerGuage {
    uint16_t kind = 0;
    float power = 0.0f;        // 0.0 to 100.0
    int32_t release = 0;       // 1 when the charging key was released
    int32_t clearance = 0;     // POWERGUAGE_CLEARANCE
    int8_t curl = 0;
    int8_t feint = 0;
    int16_t age = 0;           // frames since the result became ready
};

class CActionPowerGuage {
public:
    // Tuning variables of the charge rates (power units per 50 ms).
    enum {
        VAR_GAUGE_SHOOT = 315,      // shots, and set-piece kicks of another kind
        VAR_GAUGE_LPASS = 316,      // long pass and cross
        VAR_GAUGE_TPASS = 317,      // through passes
        VAR_GAUGE_CORNER = 318,
        VAR_GAUGE_FREE_KICK = 319,
        VAR_GAUGE_PENALTY = 320,
        VAR_GAUGE_GKICK = 321,      // every charged pass of a goal kick
    };
    enum {
        kRateMs = 50,                  // the rate is per this many milliseconds
        kOpponentNearBall = 3600,      // a released shot is contested within this distance
        kDeepOwnHalf = -67584,         // own-orientation x below which a player is deep in his half
        kCrossWideZ = 0x5900,          // |z| beyond which a long pass from the penalty area is a cross
        kCrossingZoneX = 74751,        // own-orientation x beyond which a player is in the crossing zone
    };
    static constexpr float kFullPower = 100.0f;

    CActionPowerGuage() {}
    virtual ~CActionPowerGuage() {}
    CActionPowerGuage(const CActionPowerGuage&) = delete;
    CActionPowerGuage& operator=(const CActionPowerGuage&) = delete;

    // Stores the owning pad and clears the one-two flag.
    void Initialize(CInput* input);
    // The per-frame step.
    void Update();
    // Copies a ready result to out and returns 1; otherwise 0 and out is left
    // alone. The result stays ready until ClearPowerGuage.
    int GetPowerGuageResult(_PowerGuage* out) const;
    // Copies the current result whether or not it is ready.
    void GetSyncPowerGuageResult(_PowerGuage* out) const;
    // Result, charging and ready to 0; the one-two flag, the aim fields and
    // the rate stay.
    void ClearPowerGuage();
    void DoOneTwoPass() { m_bOneTwo = 1; }
    // An immediate shot of the given power (0 to 100, as the networked
    // penalty hands it over); -1 and any value outside 0..100 change nothing.
    void JustShoot(int power);
    // Has no effect on the gauge.
    void FreekickSingleShoot();
    // The short-pass decision: a short pass, a one-two, or a clearance.
    void DoShortPass();

    void SetPower(float power) { m_Result.power = power; }
    float GetPower() const { return m_Result.power; }

    int8_t m_bOneTwo = 0;
    CInput* m_pInput = nullptr;
    int8_t m_bCharging = 0;
    int8_t m_bReady = 0;
    _PowerGuage m_Result;
    int8_t m_bAimMode = 0;
    int32_t m_nChargeRate = -1;  // power units per 50 ms
    int16_t m_nAimDir = -1;

private:
    CPlayer* Player() const;
    // Marks the result ready after a release, a feint or full power.
    void Finish();
    // Rate for a pass kick: GAUGE_GKICK in a goal kick, else the given one;
    // a set-piece kick keeps the rate chosen for it.
    void SetPassRate(int var, bool setPieceKick, int matchState);
    // Some available opponent within kOpponentNearBall of the ball.
    static bool IsOpponentNearBall(CPlayer* p);
    // Own-orientation x of the player (positive toward the attacked goal).
    static int OwnX(CPlayer* p);
    static bool IsInCrossingZone(CPlayer* p);
};
