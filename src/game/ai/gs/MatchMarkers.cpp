// Markers of single players: the arrow over a user's player (or at the
// screen edge toward him), the pass receiver's arrow, the name over a head,
// the focus player's panel, the penalty taker's plate and the player card
// shown at stoppages.
#include "src/game/ai/GSMatchPlaying.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/GraphicsGL.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/gs/MatchHudContext.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/StringInGame.h"

using namespace matchhud;

// Projects a player's pitch position through the match camera and turns the result into arrows and
// names near him, and also draws a corner panel and stoppage cards at fixed screen places. Drawing
// goes through m_pHudPen when one is set, otherwise through a local pen built for the game.
// RenderFocusPlayerInfo latches a card from the comment event and holds it until the match moves
// on; while it is latched, the corner panel stays hidden. Scroll offsets live outside the calls
// and advance by one step per draw, so the speed of long names follows the draw rate.
int32_t CGSMatchPlaying::nPlayerNameReplay = 0;
int32_t CGSMatchPlaying::nPlayerNameScript = 0;

namespace {

const int kFontName = 1;   // "font_11"
const int kFontPanel = 2;  // "menu_2011\\font_11"
const int kFontCard = 3;   // "menu_2011\\font_14"
const uint32_t kWhite = 0xFFFFFFFFu;
const int kCompetitionLegend = 19;
const int kHeroId = 9999;

// Turns a missing text into an empty string, so callers can hand the result straight to the pen.
const char* Text(int id)
{
    const char* t = StringInGame::GetText(id);
    return t ? t : "";
}

// The side's flag team id; a history challenge shows the old database's
// team of it.
int FlagTeamId(CTeam* t, bool challenge)
{
    // A player without a team yields id 0, which the cards then pass on to the flag and the team
    // name lookup.
    if (!t)
        return 0;
    return (uint16_t)(challenge ? CTeam::GetChallengeTeamIndexInOldDB(t->m_iTeamID) : t->m_iTeamID);
}

std::string Number(int n)
{
    // Sixteen bytes hold the longest 32-bit int, 11 characters with its sign, plus the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

}  // namespace

// Gives a position in pixels relative to the screen centre, x to the right and y downwards. When
// there is no player, no camera or no usable direction, the projection is returned as constructed,
// without a position being written.
matchhud::ScreenProjection CGSMatchPlaying::ProjectPlayer(CPlayer* player)
{
    ScreenProjection p;
    HudContext c = MakeHudContext(m_pGame);
    if (!player || !c.cam)
        return p;
    const CKXCamera* cam = c.cam;
    // A look-at camera with a vertical field of view of 21 degrees; logic
    // units, the result's depth in render units (logic / 16).
    const double ex = cam->m_vEye.x, ey = cam->m_vEye.y, ez = cam->m_vEye.z;
    double fx = cam->m_vLookAt.x - ex, fy = cam->m_vLookAt.y - ey, fz = cam->m_vLookAt.z - ez;
    const double fl = std::sqrt(fx * fx + fy * fy + fz * fz);
    // Eye and look-at point coincide, so there is no direction to normalise and the next line
    // would divide by zero.
    if (fl <= 0.0)
        return p;
    fx /= fl, fy /= fl, fz /= fl;
    // right = forward x up(0, 1, 0); up' = right x forward.
    double rx = -fz, ry = 0.0, rz = fx;
    const double rl = std::sqrt(rx * rx + rz * rz);
    // Looking straight up or down makes forward parallel to the up axis; the right vector then has
    // no length and cannot be normalised.
    if (rl <= 0.0)
        return p;
    rx /= rl, rz /= rl;
    // Needs no normalising of its own, since right and forward are unit vectors at right angles.
    const double ux = ry * fz - rz * fy, uy = rz * fx - rx * fz, uz = rx * fy - ry * fx;
    const double dx = player->m_Move.m_vPos.x - ex, dy = player->m_Move.m_vPos.y - ey,
                 dz = player->m_Move.m_vPos.z - ez;
    // Distance along the view direction, not the straight distance to the player. It is the
    // divisor of the perspective, so a player behind the eye or within one unit of it is rejected
    // before the division.
    const double ahead = dx * fx + dy * fy + dz * fz;
    if (ahead <= 1.0)
        return p;
    // Half the screen height over the tangent of half the view angle; dividing by 360 instead of
    // 180 does the halving. With a height of 480 this is 240 / tan(10.5 degrees), about 1295, so a
    // player 1295 units ahead and 100 to the right lands 100 pixels right of centre. The same
    // factor serves x and y, so the horizontal view follows from the width.
    const double focal = (c.h / 2.0) / std::tan(21.0 * 3.14159265358979 / 360.0);
    const double sx = (dx * rx + dy * ry + dz * rz) / ahead * focal;
    // Negated because the up vector points up while screen y grows downwards.
    const double sy = -(dx * ux + dy * uy + dz * uz) / ahead * focal;
    p.x = (float)sx;
    p.y = (float)sy;
    // Depth is negative in front of the camera: 1600 logic units ahead give -100.
    p.depth = (float)(-ahead / 16.0);
    // Zero means on screen. One horizontal and one vertical bit can be set together for a player
    // beyond a corner, and a point exactly on an edge still counts as on screen.
    p.flags = 0;
    if (sx < -c.w / 2.0)
        p.flags |= kOffLeft;
    else if (sx > c.w / 2.0)
        p.flags |= kOffRight;
    if (sy < -c.h / 2.0)
        p.flags |= kOffAbove;
    else if (sy > c.h / 2.0)
        p.flags |= kOffBelow;
    return p;
}

// Gives the arrow and the name over the head their common anchor, so both follow the same
// projection. A function in m_pfnProjectPlayer takes the place of ProjectPlayer when set, and the
// three outputs are written in either case.
void CGSMatchPlaying::GetArrowAnimInfo(CPlayer* player, int& dir, int& x, int& y)
{
    HudContext c = MakeHudContext(m_pGame);
    const ScreenProjection p = m_pfnProjectPlayer ? m_pfnProjectPlayer(player) : ProjectPlayer(player);
    const ArrowAnim a = ArrowAnimFromProjection(p, c.w, c.h, c.matchState);
    dir = a.dir;
    x = a.x;
    y = a.y;
}

// The type picks the look of the arrow: RenderPlayerArrowInfo passes 2 for a receiver who is
// offside and 1 for one who is not. The multiplayer argument concerns this arrow, while
// c.multiplayer describes the match; PlaceArrow takes both.
void CGSMatchPlaying::RenderPlayerArrow(CPlayer* player, int type, bool multiplayer)
{
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid() || !player)
        return;
    if (c.st->m_bSubstitutionPending || c.trainingState == 2 || c.controlMode == 2 || c.placement == 5)
        return;
    // The flag is raised before loading, so a sprite that fails to load is tried once and not
    // again on later frames. The block must stay ahead of gamePen, which takes the sprite pointer
    // at construction.
    if (!m_bArrowSpriteTried) {
        m_bArrowSpriteTried = true;
        std::unique_ptr<ASprite> sheet(new ASprite());
        sheet->LoadSprite("arrow", 1.0f);
        if (!sheet->IsNull())
            m_pArrowSprite = std::move(sheet);
    }
    CGameHudPen gamePen(m_pGame, m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr, m_pArrowSprite.get());
    CHudPen& pen = m_pHudPen ? *m_pHudPen : gamePen;
    ArrowAnim a;
    GetArrowAnimInfo(player, a.dir, a.x, a.y);
    // Arrows on screen and at the top edge use one size variant, the other directions the second.
    const int v = (a.dir == kArrowOnScreen || a.dir == kArrowTop) ? 1 : 0;
    // This frame of the arrow sheet serves only to measure width and height for the placement; the
    // picture painted below comes from the pause sheet.
    const int size = ArrowSizeFrame(type, v, multiplayer);
    const ArrowPaint paint = PlaceArrow(a, type, multiplayer, c.multiplayer, pen.FrameWidth(kSheetArrow, size),
                                        pen.FrameHeight(kSheetArrow, size),
                                        ArrowCameraOffset(c.cameraMode, c.matchState));
    pen.Batch(false);
    pen.Colour(kWhite);
    pen.Frame(kSheetPause, paint.frame, paint.x, paint.y, paint.flags);
}

