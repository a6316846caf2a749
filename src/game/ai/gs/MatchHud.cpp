// The match's head-up display: score board with clock and abbreviations,
// red-card marks, the arrows and the name over the ball holder, the replay
// label, the half-time and full-time result board with the scorers, the
// shoot-out board and the radar.
#include "src/game/ai/GSMatchPlaying.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundNameTables.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsGL.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/gs/MatchHudContext.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

using namespace matchhud;

namespace {

// These indices go to CHudPen::Text, and the in-game pen draws nothing for an index outside 0 to
// CGame::kFontCount - 1.
const int kFontScore = 2;   // "menu_2011\\font_11"
const int kFontLabel = 5;   // "menu_2011\\font_18"
const int kFontResult = 6;  // "menu_2011\\font_18_black"
// The pen's colour is a setting that stays in force until it is changed, so the drawing routines
// here set white before their first sprite and most set it again when they finish.
const uint32_t kWhite = 0xFFFFFFFFu;

// Turns a null lookup into an empty string, because callers append the result to a std::string or
// pass it to a %s format, and neither may receive null.
const char* Text(int id)
{
    const char* t = StringInGame::GetText(id);
    return t ? t : "";
}

// Copies four bytes out of the raw record with memcpy, so the offset need not be aligned for an
// int32_t. The caller must keep offset + 4 within the data. The team id helpers keep only the low
// 16 bits: a word of 0x00010005 gives team 5.
int32_t RecordWord(const _TeamDataBase& r, int offset)
{
    int32_t v;
    std::memcpy(&v, r.data + offset, 4);
    return v;
}

// Team ids of a side's record: the first field (result board) and the
// second (score board).
int FirstTeamId(CTeam* t) { return t ? (uint16_t)RecordWord(t->m_TeamInfo, _TeamDataBase::kTeamId) : 0; }
// The score board takes its abbreviations from this field, while the result and shoot-out boards
// use FirstTeamId. The two can differ within one record, so they are not interchangeable. A
// missing side gives 0.
int SecondTeamId(CTeam* t) { return t ? (uint16_t)RecordWord(t->m_TeamInfo, _TeamDataBase::kTeamId2) : 0; }

const char* AbbrName(int team)
{
    const char* s = CDataBase::GetTeamAbbrName((unsigned short)team);
    return s ? s : "";
}

// The side's flag team id (the team chosen, before a history challenge maps
// it to the old database).
int FlagTeamId(CTeam* t) { return t ? (uint16_t)t->m_iTeamID : 0; }

// A missing side counts as zero goals, so the boards can print a score without checking the team
// first.
int SideGoals(CTeam* t) { return t ? t->m_iGoals : 0; }

// Red-card marks of a side: its squad members sent off.
int RedCards(CTeam* t)
{
    if (!t)
        return 0;
    // The scan covers the whole squad of kSquadSize entries rather than the kFieldPlayers slots
    // used elsewhere, so a card still counts when its holder is no longer among the field players.
    int n = 0;
    for (int k = 0; k < CTeam::kSquadSize; ++k)
        if (t->m_CardInfo[k].m_bRedCard)
            ++n;
    return n;
}

// The kit colour codes of the kit a side wears.
void KitColours(const HudContext& c, int side, uint8_t out[2])
{
    CTeam* t = c.tm->GetTeam(side);
    // Without a device the kit choice falls back to 0. WornKitColours then combines that choice
    // with the side's record to fill the two codes.
    const int choice = c.dev ? c.dev->GetMatchInfo()->m_nKit[side] : 0;
    WornKitColours(t->m_TeamInfo.data, choice, out);
}

// This is a separate test from period 5. Either one brings up the shoot-out board in
// RenderMatchInfo, but only this flag removes the scorer list from the result board.
bool IsShootOutGame(const HudContext&) { return MatchHost()->m_flags.penaltyShootOutMode != 0; }

// The format must take an int, a string and an int in that order, as "%d%s%d" does for a score.
// Output is cut at 63 characters plus the terminator.
std::string Printf(const char* fmt, int a, const char* s, int b)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a, s, b);
    return buf;
}

