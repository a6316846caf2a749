// The match game state (id 3). This version runs as an empty state with the
// pause and replay hooks the game object uses; the match is added later.
#pragma once

#include "src/game/GameState.h"

class CGSMatchPlaying : public CGameState {
public:
    explicit CGSMatchPlaying(CGame* game);
    ~CGSMatchPlaying() override;

    void Render() override;
    void Update() override;

    bool CanPauseBeShown() const { return m_bCanPause; }
    // Phase 2, sound paused, pause screen (1) shown.
    void DoPause();
    // Ends a running replay and starts the replay view again.
    void StartReplay();

    bool m_bCanPause;
    signed char m_bPauseRequest;
    bool m_bReplay;     // the state's own replay flag
};