// Finds the user's passer p and his possible receiver r, and marks r only when both belong to the
// same team. The parameter is ignored; both players come from the shared match status.
void CGSMatchPlaying::RenderPlayerArrowInfo(CPlayer*)
{
    if (m_bReplay)
        return;
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid())
        return;
    CPlayer* p = nullptr;
    // In a two-phone match the local player comes from the session's player
    // records, which this build does not hold yet: no receiver arrow.
    if (!c.multiplayer) {
        // A control value other than 1 falls back to side 0.
        const int userSide = CTRL_TEAM_GAMEPLAY() == 1 ? 1 : 0;
        CTeam* team = c.tm->GetTeam(userSide);
        if (team && team->m_sTeamState == 1 && !c.st->m_pBallReceiver[userSide])
            p = c.controlMode == 1 ? GetFocusPlayer() : c.st->m_pBallOwner;
    }
    CPlayer* r = c.st->m_pPotentialPlayer;
    // The passer must also be a focus player of his team; a ball owner who is not gets no receiver
    // arrow.
    if (!p || !r || !IsTeamFocusPlayer(p) || r->m_pTeam != p->m_pTeam)
        return;
    // The offside arrow is decided first and returns, so the state and placement test below holds
    // back only the ordinary arrow.
    if (c.st->m_pLastBallOwner && c.aiType != 5 && c.tm->IsPlayerOffside(r, 0)) {
        RenderPlayerArrow(r, 2, false);
        return;
    }
    if (!((c.matchState == 2 || c.matchState == 3) && c.placement == 11))
        RenderPlayerArrow(r, 1, false);
}

