// What the head-up display and the markers read of the match in one place,
// each with an answer when a link is missing (no AI manager, camera, menu
// factory, fonts or canvas in the runner and the tests), and the pen that
// draws on the game's canvas.
#pragma once

#include <cstdint>

#include "src/game/ai/gs/MatchHudLayout.h"

class ASprite;
class CAIManager;
class CDevice;
class CGame;
class CGraphics;
class CKXCamera;
class CPlayer;
class CTeam;
class CTeamManager;
struct _TeamShareStatus;

namespace matchhud {

struct HudContext {
    CGame* game = nullptr;
    CAIManager* ai = nullptr;
    CTeamManager* tm = nullptr;
    _TeamShareStatus* st = nullptr;
    CDevice* dev = nullptr;
    CKXCamera* cam = nullptr;
    int w = 854;
    int h = 480;
    int matchState = 0;
    int placement = 0;
    int period = 0;
    bool replay = false;       // the AI manager's replay plays
    bool paused = false;       // the match logic is paused
    bool multiplayer = false;  // a two-phone match
    bool host = false;
    int controlMode = 0;
    int aiType = 0;
    int cameraMode = 0;
    int language = 0;
    int trainingState = 0;     // the device's training state
    bool Valid() const { return tm != nullptr && st != nullptr; }
};

HudContext MakeHudContext(CGame* game);

// The player associated with input i, null without one.
CPlayer* InputPlayer(const HudContext& c, int i);
// The player holds a human pad (his side's focus player).
bool IsTeamFocusPlayer(const CPlayer* p);
// The player takes part in play.
bool OnPitch(const CPlayer* p);
// The record name of a player (at most 16 characters), "" without one.
const char* PlayerRecordName(const CPlayer* p, char (&buffer)[17]);
int PlayerShirtNumber(const CPlayer* p);
int PlayerDatabaseId(const CPlayer* p);
// Side index (0 or 1) of a player, 0 without a side.
int PlayerSide(const CPlayer* p);
// The texture-font languages (Arabic, Chinese, Japanese, Korean).
bool IsTextureFontLanguage(int language);

}  // namespace matchhud

// Draws on the game's canvas with the menu sheets, the arrow sheet and the
// game's fonts; whatever is missing draws nothing.
class CGameHudPen : public CHudPen {
public:
    CGameHudPen(CGame* game, CGraphics* graphics, ASprite* arrow)
        : m_pGame(game), m_pGraphics(graphics), m_pArrow(arrow)
    {
    }
    void Frame(int sheet, int frame, int x, int y, int flags) override;
    void Anim(int sheet, int slot, int x, int y, int flags) override;
    void Text(int font, const char* text, int x, int y, int anchor, int colour) override;
    int TextWidth(int font, const char* text) override;
    int FrameWidth(int sheet, int frame) override;
    int FrameHeight(int sheet, int frame) override;
    void Clip(int x, int y, int w, int h) override;
    void ResetClip() override;
    void Flag(int team, int x, int y) override;
    void Colour(uint32_t argb) override;
    void Batch(bool on) override;

private:
    ASprite* Sheet(int sheet) const;

    CGame* m_pGame;
    CGraphics* m_pGraphics;
    ASprite* m_pArrow;
};
