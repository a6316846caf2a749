// The television-style presentation while the sides walk out: the stadium,
// teams and weather board, each side's line-up sheet and formation board,
// and the featured player's card; and during stoppages the card of the
// player the stoppage camera features.
#include "src/game/ai/GSMatchPlaying.h"

#include <cstdio>
#include <cstring>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsGL.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/gs/MatchHudContext.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementCornerKick.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/setpiece/PlacementGoalKick.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/KXCamera.h"
#include "engine/m3d/MathRandom.h"
#include "src/system/StringInGame.h"

namespace {

// kStadiumNames and kWeathers size the tables below and also bound their lookups, so a new entry
// needs both changed. kLastEntranceStep equals the highest step that IntroSequenceOf maps to a
// sequence.
enum {
    kAnchorLeftTop = 0,
    kAnchorHCenter = 1,
    kStadiumNames = 16,
    kWeathers = 3,
    kLastEntranceStep = 40,
    kNameScrollWidth = 200,
};

const int16_t kStadiumTextID[kStadiumNames] = {32, 33, 34, 35, 36, 37, 38, 39,
                                                40, 41, 42, 43, 44, 2274, 2275, 2276};
// All three weathers share one frame, so on the board only the text tells them apart.
const int16_t kWeatherFrameID[kWeathers] = {186, 186, 186};
const int16_t kWeatherTextID[kWeathers] = {46, 128, 129};

CTeamManager* TeamManagerOf(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

CDevice* DeviceOf(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetDevice() : nullptr;
}

// The palette stays set on the font after the call, so code that draws with the same font directly
// has to choose its own. A missing font or string draws nothing.
void Text(CFont* f, CGraphics* g, int palette, const char* s, int x, int y, int anchor)
{
    if (!f || !s)
        return;
    f->SetCurrentPalette(palette);
    f->DrawString(g, const_cast<char*>(s), x, y, anchor);
}

// A negative id is skipped, which is how the -1 of StadiumTextId and WeatherTextId ends up as no
// text.
void TextId(CFont* f, CGraphics* g, int palette, int id, int x, int y, int anchor)
{
    if (!f || id < 0)
        return;
    f->SetCurrentPalette(palette);
    f->DrawString(g, id, x, y, anchor);
}

// -1 covers a missing game, AI manager or device as well as a side other than 0 and 1; TeamNameOf
// turns it into a null name.
int TeamIdOf(CGame* game, int side)
{
    CDevice* d = DeviceOf(game);
    return (d && (side == 0 || side == 1)) ? d->m_NewMatchInfo.m_nTeamID[side] : -1;
}

const char* TeamNameOf(CGame* game, int side)
{
    const int id = TeamIdOf(game, side);
    return id >= 0 ? CDataBase::GetTeamName((unsigned short)id) : nullptr;
}

// Frames of a board after which it stands still.
constexpr int kLineUpSheetShownFrames = 40;

}  // namespace

void GetStadiumPositionByStadiumID(char* buf, int size, int id)
{
    // City and country text of stadiums 0-16 (16: the random stadium, its
    // city text alone).
    static const int16_t kCity[17] = {2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309,
                                      2316, 2310, 2311, 2312, 2310, 2313, 2314, 1794};
    static const int16_t kCountry[16] = {503, 498, 496, 508, 508, 550, 506, 498, 496, 498, 498, 503, 530, 498, 563, 534};
    if (!buf || size <= 0)
        return;
    // The buffer is emptied before the id is checked, so an id outside 0 to 16 leaves an empty
    // string instead of old text.
    buf[0] = 0;
    if (id < 0 || id > 16)
        return;
    const char* city = StringInGame::GetText(kCity[id]);
    // The country table has one entry fewer than the city table, so id 16 must not index it. Id 0
    // gives text 2301, a comma and text 503.
    const char* country = id < 16 ? StringInGame::GetText(kCountry[id]) : nullptr;
    if (id == 16)
        std::snprintf(buf, (size_t)size, "%s", city ? city : "");
    else
        std::snprintf(buf, (size_t)size, "%s%s%s", city ? city : "", ", ", country ? country : "");
}

// Maps an entrance camera step to its sequence, or -1 for a step without one. StepIntroTiming
// gives frames only to kIntroCard and kIntroBoards; steps mapped to the plain 1 are passed back as
// they are.
int CGSMatchPlaying::IntroSequenceOf(int step)
{
    if ((step >= 11 && step <= 15) || step == 34 || step == 35)
        return 1;
    if (step == 33)
        return kIntroCard;
    if (step >= 36 && step <= 40)
        return kIntroBoards;
    return -1;
}

int CGSMatchPlaying::StadiumTextId(int stadium)
{
    return (stadium >= 0 && stadium < kStadiumNames) ? kStadiumTextID[stadium] : -1;
}

int CGSMatchPlaying::WeatherFrameId(int weather)
{
    return (weather >= 0 && weather < kWeathers) ? kWeatherFrameID[weather] : -1;
}

int CGSMatchPlaying::WeatherTextId(int weather)
{
    return (weather >= 0 && weather < kWeathers) ? kWeatherTextID[weather] : -1;
}

// Splits the 440 frames after the opening board: 0 to 109 are side 0's line-up, 110 to 220 its
// formation, 221 to 329 side 1's line-up and 330 to 440 its formation. `t` counts from the start
// of all four boards, not of the current one. When the result is false the outputs are left
// untouched.
bool CGSMatchPlaying::IntroBoardOf(int frame, int* side, int* board, int* t)
{
    const int length = kIntroBoardsFrames - kIntroOpeningFrames;  // 440
    const int o = frame - kIntroOpeningFrames;
    if (o < 0 || o > length)
        return false;
    *t = o;
    if (o <= length / 2) {
        *side = 0;
        // o = L/2 would give the card for one frame: side 0 keeps its
        // formation board up to the change of side.
        *board = o / (length / 4);
        if (*board > 1)
            *board = 1;
    } else {
        *side = 1;
        *board = o / (3 * length / 4);
    }
    return true;
}

int CGSMatchPlaying::IntroNameScroll(int offset, int w, bool home)
{
    if (w <= kNameScrollWidth)
        return 0;
    // For a name 300 wide, half is 250. The home offset then runs up to 300 and restarts at -200,
    // while the away offset runs up to 250 and restarts at -250.
    const int half = (w + kNameScrollWidth) / 2;
    const int shift = home ? 50 : 0;
    ++offset;
    if (offset > half + shift)
        offset = -half + shift;
    return offset;
}

// Keeps the start and end of the running sequence in m_nIntroTime and writes the frame within it,
// or -1 when nothing is to be drawn. The timer is tied to the step and not to the sequence, so
// going from step 36 to 37 starts the boards again from frame 0.
int CGSMatchPlaying::StepIntroTiming(int step, int now, int* frame)
{
    *frame = -1;
    if (step != m_nIntroLastStep) {
        m_nIntroTime[0] = -1;
        m_nIntroTime[1] = -1;
    }
    const int seq = IntroSequenceOf(step);
    if (m_nIntroTime[0] == -1 && seq >= 0) {
        if (seq == kIntroBoards) {
            m_nIntroTime[0] = now;
            m_nIntroTime[1] = now + kIntroBoardsFrames;
        } else if (seq == kIntroCard) {
            m_nIntroTime[0] = now;
            m_nIntroTime[1] = now + kIntroCardFrames;
        }
        m_nIntroLastStep = step;
    }
    if ((seq != kIntroBoards && seq != kIntroCard) || m_nIntroTime[0] < 0)
        return seq;
    *frame = now - m_nIntroTime[0];
    // The end frame itself is still shown. After it the start time is kept, so the sequence does
    // not begin again while the step stays the same.
    if (now > m_nIntroTime[1])
        *frame = -1;
    return seq;
}

void CGSMatchPlaying::UpdateIntroFeatured(int frame)
{
    // The first half of the card clears the flag on each call, which readies the single change of
    // player for the second half and for a later showing of the card.
    if (frame <= kIntroCardFrames / 2) {
        m_bIntroSpecialPlayerChanged = 0;
        return;
    }
    if (m_bIntroSpecialPlayerChanged)
        return;
    // The flag is set before the sound and the team manager are looked up, so the change is tried
    // once even when either is missing.
    m_bIntroSpecialPlayerChanged = 1;
    if (CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr)
        sound->PlaySFX((unsigned)(69 + Math::PresentationRandom(2)), 0, 0);
    if (CTeamManager* tm = TeamManagerOf(m_pGame))
        tm->m_pEntranceFocusPlayer = tm->GetTeam(1)->GetPlayer(10);
}

// Draws one frame of the entrance and also advances its state: the sequence timer, the name
// scrolls, the chant and the change of featured player all move on from here. It does nothing
// outside the entrance state or past the last step.
void CGSMatchPlaying::RenderIntro()
{
    CTeamManager* tm = TeamManagerOf(m_pGame);
    if (!tm)
        return;
    _TeamShareStatus* share = tm->GetShareStatus();
    const int step = tm->m_nEntranceCameraStep;
    if (share->m_eMatchState != MATCH_STATE_ENTRANCE || step > kLastEntranceStep)
        return;
    int frame = -1;
    const int seq = StepIntroTiming(step, share->m_nFramesSinceSetMatchState, &frame);
    if (frame < 0)
        return;
    // A null game would already have returned with the missing team manager, so m_pGame can be
    // used without a check from here on.
    CGraphics* g = m_pGame->GetGraphics();
    if (seq == kIntroCard) {
        // The update comes before the drawing, so the new player's card appears in the same frame
        // as the change.
        UpdateIntroFeatured(frame);
        DrawMatchIntroKeyFrame(g, 0, 2, frame);
        return;
    }
    if (seq != kIntroBoards)
        return;
    if (frame >= kIntroOpeningFrames) {
        int side = 0, board = 0, t = 0;
        if (IntroBoardOf(frame, &side, &board, &t)) {
            DrawMatchIntroKeyFrame(g, side, board, t);
            // The home line-up sheet, once it has slid in, is a moment the
            // program's debug shots can name ("lineup").
            if (side == 0 && board == 0 && t >= kLineUpSheetShownFrames && !(m_nMomentsSeen & kMomentLineUpSheet)) {
                m_nMomentsSeen |= kMomentLineUpSheet;
                m_pGame->ReportMatchMoment("lineup");
            }
        }
        return;
    }

    // The opening board: stadium, both teams and the weather. Its first
    // frame starts the home crowd's chant (once per board).
    if (frame == 0 && m_nIntroChantStart != m_nIntroTime[0]) {
        // Remembering the start time keeps a second render of frame 0 from starting another chant,
        // while a restarted sequence has a new start time and may play one again.
        m_nIntroChantStart = m_nIntroTime[0];
        if (CSoundManager* sound = m_pGame->GetSoundManager()) {
            const int chant = sound->DecideChants();
            if (chant != -1)
                sound->PlaySFX((unsigned)chant, 0, 90);
        }
    }
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    ASprite* sheet = factory ? factory->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr;
    CDevice* d = DeviceOf(m_pGame);
    // This check comes after the chant, so the sound plays even when the board cannot be drawn.
    if (!g || !sheet || !d)
        return;
    const int W = 854, H = 480;
    const int language = m_pGame->GetLanguageIndex();
    const bool textureFont = matchhud::IsTextureFontLanguage(language);
    g->m_color = 0xFFFFFFFFu;
    // The frame is only the left part of the board: its width plus 480 is centred as one block. A
    // frame 320 wide would start at 427 - 400 = 27.
    sheet->PaintFrame(g, 184, W / 2 - (sheet->GetFrameWidth(184) + 480) / 2, 10, 0, 0, 0);
    TextId(m_pGame->GetFont(6), g, textureFont ? 1 : 0, StadiumTextId(d->m_NewMatchInfo.m_nStadium), W / 2, 30,
           kAnchorHCenter);
    char place[96];
    GetStadiumPositionByStadiumID(place, (int)sizeof place, d->m_NewMatchInfo.m_nStadium);
    Text(m_pGame->GetFont(5), g, 0, place, W / 2, 68, kAnchorHCenter);
    sheet->PaintFrame(g, 185, W / 2 - (sheet->GetFrameWidth(185) + 256) / 2, H / 2 - sheet->GetFrameHeight(185) / 2,
                      0, 0, 0);
    if (factory) {
        factory->DrawFlag(g, TeamIdOf(m_pGame, 0), W / 2 - 178, H / 2 - 82);
        factory->DrawFlag(g, TeamIdOf(m_pGame, 1), W / 2 + 105, H / 2 + 31);
    }
    CFont* nameFont = m_pGame->GetFont(5);
    for (int side = 0; side < 2; ++side) {
        const char* name = TeamNameOf(m_pGame, side);
        if (!nameFont || !name)
            continue;
        // The width has to be measured before it is read, and it is taken anew for each name
        // because both sides share the font.
        nameFont->UpdateStringSize(name, false);
        const int w = nameFont->GetMeasuredWidth();
        // The offset advances once per render and lives in the member between frames; a name that
        // fits sets it back to 0.
        m_nIntroScroll[side] = IntroNameScroll(m_nIntroScroll[side], w, side == 0);
        if (side == 0)
            g->SetClip(W / 2 - 75, H / 2 - 77, 240, 118);
        else
            g->SetClip(W / 2 - 125, H / 2 + 19, 200, 58);
        const int x = side == 0 ? W / 2 - m_nIntroScroll[0] + 25 : W / 2 - m_nIntroScroll[1] - 25;
        Text(nameFont, g, 0, name, x, side == 0 ? H / 2 - 58 : H / 2 + 58, kAnchorHCenter);
        // Without the reset the second name's clip would also cut off the weather board drawn
        // below.
        g->ResetClip();
    }
    const int weather = d->m_NewMatchInfo.m_nWeather;
    const int weatherFrame = WeatherFrameId(weather);
    if (weatherFrame < 0)
        return;  // no board for a weather outside the table
    const int wx = W - sheet->GetFrameWidth(weatherFrame) - 660;
    const int wy = H - sheet->GetFrameHeight(weatherFrame) - 10;
    sheet->PaintFrame(g, weatherFrame, wx, wy, 0, 0, 0);
    CFont* small = m_pGame->GetFont(3);
    // This is 25 pixels below the board's top edge, wy, whatever the frame's height.
    const int ty = H + 15 - sheet->GetFrameHeight(weatherFrame);
    TextId(small, g, 0, WeatherTextId(weather), wx + 75, ty, kAnchorLeftTop);
    char buf[64];
    const char* wind = StringInGame::GetText(2421);
    std::snprintf(buf, sizeof(buf), "%d %s", (int)d->m_NewMatchInfo.m_nWind, wind ? wind : "");
    Text(small, g, 0, buf, wx + 251, ty, kAnchorLeftTop);
    const char* temperature = StringInGame::GetText(2422);
    std::snprintf(buf, sizeof(buf), "%d %s", (int)d->m_NewMatchInfo.m_nTemperature, temperature ? temperature : "");
    Text(small, g, 0, buf, wx + 438, ty, kAnchorLeftTop);
}

// Board 0 is the line-up sheet, 1 the formation board and 2 the featured player's card. `t`
// matters only to the line-up sheet, where it drives the substitutes' scroll.
void CGSMatchPlaying::DrawMatchIntroKeyFrame(CGraphics* g, int side, int board, int t)
{
    CTeamManager* tm = TeamManagerOf(m_pGame);
    CMenuFactory* factory = m_pGame ? m_pGame->GetMenuFactory() : nullptr;
    ASprite* sheet = factory ? factory->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr;
    CTeam* team = tm ? tm->GetTeam(side) : nullptr;
    if (!g || !tm || !team)
        return;
    // The card is handled before the sheet is checked, because it does not paint from the pause
    // sheet here.
    if (board == 2) {
        if (tm->m_pEntranceFocusPlayer)
            RenderPlayerScript(g, tm->m_pEntranceFocusPlayer, m_pGame, tm);
        return;
    }
    if (!sheet)
        return;
    char name[17];
    char num[8];
    const char* teamName = TeamNameOf(m_pGame, side);
    if (board == 0) {
        const int w = sheet->GetFrameWidth(175), h = sheet->GetFrameHeight(175);
        const int X = 407 - (w + 446) / 2, Y = 240 - (h + 256) / 2;
        g->m_color = 0x7F000000u;
        g->FillRect(X + 5, Y + 45, 530, 382);
        // The half-transparent black was only for the backing rectangle; the colour goes back to
        // opaque white so that the sheet is not tinted by it.
        g->m_color = 0xFFFFFFFFu;
        sheet->PaintFrame(g, 175, X, Y, 0, 0, 0);
        CFont* f = m_pGame->GetFont(3);
        Text(f, g, 0, teamName, 432, Y + 18, kAnchorHCenter);
        factory->DrawFlag(g, TeamIdOf(m_pGame, side), X + 40, Y + 50);
        TextId(f, g, 0, 2321, X + 40, Y + 120, kAnchorLeftTop);
        for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
            CPlayer* p = team->GetPlayer(i);
            std::snprintf(num, sizeof(num), "%d", matchhud::PlayerShirtNumber(p));
            Text(f, g, 0, num, X + 20, Y + 155 + 24 * i, kAnchorLeftTop);
            // A name too long for its 120-pixel box scrolls through it.
            if (f) {
                // DrawScrollingText takes no palette, so the font's current one is set before the
                // call.
                f->SetCurrentPalette(0);
                matchhud::PlayerRecordName(p, name);
                DrawScrollingText(g, name, X + 75, Y + 155 + 24 * i, 120, 20, f, kAnchorLeftTop);
            }
        }
        TextId(f, g, 5, 2322, X + 320, Y + 120, kAnchorLeftTop);
        // The substitutes scroll inside their box, a second copy following
        // the first for the wrap.
        const int s = t <= 330 ? t : t - 330;
        const int subs = CTeam::kSquadSize - CTeam::kFieldPlayers;
        g->SetClip(X + 205, Y + 135, 320, 264);
        for (int copy = 0; copy < 2; ++copy) {
            for (int k = 0; k < subs; ++k) {
                const _PlayerDataBase& rec = team->m_SquadPlayers[CTeam::kFieldPlayers + k];
                const int y = Y + 155 - s + 24 * (k + copy * subs);
                // The upper bound lies 24 pixels, one row, above the clip, so a row that is partly
                // scrolled out is still drawn and the clip trims it.
                if (y < Y + 111 || y > Y + 135 + 264)
                    continue;
                std::snprintf(num, sizeof(num), "%d", rec.data[_PlayerDataBase::kShirtNumber]);
                // The record holds 16 name bytes that need not end in a zero, so the terminator is
                // added in the 17th. A substitute without a name is left out but keeps his row's
                // space.
                std::memcpy(name, rec.data + _PlayerDataBase::kName, 16);
                name[16] = 0;
                if (!name[0])
                    continue;
                Text(f, g, 5, num, X + 280, y, kAnchorLeftTop);
                Text(f, g, 5, name, X + 335, y, kAnchorLeftTop);
            }
        }
        g->ResetClip();
        return;
    }
    // Board 1: the formation board.
    const int w = sheet->GetFrameWidth(179), h = sheet->GetFrameHeight(179);
    const int X = 404 - (w + 446) / 2 + 3, Y = 240 - (h + 256) / 2;
    g->m_color = 0xFFFFFFFFu;
    sheet->PaintFrame(g, 179, X, Y, 0, 0, 0);
    CFont* f = m_pGame->GetFont(2);
    Text(f, g, 0, teamName, 435, Y + 18, kAnchorHCenter);
    factory->DrawFlag(g, TeamIdOf(m_pGame, side), X + 20, Y + 39);
    CDevice* d = DeviceOf(m_pGame);
    if (d) {
        const _TeamFormation* form = d->GetTeamFormationInfo(d->m_NewMatchInfo.m_nFormation[side]);
        if (form) {
            char label[16];
            // The formation fields are characters, not numbers. '4', '4', '2' and an unset extra
            // print as 4-4-2-0.
            std::snprintf(label, sizeof(label), "%c-%c-%c-%c", form->m_cDefenders, form->m_cMidfielders,
                          form->m_cForwards, form->m_cExtra[0] ? form->m_cExtra[0] : '0');
            Text(f, g, 0, label, X + 220, Y + 75, kAnchorLeftTop);
        }
    }
    const int h180 = sheet->GetFrameHeight(180);
    // The font is shared, so its spacing is saved here and put back after the loop. A return added
    // in between would leave other text with spacing 0.
    const int spacing = f ? f->GetCharSpacing() : 0;
    if (f)
        f->SetCharSpacing(0);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        CPlayer* p = team->GetPlayer(i);
        if (!p)
            continue;
        const int c = p->m_nBaseCol, r = p->m_nBaseRow;
        // Row -16 sits lowest and row 17 is 325 pixels higher. Multiplying before dividing keeps
        // the precision: row 0 gives 16 * 325 / 33 = 157.
        const int my = Y + 401 - h180 - (r + 16) * 325 / 33;
        sheet->PaintFrame(g, 180, X + 242 + 25 * c, my, 0, 0, 0);
        std::snprintf(num, sizeof(num), "%d", matchhud::PlayerShirtNumber(p));
        Text(f, g, 0, num, X + 268 + 25 * c, my + 23, kAnchorHCenter);
        Text(f, g, 0, matchhud::PlayerRecordName(p, name), X + 268 + 25 * c, my + 47, kAnchorHCenter);
    }
    if (f)
        f->SetCharSpacing(spacing);
}