void CGSMatchPlaying::RenderPlayerNameOnHead(CPlayer* player)
{
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid() || !player)
        return;
    CGameHudPen gamePen(m_pGame, m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr, m_pArrowSprite.get());
    CHudPen& pen = m_pHudPen ? *m_pHudPen : gamePen;
    int dir = 0, x = 0, y = 0;
    GetArrowAnimInfo(player, dir, x, y);
    // The name pointer may refer to this buffer, so it has to live until the text is drawn.
    char buf[17];
    const char* name = PlayerRecordName(player, buf);
    CTournament* tour = m_pGame ? m_pGame->GetTournament() : nullptr;
    const bool throwIn = c.matchState == 4;
    // The usual place is 57 pixels above the anchor; the cases below lift the name further. For y
    // = 300 the name is drawn at 243, at 143 in the two throw-in cases and at 203 in the camera
    // case.
    int font = kFontName, px = x, py = y - 57;
    if (tour && tour->GetCurTourType() == kCompetitionLegend) {
        if (c.controlMode == 1 && throwIn && PlayerDatabaseId(player) == kHeroId) {
            font = kFontPanel;
            py = y - 157;
        }
    } else {
        // The throw-in test looks at the taker and not at the player being named: once the taker
        // is on the user's side, the larger lift applies to whichever player was passed in.
        CPlayer* taker = c.st->m_pSetPieceTaker;
        if (throwIn && taker && PlayerSide(taker) == (CTRL_TEAM_GAMEPLAY() == 1 ? 1 : 0)) {
            font = kFontPanel;
            px = x + 20;
            py = y - 157;
        } else if (c.cameraMode == 4 && c.matchState == 8) {
            py = y - 97;
        }
    }
    pen.Colour(kWhite);
    pen.Text(font, name, px, py, kAnchorHCenter, 0);
}

// Chooses between three displays: nothing, the taker's plate, or the corner panel. The plate is
// tested before the panel, and a missing taker is harmless because RenderPlayerInfo returns on
// null.
void CGSMatchPlaying::RenderPlayerName()
{
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid())
        return;
    const int ms = c.matchState;
    if (ms == 10 || ms == 13 || ms == 15 || c.paused || m_bReplay)
        return;
    if (ms == 9 || c.period == 5) {
        RenderPlayerInfo(c.st->m_pSetPieceTaker);
        return;
    }
    // In the replay camera the scorer is named; the booked and the offside
    // player follow the camera's replay kind once the camera has one.
    CPlayer* p = c.cameraMode == 11 ? c.st->m_pLastScorer : GetFocusPlayer();
    if (p)
        RenderPlayerName(p);
}

