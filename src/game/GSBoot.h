// The game states that run before the menus: the first state (builds the
// fonts, the menu factory with every screen and the sound engine over a black
// screen), the first-start language question, the title splash and the
// maker's logo.
#pragma once

#include "src/game/GameState.h"

class CGame;
class CGLImage;
class ASprite;

// The game object, stored by the first state for loaders that have no other
// way to reach it.
extern CGame* s_pGame;

class CGSBrenmoor : public CGameState {
public:
    explicit CGSBrenmoor(CGame* game);
    ~CGSBrenmoor() override;

    bool InitiaOthers() override;
    void Update() override;
    void Render() override;

    void InitMenus();
    void InitFonts();
    void ChangeToNextState();
    int GetUpdateCount() const { return m_nUpdateCount; }

private:
    int m_nUpdateCount;
};

class CGSLanguage : public CGameState {
public:
    explicit CGSLanguage(CGame* game) : CGameState(game) {}
    bool Initialize() override;
    void Update() override;
    void Render() override;
};

class CGSSplash : public CGameState {
public:
    explicit CGSSplash(CGame* game);
    ~CGSSplash() override;

    bool InitiaOthers() override;
    bool InitiaMatrix() override;
    void Update() override;
    void Render() override;

    int GetRenderCount() const { return m_nRenderCount; }
    CGLImage* GetImage() const { return m_pSplash; }
    ASprite* GetInterfaceSprite() const { return m_pInterface; }
    // "splash_kor.gtx" for language 16, else "splash_noe.gtx".
    static const char* PictureName(int languageIndex);

private:
    CGLImage* m_pSplash;
    int m_nRenderCount;
    ASprite* m_pInterface;
};

class CGSVideo : public CGameState {
public:
    explicit CGSVideo(CGame* game);
    ~CGSVideo() override;

    bool InitiaOthers() override;
    void Update() override;
    void Render() override;

private:
    CGLImage* m_pLogo;
};
