/*
 * Gathers the state the HUD needs into one HudContext and implements the pen that draws it with
 * the game's sprites, fonts and graphics. MakeHudContext reads the game, AI manager, team manager,
 * device and camera once, and the small player helpers answer questions about a player without
 * requiring one to exist. CGameHudPen resolves a sheet number to a sprite on each call and skips
 * drawing, or reports size 0, when a resource is missing. Its colour, clip and batch settings live
 * in the shared graphics object, so they last beyond the pen until changed.
 */
#include "src/game/ai/gs/MatchHudContext.h"

#include <cstring>
#include <string>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsGL.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/scene/KXCamera.h"

namespace matchhud {

// Returns early when the game or AI manager is missing, leaving the remaining fields at their
// defaults, so callers check Valid() before using the result. The context is a snapshot of
// pointers and values and is rebuilt on each HUD call.
HudContext MakeHudContext(CGame* game)
{
    HudContext c;
    c.game = game;
    if (!game)
        return c;
    c.w = game->GetViewportWidth();
    c.h = game->GetViewportHeight();
    c.language = game->GetLanguageIndex();
    c.multiplayer = game->GetMultiPlayerManager() != nullptr;
    c.host = c.multiplayer && game->GetMultiPlayerManager()->m_bIsParent != 0;
    c.ai = game->GetAIManager();
    if (!c.ai)
        return c;
    c.replay = c.ai->m_bReplayPlaying != 0;
    c.paused = c.ai->IsPaused();
    c.tm = c.ai->GetTeamManager();
    c.dev = c.ai->GetDevice();
    // The AI manager's camera takes precedence, and the game's own is used only when there is
    // none.
    c.cam = c.ai->GetKXCamera() ? c.ai->GetKXCamera() : game->GetKXCamera();
    if (c.tm)
        c.st = c.tm->GetShareStatus();
    if (c.st) {
        c.matchState = c.st->m_eMatchState;
        c.placement = c.st->m_ePlacementState;
        c.period = c.st->m_nPeriod;
    }
    if (c.dev) {
        c.controlMode = c.dev->GetControlMode();
        c.aiType = c.dev->GetAIType();
        c.trainingState = c.dev->GetTrainingState();
    }
    if (c.cam)
        c.cameraMode = c.cam->GetCameraMode();
    return c;
}

CPlayer* InputPlayer(const HudContext& c, int i)
{
    if (!c.ai || !c.ai->GetInputManager())
        return nullptr;
    CInput* in = c.ai->GetInputManager()->GetInput(i);
    return in ? in->GetAssociatePlayer() : nullptr;
}

bool IsTeamFocusPlayer(const CPlayer* p) { return p && p->m_pInput != nullptr; }

bool OnPitch(const CPlayer* p) { return p && p->m_nControl != PLAYER_CONTROL_NONE; }

// Copies the fixed 16-byte name field and ends it in the 17th byte, since a name that fills the
// field leaves no room for a terminator. The result points into the caller's buffer and lasts only
// as long as it does.
const char* PlayerRecordName(const CPlayer* p, char (&buffer)[17])
{
    buffer[0] = 0;
    if (!p || !p->m_pDataBase)
        return buffer;
    std::memcpy(buffer, p->m_pDataBase->data + _PlayerDataBase::kName, 16);
    buffer[16] = 0;
    return buffer;
}

int PlayerShirtNumber(const CPlayer* p)
{
    return (p && p->m_pDataBase) ? p->m_pDataBase->data[_PlayerDataBase::kShirtNumber] : 0;
}

// 0xFFFF stands for no player or no record, which ScorerName also treats as no scorer.
int PlayerDatabaseId(const CPlayer* p)
{
    return (p && p->m_pDataBase) ? (uint16_t)p->m_pDataBase->PlayerID() : 0xFFFF;
}

// Anything but team index 1 counts as side 0, including a null player or one without a team, so
// the result can index a two-sided array.
int PlayerSide(const CPlayer* p) { return (p && p->m_pTeam && p->m_pTeam->m_iTeamIndex == 1) ? 1 : 0; }

bool IsTextureFontLanguage(int language)
{
    return language == CFont::LANG_ARABIC || language == CFont::LANG_CHINESE || language == CFont::LANG_JAPANESE ||
           language == CFont::LANG_KOREAN;
}

}  // namespace matchhud