// Draws the panel at offsets from the right screen edge. It gives way while a focus card is
// latched, even on frames where that card is still waiting for its placement.
void CGSMatchPlaying::RenderPlayerName(CPlayer* player)
{
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid() || !player || !player->m_pTeam || c.replay || m_focusInfoActive)
        return;
    CTeam* team = player->m_pTeam;
    if (team->m_bSide == 0 && c.aiType == 5)
        return;
    CGameHudPen gamePen(m_pGame, m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr, m_pArrowSprite.get());
    CHudPen& pen = m_pHudPen ? *m_pHudPen : gamePen;
    const int W = c.w;
    pen.Colour(kWhite);
    pen.ResetClip();
    // Frame 56 is the same yellow card picture that DrawFocusPlayerInfo reaches with 56 - 0.
    if (team->GetYellowCard(player->m_nSlot) > 0)
        pen.Frame(kSheetPause, 56, W - 215, 10, 0);
    pen.Frame(kSheetPause, 26, W - 194, 7, 0);
    pen.Frame(kSheetPause, 49, W - 193, 3, 0);
    const int m = team->GetTeamMentality();
    // The mentality is shown by moving a 76 pixel window over one fixed picture, 20 pixels per
    // step. With W = 800, mentality 0 uncovers x 612 to 688 and mentality 2 uncovers 652 to 728.
    // The clip must be reset before the next frame is drawn.
    pen.Clip(W - 188 + 20 * m, -3, 76, 20);
    pen.Frame(kSheetPause, 47, W - 197, 3, 0);
    pen.ResetClip();
    pen.Frame(kSheetPause, 25, W - 109, 7, 0);
    // Stamina: what the action fatigue and the two further losses of the
    // player's match record have taken of the full 100.
    const _PlayerStatistic* rec = player->m_pStatistic;
    // A player without a match record counts as fully rested.
    const int s = rec ? PanelStamina(rec->m_fActionFatigue, rec->m_iRunFatigue, rec->m_iRestRecovery) : 100;
    // The bar is a whole picture cut off by the clip, so a lower stamina changes the clip width
    // and not the frame.
    pen.Clip(W - 192, 31, StaminaClipWidth(s), 40);
    pen.Frame(kSheetPause, 47, W - 193, 36, 0);
    pen.ResetClip();

    char buf[17];
    const char* name = PlayerRecordName(player, buf);
    const int width = pen.TextWidth(kFontPanel, name);
    // A name wider than its field scrolls inside the clip. The offset is kept per side and moved
    // on after drawing, so the new value shows on the next frame; RenderFocusPlayerInfo sets both
    // back to zero when a card ends.
    if (width > 109) {
        int32_t& offset = m_nameScroll[team->m_bSide ? 1 : 0];
        pen.Clip(W - 175, 5, 108, 28);
        pen.Text(kFontPanel, name, W - 120 + offset, 12, kAnchorHCenter | kAnchorTop, 0);
        pen.ResetClip();
        offset = PanelNameScroll(offset, width);
    } else {
        pen.Text(kFontPanel, name, W - 120, 12, kAnchorHCenter | kAnchorTop, 0);
    }
    const ShirtDigits d = ShirtNumberDigits(PlayerShirtNumber(player), W);
    for (int i = 0; i < d.count; ++i)
        pen.Frame(kSheetPause, d.frame[i], d.x[i], 20, 0);
    pen.Colour(kWhite);
}

// The plate has a fixed place on the left, and the name's height is taken from the bottom: with a
// screen height of 480, y is 15.
void CGSMatchPlaying::RenderPlayerInfo(CPlayer* player)
{
    if (!player)
        return;
    HudContext c = MakeHudContext(m_pGame);
    CGraphics* g = m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr;
    CGameHudPen gamePen(m_pGame, g, m_pArrowSprite.get());
    CHudPen& pen = m_pHudPen ? *m_pHudPen : gamePen;
    pen.Colour(kWhite);
    pen.Frame(kSheetReplay, 168, 54, 9, 0);
    char buf[17];
    PlayerRecordName(player, buf);
    DrawPkPlayerName(g, buf, 225, c.h - 465);
}

void CGSMatchPlaying::DrawPkPlayerName(CGraphics* graphics, char* name, int x, int y)
{
    if (!name)
        return;
    CGameHudPen gamePen(m_pGame, graphics, m_pArrowSprite.get());
    CHudPen& pen = m_pHudPen ? *m_pHudPen : gamePen;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    // Chinese and Arabic text is drawn two pixels lower than the other languages.
    const int dy = (lang == CFont::LANG_CHINESE || lang == CFont::LANG_ARABIC) ? 2 : 0;
    pen.Text(kFontPanel, name, x, y + dy, kAnchorHCenter, 0);
}