// Sixteen bytes hold the longest 32-bit value, -2147483648, which needs 11 characters and a
// terminator.
std::string Number(int n)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", n);
    return buf;
}

// ---- score board ------------------------------------------------------------------

void DrawScoreBoard(CHudPen& pen, const HudContext& c)
{
    // Either team may be null here, since the helpers that read goals, cards and ids each give a
    // neutral value for a missing side.
    CTeam* t0 = c.tm->GetTeam(0);
    CTeam* t1 = c.tm->GetTeam(1);
    pen.Colour(kWhite);
    pen.Frame(kSheetPause, 24, 50, 9, 0);

    CTournament* tour = c.game ? c.game->GetTournament() : nullptr;
    if (!tour || !tour->IsInTournament()) {
        // Card marks are left out during a tournament. Otherwise the left side's marks step right
        // from x 130 and the right side's step left from x 314, so three cards a side end at 140
        // and 304.
        const int r0 = RedCards(t0), r1 = RedCards(t1);
        for (int k = 0; k < r0; ++k)
            pen.Frame(kSheetPause, 181, 130 + 5 * k, 33, 0);
        for (int k = 0; k < r1; ++k)
            pen.Frame(kSheetPause, 181, 314 - 5 * k, 33, 0);
    }

    const BoardClock clk = ScoreBoardClock(c.st->m_uMatchTime, c.period);
    const int lang = c.language;
    // Arabic draws the clock as one centred string, while the other languages place each digit
    // separately.
    if (lang == CFont::LANG_ARABIC) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d%d:%d%d", clk.minutes / 10, clk.minutes % 10, clk.seconds / 10,
                      clk.seconds % 10);
        pen.Text(kFontScore, buf, 88, 15, kAnchorHCenter, 0);
    } else {
        const bool cjk = lang == CFont::LANG_CHINESE || lang == CFont::LANG_KOREAN;
        const int y = cjk ? 13 : 11;
        const int sx = cjk ? 94 : 92;
        // Each digit has its own anchor, so the clock does not shift as digit widths change. 47:05
        // puts 4 and 7 against x 70 and 86, then 0 and 5 from 92 and 108. From 100 minutes on, the
        // tens part has two digits: 105 / 10 gives "10", which grows leftwards from 70.
        pen.Text(kFontScore, Number(clk.minutes / 10).c_str(), 70, y, kAnchorRight, 0);
        pen.Text(kFontScore, Number(clk.minutes % 10).c_str(), 86, y, kAnchorRight, 0);
        pen.Text(kFontScore, ":", 89, y, kAnchorHCenter, 0);
        pen.Text(kFontScore, Number(clk.seconds / 10).c_str(), sx, y, kAnchorLeft, 0);
        pen.Text(kFontScore, Number(clk.seconds % 10).c_str(), sx + 16, y, kAnchorLeft, 0);
    }

    // The baseline depends on the font: 10 for Japanese, 13 for Chinese, Korean and Arabic, and 11
    // for the rest. It is separate from the clock's own y, which groups the languages differently.
    int y = 11;
    if (lang == CFont::LANG_JAPANESE)
        y = 10;
    else if (lang == CFont::LANG_CHINESE || lang == CFont::LANG_KOREAN || lang == CFont::LANG_ARABIC)
        y = 13;
    pen.Text(kFontScore, AbbrName(SecondTeamId(t0)), 162, y, kAnchorHCenter, 0);
    pen.Text(kFontScore, AbbrName(SecondTeamId(t1)), 302, y, kAnchorHCenter, 0);
    // Texture-font languages draw the two scores and a plain dash at three fixed positions. The
    // others draw a single string with the separator from the text table, one pixel lower.
    if (IsTextureFontLanguage(lang)) {
        pen.Text(kFontScore, Number(SideGoals(t0)).c_str(), 218, y, kAnchorHCenter, 0);
        pen.Text(kFontScore, "-", 235, y, kAnchorHCenter, 0);
        pen.Text(kFontScore, Number(SideGoals(t1)).c_str(), 253, y, kAnchorHCenter, 0);
    } else {
        pen.Text(kFontScore, Printf("%d%s%d", SideGoals(t0), Text(1498), SideGoals(t1)).c_str(), 232, y + 1,
                 kAnchorHCenter, 0);
    }
    pen.Colour(kWhite);
}