void CGSMatchPlaying::RenderProductionValue()
{
    // Without a game the null canvas makes the other overload return at once.
    RenderProductionValue(m_pGame ? m_pGame->GetGraphics() : nullptr);
}

void CGSMatchPlaying::RenderProductionValue(CGraphics* g)
{
    CTeamManager* tm = TeamManagerOf(m_pGame);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (!g || !tm || !ai || ai->m_bReplayPlaying)
        return;
    // The AI manager's camera goes first and the game's own is the fallback. With neither, the
    // mode counts as 0 and no card is drawn.
    CKXCamera* camera = ai->GetKXCamera() ? ai->GetKXCamera() : m_pGame->GetKXCamera();
    CPlayer* person = nullptr;
    // Each set piece keeps its kicker in a static pointer, which is read only while the camera is
    // in the matching mode. A null kicker draws no card.
    switch (camera ? camera->GetCameraMode() : 0) {
    case 20:
        person = CPlacementGoalKick::s_pKickPlayer;
        break;
    case 18:
        person = CPlacementCornerKick::s_pKickPlayer;
        break;
    case 19:
        person = CPlacementFreekick::s_pKickPlayer;
        break;
    default:
        break;
    }
    if (person)
        RenderPlayerScript(g, person, m_pGame, tm);
}