// Works as a latch: a comment event picks the player, card and the state and placement to wait
// for, and later calls draw from the stored fields even if the event changes meanwhile. No new
// event is taken while a card is active.
void CGSMatchPlaying::RenderFocusPlayerInfo()
{
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid())
        return;
    _TeamShareStatus* st = c.st;
    const int code = st->m_nCommentEvent;
    if (!m_focusInfoActive && code >= 0) {
        const FocusCardRule rule = FocusCardForComment(code);
        if (rule.who == 5) {
            // This kind is drawn at once and leaves the latch untouched, so it shows only as long
            // as the event code stays set. In match state 2 the scorer is preferred, with the last
            // ball owner as the fallback.
            CPlayer* p = c.matchState == 2 ? st->m_pLastScorer : st->m_pLastBallOwner;
            if (!p)
                p = st->m_pLastBallOwner;
            RenderPlayerScript(m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr, p, m_pGame, c.tm);
        } else if (rule.who != 0) {
            CPlayer* p = nullptr;
            int card = -1;
            if (rule.who == 1) {
                p = st->m_pLastScorer;
            } else if (rule.who == 2) {
                p = st->m_pOffsideCaught;
            } else if (rule.who == 3) {
                p = st->m_pLastBallOwner;
            } else {
                // The booked side is the one that did not get the free kick.
                CTeam* booked = nullptr;
                // With side 0 awarded the free kick, the booked side is 1 - 0 = 1. Without an
                // awarded side, only a multiplayer match falls back to the last ball owner's team;
                // otherwise the player stays null.
                const int awarded = c.tm->SideIndex(st->m_pAwardedTeam);
                if (awarded >= 0)
                    booked = c.tm->GetTeam(1 - awarded);
                else if (c.multiplayer && st->m_pLastBallOwner)
                    booked = st->m_pLastBallOwner->m_pTeam;
                if (booked) {
                    p = booked->GetPlayer(booked->m_iCardPlayer);
                    card = booked->m_iLastCardRed ? 1 : 0;
                }
            }
            // Latched even when no player was found. Nothing is drawn then, but the latch still
            // follows its normal course and keeps the corner panel hidden until it is released.
            m_focusInfoActive = 1;
            m_focusInfoDrawn = 0;
            m_focusInfoPlayer = p;
            m_focusInfoCard = card;
            m_focusInfoMatchState = rule.matchState;
            m_focusInfoPlacement = rule.placement;
        }
    }
    if (!m_focusInfoActive)
        return;
    // Three outcomes: state and placement both match, so draw; the state matches but the placement
    // has not been reached, so wait; otherwise release.
    if (c.matchState == m_focusInfoMatchState && c.placement == m_focusInfoPlacement) {
        // In state 11 the card colour is read again on each call, so a value set after the
        // latching still reaches the picture.
        if (c.matchState == 11 && m_focusInfoPlayer && m_focusInfoPlayer->m_pTeam)
            m_focusInfoCard = m_focusInfoPlayer->m_pTeam->m_iLastCardRed ? 1 : 0;
        DrawFocusPlayerInfo();
        m_focusInfoDrawn = 1;
    } else if (c.matchState != m_focusInfoMatchState || m_focusInfoDrawn) {
        // Released once the state differs, which can happen in the very call that latched, or once
        // the placement moves on after at least one drawing. Both name offsets restart so the
        // panel begins with an unscrolled name.
        m_nameScroll[0] = m_nameScroll[1] = 0;
        m_focusInfoActive = 0;
        m_focusInfoDrawn = 0;
        m_focusInfoPlayer = nullptr;
        m_focusInfoCard = -1;
        m_focusInfoMatchState = -1;
        m_focusInfoPlacement = -1;
    }
}

void CGSMatchPlaying::DrawFocusPlayerInfo()
{
    CPlayer* p = m_focusInfoPlayer;
    if (!p)
        return;
    HudContext c = MakeHudContext(m_pGame);
    CGameHudPen gamePen(m_pGame, m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr, m_pArrowSprite.get());
    CHudPen& pen = m_pHudPen ? *m_pHudPen : gamePen;
    // The same id serves the flag and the team name, so the two agree in a history challenge too.
    const int team = FlagTeamId(p->m_pTeam, m_pGame && m_pGame->m_bHistoryChallenge);
    pen.Colour(kWhite);
    pen.Frame(kSheetPause, 169, 200, 360, 0);
    pen.Flag(team, 234, 390);
    pen.Text(kFontCard, Number(PlayerShirtNumber(p)).c_str(), 340, 414, kAnchorHCenter | kAnchorVCenter, 0);
    const char* teamName = CDataBase::GetTeamName((unsigned short)team);
    pen.Text(kFontCard, teamName ? teamName : "", 420, 366, kAnchorHCenter, 0);
    char buf[17];
    // The blanks are part of the measured width, so they also count in the scrolling of the name.
    const std::string name = std::string("  ") + PlayerRecordName(p, buf) + " ";
    pen.Clip(380, 400, 200, 50);
    const int width = pen.TextWidth(kFontCard, name.c_str());
    // Moved on before drawing, unlike the offset in RenderPlayerScript, which changes after it.
    nPlayerNameReplay = CardNameScroll(nPlayerNameReplay, width, 200);
    pen.Text(kFontCard, name.c_str(), 470 - nPlayerNameReplay, 414, kAnchorHCenter | kAnchorVCenter, 0);
    pen.ResetClip();
    // A negative value means no card; 0 gives frame 56, yellow, and 1 gives frame 55, red.
    if (m_focusInfoCard >= 0)
        pen.Frame(kSheetPause, 56 - m_focusInfoCard, 640, c.h - 77, 0);
    pen.Colour(kWhite);
}