// ---- result board -------------------------------------------------------------------

std::string ScorerName(const HudContext& c, int id)
{
    // 0xFFFF is also what PlayerDatabaseId returns for a player without a record, so it has to be
    // handled before the searches below, where it would match an empty slot.
    if (id == 0xFFFF)
        return "";
    if (id == _PlayerDataBase::kHeroId) {
        // The hero's name is the one his side's record carries.
        for (int side = 0; side < 2; ++side) {
            CTeam* t = c.tm->GetTeam(side);
            for (int i = 0; t && i < CTeam::kFieldPlayers; ++i) {
                CPlayer* p = t->GetPlayer(i);
                if (PlayerDatabaseId(p) == id) {
                    char buf[17];
                    // The return type is std::string, so the name is copied out before buf goes
                    // out of scope.
                    return PlayerRecordName(p, buf);
                }
            }
        }
        return "";
    }
    // Multiplayer skips the database and relies on the records of the players on the field. In
    // other matches the database name wins, and the field is searched only when that name is null
    // or empty.
    const char* n = c.multiplayer ? nullptr : CDataBase::GetPlayerName((unsigned short)id);
    if (n && *n)
        return n;
    // The database name of a player on the pitch.
    for (int side = 0; side < 2; ++side) {
        CTeam* t = c.tm->GetTeam(side);
        for (int i = 0; t && i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = t->GetPlayer(i);
            if (PlayerDatabaseId(p) == id) {
                char buf[17];
                return PlayerRecordName(p, buf);
            }
        }
    }
    return n ? n : "";
}

}  // namespace

// Converts world positions to screen dots and stores them in the radar members, which RenderRadar
// later draws without looking at the players' positions again. A missing ball, player or user
// leaves the previous dot in place.
void CGSMatchPlaying::UpdateRadar(CPlayer*)
{
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid())
        return;
    const RadarBox box = MakeRadarBox(c.w, c.h);
    if (CFootBall* ball = c.ai->GetFootBall()) {
        const RadarDot d = RadarBallDot(box, ball->m_RenderPos.x, ball->m_RenderPos.z);
        m_radarBall[0] = d.x;
        m_radarBall[1] = d.y;
    }
    for (int t = 0; t < 2; ++t) {
        CTeam* team = c.tm->GetTeam(t);
        for (int i = 0; team && i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = team->GetPlayer(i);
            if (!p)
                continue;
            // The row comes from the player's own team index and the column from his slot i.
            // RenderRadar reads the array by the same pair, so both must change together.
            const int side = PlayerSide(p);
            const RadarDot d = RadarPlayerDot(box, p->m_Action.m_vRenderPos.x, p->m_Action.m_vRenderPos.z, t);
            m_radarDots[side][i][0] = d.x;
            m_radarDots[side][i][1] = d.y;
        }
    }
    // In a two-phone match the user's player comes from the session's
    // player records, which this build does not hold yet.
    CPlayer* user = c.multiplayer ? nullptr : InputPlayer(c, 0);
    if (user) {
        const RadarDot d = RadarUserDot(box, user->m_Action.m_vRenderPos.x, user->m_Action.m_vRenderPos.z);
        m_radarUser[0] = d.x;
        m_radarUser[1] = d.y;
    }
}

// Copies a side's goal records in stored order for BuildScorerList. The result is empty without a
// team manager or for a side other than 0 or 1.
std::vector<GoalRecord> CGSMatchPlaying::ResultBoardGoals(int side) const
{
    std::vector<GoalRecord> out;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (!tm || (side != 0 && side != 1))
        return out;
    // The goal count decides how many records are read, so it is clamped to the array: -1 reads
    // none, and a score above kMaxGoalRecords reads just the first kMaxGoalRecords entries.
    const int goals = std::min(std::max(tm->GetTeam(side)->m_iGoals, 0), (int)CTeamManager::kMaxGoalRecords);
    for (int g = 0; g < goals; ++g) {
        const TeamGoalInfo& r = tm->m_GoalRecords[side][g];
        GoalRecord e;
        e.time = r.m_uTime;
        e.scorer = r.m_nScorer;
        e.scorerSide = r.m_nScorerSide;
        out.push_back(e);
    }
    return out;
}