// The arrow sprite is handed in by the owner, so it works without a menu factory, unlike the other
// two sheets. An unknown sheet gives null, which the callers check.
ASprite* CGameHudPen::Sheet(int sheet) const
{
    if (sheet == matchhud::kSheetArrow)
        return m_pArrow;
    CMenuFactory* factory = m_pGame ? m_pGame->GetMenuFactory() : nullptr;
    if (!factory)
        return nullptr;
    if (sheet == matchhud::kSheetPause)
        return factory->GetMenuSprite(MENU_SPRITE_PAUSE);
    if (sheet == matchhud::kSheetReplay)
        return factory->GetMenuSprite(MENU_SPRITE_REPLAY);
    return nullptr;
}

void CGameHudPen::Frame(int sheet, int frame, int x, int y, int flags)
{
    ASprite* s = Sheet(sheet);
    if (s && m_pGraphics && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(m_pGraphics, frame, x, y, flags, 0, 0);
}

void CGameHudPen::Anim(int sheet, int slot, int x, int y, int flags)
{
    ASprite* s = Sheet(sheet);
    if (s && m_pGraphics && slot >= 0 && slot < ASprite::kSlots)
        s->PaintAndUpdateCurrentAnimation(m_pGraphics, slot, x, y, flags, 0, 0);
}

void CGameHudPen::Text(int font, const char* text, int x, int y, int anchor, int colour)
{
    CFont* f = (m_pGame && font >= 0 && font < CGame::kFontCount) ? m_pGame->GetFont(font) : nullptr;
    if (!f || !m_pGraphics || !text)
        return;
    // The colour is set on the shared font, so it returns to 0 after drawing; otherwise the
    // score's colour 1 would carry over to later text.
    f->SetFontColor(colour);
    // DrawString gets a writable copy, so the caller's text, often a literal, is left alone.
    std::string copy(text);
    f->DrawString(m_pGraphics, &copy[0], x, y, anchor);
    f->SetFontColor(0);
}

int CGameHudPen::TextWidth(int font, const char* text)
{
    CFont* f = (m_pGame && font >= 0 && font < CGame::kFontCount) ? m_pGame->GetFont(font) : nullptr;
    if (!f || !text)
        return 0;
    // The width is read back from the font, so the measurement has to come first.
    f->UpdateStringSize(text, true);
    return f->GetMeasuredWidth();
}

int CGameHudPen::FrameWidth(int sheet, int frame)
{
    ASprite* s = Sheet(sheet);
    return (s && frame >= 0 && frame < s->GetFrameCount()) ? s->GetFrameWidth(frame) : 0;
}

int CGameHudPen::FrameHeight(int sheet, int frame)
{
    ASprite* s = Sheet(sheet);
    return (s && frame >= 0 && frame < s->GetFrameCount()) ? s->GetFrameHeight(frame) : 0;
}

void CGameHudPen::Clip(int x, int y, int w, int h)
{
    if (m_pGraphics)
        m_pGraphics->SetClip(x, y, w, h);
}

void CGameHudPen::ResetClip()
{
    if (m_pGraphics)
        m_pGraphics->ResetClip();
}

void CGameHudPen::Flag(int team, int x, int y)
{
    CMenuFactory* factory = m_pGame ? m_pGame->GetMenuFactory() : nullptr;
    if (factory && m_pGraphics)
        factory->DrawFlag(m_pGraphics, team, x, y);
}

void CGameHudPen::Colour(uint32_t argb)
{
    if (m_pGraphics)
        m_pGraphics->m_color = argb;
}

void CGameHudPen::Batch(bool on)
{
    if (m_pGraphics)
        m_pGraphics->EnableBatch(on);
}