// A null game falls back to m_pGame. A null team manager still gives the card with name and
// number, but no goal or assist count.
void CGSMatchPlaying::RenderPlayerScript(CGraphics* graphics, CPlayer* player, CGame* game, CTeamManager* tm)
{
    if (!player)
        return;
    CGameHudPen gamePen(game ? game : m_pGame, graphics, m_pArrowSprite.get());
    CHudPen& pen = m_pHudPen ? *m_pHudPen : gamePen;
    CGame* g = game ? game : m_pGame;
    const int team = FlagTeamId(player->m_pTeam, g && g->m_bHistoryChallenge);
    pen.Colour(kWhite);
    pen.Frame(kSheetPause, 169, 200, 360, 0);
    pen.Flag(team, 234, 390);
    const char* teamName = CDataBase::GetTeamName((unsigned short)team);
    pen.Text(kFontCard, teamName ? teamName : "", 420, 366, kAnchorHCenter, 0);

    const int id = PlayerDatabaseId(player);
    char buf[17];
    const bool challenge = (game ? game : m_pGame) && (game ? game : m_pGame)->m_bHistoryChallenge;
    // A history challenge skips the player database and takes the name from the match record; so
    // does an entry that is null or empty.
    const char* dbName = challenge ? nullptr : CDataBase::GetPlayerName((unsigned short)id);
    const std::string name = (dbName && *dbName) ? dbName : PlayerRecordName(player, buf);
    pen.Clip(380, 400, 200, 50);
    pen.Text(kFontCard, name.c_str(), 480 - nPlayerNameScript, 417, kAnchorHCenter | kAnchorVCenter, 0);
    nPlayerNameScript = CardNameScroll(nPlayerNameScript, pen.TextWidth(kFontCard, name.c_str()), 200);
    pen.ResetClip();
    pen.Text(kFontCard, Number(PlayerShirtNumber(player)).c_str(), 360, 417, kAnchorHCenter | kAnchorVCenter, 0);

    if (!tm)
        return;
    MatchStatisticsInfo info;
    tm->GetMatchStatisticsInfo(info);
    int goals = 0, assists = 0;
    // Both sides' lists are searched and matched by database id alone, so it does not matter under
    // which side a goal is filed.
    for (int side = 0; side < 2; ++side)
        for (const TeamGoalInfo& g : info.m_Goals[side]) {
            if (g.m_nScorer == id)
                ++goals;
            if (g.m_nAssist == id)
                ++assists;
        }
    _TeamShareStatus* st = tm->GetShareStatus();
    // Lets the count plate slide down one pixel per two counter frames and stop after 20: counter
    // 10 puts it at y 434, and from 40 on it rests at 449.
    int s = st ? st->m_nFrameCounter / 2 : 0;
    if (s > 20)
        s = 20;
    if (s < 0)
        s = 0;
    const int code = st ? st->m_nCommentEvent : -1;
    int textId = 0, count = 0;
    // Only one figure is shown, goals before assists. Under comment code 26 the goals are passed
    // over, so a player with 2 goals and 1 assist shows the assist.
    if (goals > 0 && code != 26) {
        textId = 1709;
        count = goals;
    } else if (assists > 0) {
        textId = 1710;
        count = assists;
    }
    if (textId) {
        pen.Clip(499, 448, 180, 30);
        pen.Frame(kSheetPause, 170, 500, 429 + s, 0);
        pen.Text(kFontPanel, Text(textId), 576, 430 + s, kAnchorHCenter, 0);
        pen.Text(kFontPanel, Number(count).c_str(), 648, 430 + s, kAnchorRight, 0);
        pen.ResetClip();
    }
    pen.Colour(kWhite);
}