// Draws the dots stored by UpdateRadar over the radar frame, so that method has to run first for
// the positions to be current. Later sprites cover earlier ones: the focus player and user markers
// go under the other players' dots, and the ball comes last.
void CGSMatchPlaying::RenderRadar(CPlayer*)
{
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid())
        return;
    const int ms = c.matchState;
    if (c.st->m_bSubstitutionPending || ms == 9 || ms == 10 || ms == 13 || ms == 15 || c.period == 5 ||
        c.cameraMode == 10 || c.cameraMode == 11) {
        // Resetting the counter whenever the radar is hidden makes m_radarFrames the number of
        // consecutive calls in which it was shown.
        m_radarFrames = 0;
        return;
    }
    ++m_radarFrames;
    // The game pen is a local fallback for when m_pHudPen is not set. It must outlive the
    // reference taken on the next line, so both sit at function scope.
    CGameHudPen gamePen(m_pGame, m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr, m_pArrowSprite.get());
    CHudPen& pen = m_pHudPen ? *m_pHudPen : gamePen;
    const RadarBox box = MakeRadarBox(c.w, c.h);
    pen.Colour(kWhite);
    pen.Frame(kSheetPause, 33, box.left + 137 - 15, c.h - 94, 1);

    uint8_t kit[2][2];
    for (int side = 0; side < 2; ++side)
        KitColours(c, side, kit[side]);
    // Both kits go in together, and the call returns one dot frame for each side plus one for the
    // user's marker.
    const RadarFrames frames = RadarDotFrames(kit[0], kit[1]);
    // Training draws a single dot for side 1, from slot 0, and the player loop below then stops
    // after side 0.
    const bool training = c.aiType == 5;
    if (training)
        pen.Frame(kSheetPause, frames.side[1], m_radarDots[1][0][0] + 1 - 15, m_radarDots[1][0][1], 1);
    // The focus player exists only in control mode 1. He gets an animated marker in place of a
    // plain dot, which is why the loop below skips him. When focus is null nobody is skipped by
    // mistake, because OnPitch has already rejected null players.
    CPlayer* focus = c.controlMode == 1 ? GetFocusPlayer() : nullptr;
    if (focus && focus->m_nSlot >= 0 && focus->m_nSlot < CTeam::kFieldPlayers) {
        const int* d = m_radarDots[PlayerSide(focus)][focus->m_nSlot];
        pen.Anim(kSheetPause, 10, d[0] - 10, d[1] - 5, 1);
    }
    pen.Frame(kSheetPause, frames.user, m_radarUser[0] - 13, m_radarUser[1] - 1, 1);
    for (int side = 0; side < (training ? 1 : 2); ++side) {
        CTeam* team = c.tm->GetTeam(side);
        for (int i = 0; team && i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = team->GetPlayer(i);
            if (!OnPitch(p) || p == focus)
                continue;
            pen.Frame(kSheetPause, frames.side[side], m_radarDots[side][i][0] - 15, m_radarDots[side][i][1], 1);
        }
    }
    pen.Anim(kSheetPause, 7, m_radarBall[0] - 13, m_radarBall[1], 1);
    pen.Colour(kWhite);
}

