// Links from the input classes (keypads, touch pad, touch controls) to the
// match code that sits above them. The game object fills in what exists; a
// null hook gives the neutral answer written beside it, which is also what
// the input code sees outside a match.
#pragma once

class CGame;

struct InputHooks {
    // Current game-state id (3 = match). Null: 0.
    int (*gameState)(CGame* game);
    // True during a match while a menu (pause, substitutions ...) is shown
    // over it. Null: false.
    bool (*matchUnderMenu)(CGame* game);
    // The team manager's match state (1 open play, 4 throw-in, 6 corner,
    // 9 penalty ...), -1 when there is no team manager. Null: -1.
    int (*matchState)(CGame* game);
    // Frames the current match state has lasted. Null: 0.
    int (*matchStateFrames)(CGame* game);
    // True when somebody holds the ball. Null: false.
    bool (*ballHeld)(CGame* game);
    // The match camera's play mode, -1 without a camera. Null: -1.
    int (*cameraPlayMode)(CGame* game);
    // Side flag of the user's team. Null: false.
    bool (*userTeamSide)(CGame* game);
    // Exact angle (16 bits a turn) of the match's first virtual pad, -1 when
    // none is set or there is no pad. Null: -1.
    int (*padGetDegree)(CGame* game);
    // Sets the exact angle of the match's first virtual pad. Null: nothing.
    void (*padSetDegree)(CGame* game, int angle);
    // Display mode of the screen description (2, 4 and 8 are turned
    // screens). Null: 0.
    int (*displayMode)(CGame* game);

    // True when the computer-match speed regions count: the device's match
    // mode is 2 (computer against computer) and no replay runs, or there is
    // no AI manager yet. Null: true.
    bool (*cvcSpeedRegionsActive)(CGame* game);
    // Lowers (-1) or raises (+1) the AI manager's computer-against-computer
    // speed step when there is an AI manager. Null: nothing.
    void (*cvcSpeedStep)(CGame* game, int delta);
    // True once the team manager's throw-in has started. Null: false.
    bool (*throwInStarted)(CGame* game);
    // True when the ball holder (or else the team manager's second referenced
    // player) exists and is not of the user's team. Null: false.
    bool (*ballHolderIsOpponent)(CGame* game);
    // True during a training match (AI type 5) while the match state's
    // training interface state is 0: its panel takes touches. Null: false.
    bool (*trainingPanelShown)(CGame* game);
    // The game's smoothed frame time in ms. Null: 33.
    int (*smoothedFrameTime)(CGame* game);
    // Starts (true) or stops (false) the accelerometer feed (the shell's
    // needUpdateAccel). Null: only the touch controls' own flag changes.
    void (*setAccelerometerRunning)(bool on);
};
extern InputHooks g_inputHooks;
