// A side's coach at his technical area on the touch line. He acts like the
// players and officials: a numbered command starts a numbered state, the
// state picks a clip and a standing spot, and the clip advances one step per
// logic frame. The side creates its coach once and owns him.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/IPlayer.h"
#include "src/game/scene/CoachCommand.h"
#include "src/game/scene/CoachState.h"

class CTeam;
class CCoachAnimManager;
class CM3DXAnimationController;
class CM3DXAnimationSet;

class CCoach : public IPlayer {
public:
    enum {
        kDefaultCommand = 14,  // the idle command
        kFrameTime = 1024,     // animation units per logic frame
        kCommandFirst = 1,
        kCommandLast = 20,
        kIdleTimerStep = 30,
        kIdleTimerLimit = 300,
        // Clip length used while no clip is loaded (no presenter, as in the
        // headless runner): two seconds of logic frames.
        kNoClipPeriod = 60 * kFrameTime,
        kPlacementInteractionPanel = 7,
    };
    // Face texture requests.
    enum {
        EXPRESSION_NONE = 0,
        EXPRESSION_NORMAL = 1,
        EXPRESSION_ANGRY = 2,
        EXPRESSION_ARGUE = 3,
        EXPRESSION_ENCOURAGE = 4,
    };

    explicit CCoach(CTeam* team);
    ~CCoach() override;

    CCoach(const CCoach&) = delete;
    CCoach& operator=(const CCoach&) = delete;

    M3DXVector3 GetCommonPosition() override { return m_vPosition; }
    int GetPersonType() override { return PERSON_TYPE_COACH; }

    // Creates the state (state 8) and command (complete) objects, binds them
    // and gives the idle command.
    void Initialize();
    // Starts a command at once or queues it (one pending command at most).
    void SetCommand(const COACH_COMMAND& c);
    void SetCommand(int command)
    {
        COACH_COMMAND c;
        c.m_nCommand = command;
        SetCommand(c);
    }
    // One logic frame: idle choice, pending command, command and state.
    void Update();
    void AdvanceFrame();
    void Reset();
    void CompleteCommand();
    bool IsCommandComplete() const;
    int GetCurCommand() const { return m_nCurCommand; }

    const M3DXVector3& GetPosition() const { return m_vPosition; }
    void SetPosition(const M3DXVector3& p) { m_vPosition = p; }
    const M3DXVector3& GetOriginalPosition() const { return m_vHomePosition; }
    void SetOriginalPosition(const M3DXVector3& p) { m_vHomePosition = p; }
    const M3DXVector3& GetAinimPos() const { return m_vAnimPosition; }
    void SetAnimPosition(const M3DXVector3& p) { m_vAnimPosition = p; }
    int GetChangeExpression() const { return m_nExpression; }
    void ChangeExpressionComplete() { m_nExpression = 0; }
    void SetAnimationController(CM3DXAnimationController* controller) { m_pAnimationController = controller; }
    void SetCoachAnimManager(CCoachAnimManager* manager) { m_pAnimManager = manager; }

    CTeam* GetTeam() const { return m_pTeam; }
    int GetPendingCommand() const { return m_nPendingCommand; }
    int GetCurState() const { return m_pState ? m_pState->GetCurState() : 0; }
    // The placement state of the team's match (-1 without one).
    int PlacementState() const;
    CCoachState* GetState() const { return m_pState.get(); }
    CCoachCommand* GetCommand() const { return m_pCommand.get(); }

    uint16_t m_nFrame = 0;          // step of the current clip
    int16_t m_nRotation = 0;        // extra turn, 1/65,536 of a turn
    int32_t m_nPeriod = 0;          // clip length in animation units
    int32_t m_nAction = 0;          // current COACH_ACTION
    CM3DXAnimationSet* m_pAnimationSet = nullptr;  // the clip's animation set (borrowed)
    uint16_t m_nLoops = 0;
    std::unique_ptr<CCoachState> m_pState;
    std::unique_ptr<CCoachCommand> m_pCommand;
    CM3DXAnimationController* m_pAnimationController = nullptr;  // shared by both coaches
    CCoachAnimManager* m_pAnimManager = nullptr;
    CTeam* m_pTeam = nullptr;
    M3DXVector3 m_vAnimPosition;    // where the model is drawn
    M3DXVector3 m_vPosition;        // logical position (render units)
    M3DXVector3 m_vHomePosition;    // bench position
    int32_t m_nPendingCommand = 0;  // 0 none
    int32_t m_nCurCommand = kDefaultCommand;
    int32_t m_nExpression = 0;      // 0 none, 1 normal, 2 angry, 3 argue, 4 encourage
    uint32_t m_nIdleTimer = 0;      // +30 per update
};