// Draws the HUD for one frame, in numbered sections that each test match state, AI type and replay
// for themselves. The player argument only decides which arrow appears. The call also advances the
// name and name-call counters, so it must run once per frame for their timing to hold.
void CGSMatchPlaying::RenderMatchInfo(CPlayer* player)
{
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid())
        return;
    CGameHudPen gamePen(m_pGame, m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr, m_pArrowSprite.get());
    CHudPen& pen = m_pHudPen ? *m_pHudPen : gamePen;
    const int ms = c.matchState;
    const int ps = c.placement;

    // 1. Arrows and the name over the ball holder.
    if (ms != 10 && ms != 15 && !c.replay && (ps > 2 || ms == 1) && ms != 5 && ms != 7 && ms != 9 &&
        !(ms == 3 && ps == 11) && !(ms == 2 && ps == 12) && c.period != 5 && !c.paused) {
        CPlayer* candidate = nullptr;
        if (!c.multiplayer) {
            CPlayer* p = InputPlayer(c, 0);
            if (p && OnPitch(p)) {
                // If the player passed in has an input attached, the arrow is type 0, or type 2
                // when the user's player is offside in control mode 1, and match state 4 hides it.
                // Otherwise the arrow is type 1 in every state that reaches here.
                if (IsTeamFocusPlayer(player)) {
                    if (ms != 4) {
                        const int type = (c.controlMode == 1 && c.tm->IsPlayerOffside(p, 0)) ? 2 : 0;
                        RenderPlayerArrow(p, type, false);
                    }
                } else {
                    RenderPlayerArrow(p, 1, false);
                }
            }
            candidate = c.st->m_pBallOwner;
        } else if (c.host) {
            // The session's player records are not held yet: no user
            // arrows; the host still names the ball holder.
            candidate = c.st->m_pBallOwner;
        }
        // Only a different holder restarts the name display. A loose ball gives a null candidate,
        // which leaves the last holder remembered, so his name is not shown afresh if he picks the
        // ball up again.
        if (candidate && candidate != m_nameOnHeadPlayer) {
            m_nameOnHeadPlayer = candidate;
            m_nameOnHeadFrames = 0;
            if (m_nameCallCooldown == 0 && ms == 1) {
                char buf[17];
                const char* name = PlayerRecordName(candidate, buf);
                int variants = 0;
                // An empty name skips the lookup and gives -1. The index is then checked against
                // kNameListRows before it is used on the table.
                const int i = *name ? CSoundManager::FindSoundIndex(SurnameOfPlayerName(name), variants) : -1;
                CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr;
                // The table entry is a base to which 462 is added, or 463 when the player is in
                // the forbidden zone: an entry of 10 plays stream 472 or 473.
                if (i >= 0 && i < kNameListRows && sound && !c.tm->m_bNoNameCall)
                    sound->PlayStream(kcNameIndexList[i] + (candidate->IsInForbiddenZone(0) ? 463 : 462), 0);
                // The cooldown starts even when no stream was found, so an unknown name also
                // delays the next call. It is lowered to 49 in this same pass and then once per
                // pass through this section, so it stands still while the section is skipped.
                m_nameCallCooldown = 50;
            }
        }
        if (m_nameCallCooldown > 0)
            --m_nameCallCooldown;
        // The name is drawn for 40 frames, counts 0 to 39. Cameras 27 and 32 hide it without using
        // up any of them.
        if (m_nameOnHeadFrames < 40 && m_nameOnHeadPlayer && c.cameraMode != 27 && c.cameraMode != 32) {
            RenderPlayerNameOnHead(m_nameOnHeadPlayer);
            ++m_nameOnHeadFrames;
        }
    }

    const bool shootOutGame = IsShootOutGame(c);
    // 2. Top boards.
    if (c.aiType != 5) {
        if (c.period == 5 && !c.replay) {
            pen.Colour(kWhite);
            // The shoot-out board in section 5 moves left under the same condition, from x 622 to
            // 502, while this frame moves from 609 to 539. Keep the two tests in step, or frame
            // and text come apart.
            const bool moved = c.controlMode == 2 && ms != 10 && ms != 13 && ms != 15;
            pen.Frame(kSheetReplay, 169, moved ? 539 : 609, 15, 0);
        } else if (ms != 9 && ms != 10 && ms != 11 && ms != 15 && ms != 18 && !shootOutGame && !c.replay) {
            DrawScoreBoard(pen, c);
            // The added-time board of the event overlays, under the board.
            if (ms == 1 && c.dev && AddedTimeBoardShown(c.st->m_uMatchTime, c.dev->GetClockStep()))
                RenderExtraTimeHint();
        }
    }

    // 3. Replay label.
    const bool storedReplay = m_pGame && m_pGame->m_bWatchingStoredReplay;
    // Here ai is the AI type number, not the AI manager that other methods hold under this name.
    const int ai = c.aiType;
    // Type 0 gets the result board in match state 10 with or without a replay, while types 5, 7, 8
    // and 9 get it only during one.
    const bool replayKinds = ai == 0 || ai == 5 || ai == 7 || ai == 8 || ai == 9;
    if (c.replay && !storedReplay && replayKinds) {
        pen.Colour(kWhite);
        pen.Text(kFontLabel, Text(c.language == CFont::LANG_ARABIC ? 146 : 1499), 76, 25, kAnchorLeftTop, 0);
        if (!c.multiplayer)
            pen.Frame(kSheetReplay, 5, 20, 18, 0);
    }

    // 4. Result board.
    if (ms == 10 && (ai == 0 || ((ai == 5 || ai == 7 || ai == 8 || ai == 9) && c.replay)))
        RenderResultBoard(pen, c.w);

    // 5. Shoot-out board.
    if (ai != 5 && (c.period == 5 || shootOutGame) && !c.replay) {
        const int x = (c.controlMode == 2 && ms != 10 && ms != 13 && ms != 15) ? 502 : 622;
        const bool korean = c.language == CFont::LANG_KOREAN;
        pen.Colour(kWhite);
        pen.Text(kFontScore, AbbrName(FirstTeamId(c.tm->GetTeam(0))), x, korean ? 19 : 18, kAnchorLeftTop, 0);
        pen.Text(kFontScore, AbbrName(FirstTeamId(c.tm->GetTeam(1))), x, korean ? 40 : 38, kAnchorLeftTop, 0);
        // The kick marks (scored, missed, pending) of the last ten kicks.
        CGraphics* g = m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr;
        // Results are held in ten slots that are reused, so the count wraps: after 13 kicks the
        // index is 3.
        const int kicks = c.st->m_nShootOutKicks % 10;
        for (int p = 0; p < 5; ++p) {
            // Even slots form the top row and odd slots the bottom one, 20 pixels apart. Slots up
            // to and including kicks are drawn, so the upcoming kick has a mark too: with 3 kicks
            // taken, slots 0 to 3 fill two columns. After the tenth kick the index is 0 and only
            // the first mark shows.
            if (kicks >= 2 * p)
                RenderPenaltyScore(g, c.st->m_nShootOutResults[2 * p], x + 22 + 20 * p, 35);
            if (kicks >= 2 * p + 1)
                RenderPenaltyScore(g, c.st->m_nShootOutResults[2 * p + 1], x + 22 + 20 * p, 56);
        }
        pen.Colour(kWhite);
    }

    // 6. The intro boards.
    RenderIntro();

    // 7. The on-screen pad, while the user plays and nothing covers the pitch.
    const int cam = c.cameraMode;
    // States 16 and 12 are not in these ranges, so they leave the pad visible as far as this test
    // goes.
    const bool stateHidesPad = ms == 10 || ms == 11 || (ms >= 13 && ms <= 15) || (ms >= 17 && ms <= 20);
    const bool cameraHidesPad = cam == 10 || cam == 11 || (cam >= 18 && cam <= 20) || cam == 31;
    bool userThrowIn = false;
    if (ms == 4) {
        CPlayer* holder = c.st->m_pBallOwner;
        // In match state 4 the pad is hidden while side 0 holds the ball and stays available when
        // side 1 does or nobody does.
        userThrowIn = holder && PlayerSide(holder) == 0;
    }
    if (c.controlMode != 2 && m_nReplayMode == kReplayNone && GetPhase() == PHASE_RUNNING && !stateHidesPad &&
        !userThrowIn && !cameraHidesPad && !c.replay &&
        !(((ms >= 3 && ms <= 6) || ms == 8) && ps == 11) && ps != 1 && !c.st->m_bCPUSubstitution &&
        c.trainingState != 2)
        RenderVirtualPad();
}

// Builds its board upwards from a fixed bottom edge near y 405, then draws flags, abbreviations
// and score below it. It also advances m_scorerScroll, so each call moves long lists of minutes by
// one step.
void CGSMatchPlaying::RenderResultBoard(CHudPen& pen, int w)
{
    HudContext c = MakeHudContext(m_pGame);
    if (!c.Valid())
        return;
    pen.Colour(kWhite);
    pen.Frame(kSheetPause, 182, 160, 410, 0);
    const bool textureFont = IsTextureFontLanguage(c.language);
    const bool challenge = m_pGame && m_pGame->m_bHistoryChallenge;

    if (c.st->m_nFrameCounter >= 1 && !IsShootOutGame(c)) {
        std::vector<GoalInfoInEndOfMatch> lists[2] = {BuildScorerList(ResultBoardGoals(0), 0),
                                                      BuildScorerList(ResultBoardGoals(1), 1)};
        // L is the height of one row and D the distance from a row's lower edge up to its text.
        // Row and cap heights are read from the sprites, so the stack follows the artwork.
        const int L = pen.FrameHeight(kSheetPause, 196);
        const int D = textureFont ? 19 : 20;
        const int h187 = pen.FrameHeight(kSheetPause, 187);
        const int h197 = pen.FrameHeight(kSheetPause, 197);
        const int h198 = pen.FrameHeight(kSheetPause, 198);
        // Both sides share the row count of the longer list, capped at kScorerLines: lists of 1
        // and 3 scorers give three rows if the cap allows.
        int n = (int)std::max(lists[0].size(), lists[1].size());
        if (n > kScorerLines)
            n = kScorerLines;
        const bool firstHalf = c.period == 1 || c.period == 3;
        // A history challenge shows only the half's heading, at the height it would have with no
        // rows, and omits the scorers.
        if (challenge) {
            const int top = 405 - h187 - h198 - h197;
            pen.Frame(kSheetPause, 187, 427 - pen.FrameWidth(kSheetPause, 187) / 2, top, 0);
            pen.Text(kFontScore, Text(firstHalf ? 1542 : 1543), 427, top + 4, kAnchorHCenter | kAnchorTop, 0);
        } else {
            const bool anyGoal = !lists[0].empty() || !lists[1].empty() || SideGoals(c.tm->GetTeam(0)) > 0 ||
                                 SideGoals(c.tm->GetTeam(1)) > 0;
            if (anyGoal) {
                pen.Frame(kSheetPause, 197, 160, 404 - n * L - h197, 0);
                for (int k = n; k >= 1; --k)
                    pen.Frame(kSheetPause, 196, 160, 405 - h198 - k * L, 0);
                pen.Frame(kSheetPause, 198, 160, 404 - h198, 0);
            }
            // The heading sits above the two caps and n rows, so each extra row lifts it by L.
            // With no goals the caps are not drawn but their heights still count.
            const int top = 405 - h187 - n * L - h198 - h197;
            pen.Frame(kSheetPause, 187, 427 - pen.FrameWidth(kSheetPause, 187) / 2, top, 0);
            pen.Text(kFontScore, Text(firstHalf ? 1542 : 1543), firstHalf ? 426 : 427, top + 4,
                     kAnchorHCenter | kAnchorTop, 0);

            for (int side = 0; side < 2; ++side) {
                const std::vector<GoalInfoInEndOfMatch>& list = lists[side];
                // At most kScorerLines lines a side have a marquee slot.
                const int lines = (int)list.size() < kScorerLines ? (int)list.size() : kScorerLines;
                for (int i = 0; i < lines; ++i) {
                    const GoalInfoInEndOfMatch& e = list[i];
                    // Entry 0 is on the lowest row and later entries climb by L, so the list reads
                    // from the bottom up.
                    const int y = 405 - D - h198 - i * L;
                    std::string name = ScorerName(c, e.scorer);
                    std::string minutes;
                    for (size_t g = 0; g < e.times.size(); ++g) {
                        // Integer division drops the part minute, so a goal 12 and a half minutes
                        // in shows as 12.
                        const int minute = e.times[g] / kClockUnitsPerMinute;
                        if (side == 0) {
                            // Goals at 12 and 30 read "12x 30x " on the left and "12x, 30x " on
                            // the right, where x is text 1936. Only the right side uses commas.
                            minutes += Number(minute) + Text(1936) + " ";
                        } else {
                            minutes += Number(minute) + Text(1936);
                            if (e.times.size() > 1 && g + 1 < e.times.size())
                                minutes += ",";
                            minutes += " ";
                        }
                    }
                    int32_t& scroll = m_scorerScroll[side][i];
                    if (side == 0) {
                        // The own-goal mark follows the minutes on the left but the name on the
                        // right. On the left it therefore scrolls with the minutes, and on the
                        // right it stays still and widens the measured name.
                        if (e.ownGoal)
                            minutes += std::string(" (") + Text(1938) + ")";
                        pen.Text(kFontScore, name.c_str(), 166, y, kAnchorLeft | kAnchorTop, 0);
                        const int wN = pen.TextWidth(kFontScore, name.c_str());
                        // The strip for the minutes takes what the name leaves, so its right edge
                        // is fixed. With a texture font, a name 80 wide gives a strip from 251 to
                        // 371; otherwise it runs from 251 to 466.
                        const int clipW = textureFont ? 200 - wN : 295 - wN;
                        if (textureFont)
                            pen.Clip(wN + 171, y - 5, clipW, 30);
                        else
                            pen.Clip(wN + 171, y, clipW, 20);
                        pen.Text(kFontScore, minutes.c_str(), (textureFont ? wN + 171 : wN + 176) - scroll, y,
                                 kAnchorLeft | kAnchorTop, 0);
                        // The new offset is stored after drawing, so it applies from the next
                        // frame. It depends on both text width and strip width, which is why the
                        // minutes are measured here.
                        scroll = ScorerScroll(0, scroll, pen.TextWidth(kFontScore, minutes.c_str()), clipW);
                    } else {
                        if (e.ownGoal)
                            name += std::string(" (") + Text(1938) + ")";
                        pen.Text(kFontScore, name.c_str(), 688, y, kAnchorRight | kAnchorTop, 0);
                        // On this side wN includes a 5-pixel gap, and the strip's right edge is
                        // 688 - wN for both font kinds: a name 75 wide ends it at 608. Only the
                        // left edge differs, 483 or 338.
                        const int wN = pen.TextWidth(kFontScore, name.c_str()) + 5;
                        const int clipW = textureFont ? 205 - wN : 350 - wN;
                        if (textureFont)
                            pen.Clip(483, y - 5, clipW, 30);
                        else
                            pen.Clip(338, y, clipW, 20);
                        pen.Text(kFontScore, minutes.c_str(), (textureFont ? 688 : 693) - wN - scroll, y,
                                 kAnchorRight | kAnchorTop, 0);
                        scroll = ScorerScroll(1, scroll, pen.TextWidth(kFontScore, minutes.c_str()), clipW);
                    }
                    // The clip has to go before the next line, whose name is drawn before its own
                    // clip is set and would otherwise be cut to this strip.
                    pen.ResetClip();
                }
            }
        }
    }

    // Flags, abbreviations and the score.
    CTeam* t0 = c.tm->GetTeam(0);
    CTeam* t1 = c.tm->GetTeam(1);
    pen.Colour(kWhite);
    // In a history challenge the flags are the sides' own flag teams (the
    // records are the old database's).
    pen.Flag(challenge ? FlagTeamId(t0) : FirstTeamId(t0), 175, 404);
    pen.Text(kFontLabel, AbbrName(FirstTeamId(t0)), 300, 416, kAnchorHCenter, 0);
    pen.Text(kFontLabel, AbbrName(FirstTeamId(t1)), 559, 416, kAnchorHCenter, 0);
    // The right flag is placed from the viewport width, while the abbreviations and the left flag
    // use fixed positions.
    pen.Flag(challenge ? FlagTeamId(t1) : FirstTeamId(t1), w - 242, 404);
    const std::string score = Printf("%d%s%d", SideGoals(t0), Text(1498), SideGoals(t1));
    // Texture fonts draw the score in font colour 1, slightly right and lower. The pen puts the
    // colour back to 0 afterwards.
    if (textureFont)
        pen.Text(kFontResult, score.c_str(), w / 2 + 2, 421, kAnchorHCenter, 1);
    else
        pen.Text(kFontResult, score.c_str(), w / 2, 416, kAnchorHCenter, 0);
    pen.Colour(kWhite);
}
