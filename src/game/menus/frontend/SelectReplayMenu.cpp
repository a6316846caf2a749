/*
 * Shows the stored replays as pages of cards and lets the player act on the chosen one: inside a
 * match the action saves into the card's slot, in the menus it plays, deletes or uploads.
 * LoadHeads reads the heads of the visible page, and its used and sound flags decide what the
 * cards show and what GoNext allows. The factory's m_nReplaySlot and m_nFlow carry a pending
 * action to other screens and back into OnEnter. Button presses and scrolling texts advance in
 * DrawItems, so they depend on the screen being painted.
 */
#include "src/game/menus/frontend/SelectReplayMenu.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/ReplaySave.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/MediaDraw.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/ReplayRecord.h"
#include "src/system/Keypad.h"
#include "src/system/StringInGame.h"

// Star rating by slot, not by card. OnEnter refills it from the store and limits it to 0 to 5, the
// number of stars DrawCard has room for.
uint8_t CSelectReplayMenu::replaystar[CSelectReplayMenu::kSlots] = {};
// One scroll position shared by the clock texts of the cards. DrawItems advances it;
// DrawWindowText knows it by its address and leaves it alone.
int CSelectReplayMenu::nTimeScroll = 0;

namespace {

enum {
    kSoundMove = 373,
    kSoundPress = 374,
    kTitleText = 1837,
    kSavedText = 1707,
    kClockLabel = 1708,
    kFirstNameLabel = 1709,
    kSecondNameLabel = 1710,
    kVersusText = 2375,
    kOkText = 238,
    kNextLabelMenus = 6,  // 2370 in the command bar's label table
    kNextLabelMatch = 7,  // 1592
    // Match states the back action leaves the music playing in.
    kMatchStateWhistle = 10,
    kMatchStateHalfReplay = 14,
    kMaxTeams = 406,
};

void PlaySound(CGame* game, unsigned id)
{
    if (game && game->GetSoundManager())
        game->GetSoundManager()->PlaySFX(id, 0, 0);
}

// Builds the value byte by byte, so neither the alignment of the record nor the byte order of the
// machine matters: bytes 0x2C, 0x01 give 300.
uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
int32_t Le32(const uint8_t* p)
{
    // The bytes are widened to unsigned before shifting, because a top byte of 0x80 or more
    // shifted by 24 would not fit a signed int.
    return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

}  // namespace

// m_nInfo is -1 while no saved box is open; 0 or more means the box covers the cards.
CSelectReplayMenu::CSelectReplayMenu(CMenuFactory* factory)
    : CMenu(factory), m_uSaveMap(0), m_nPageStart(0), m_cards{}, m_cardX{}, m_cardY{}, m_bPressed{},
      m_nPressCounter(0), m_bUploadMode(false), m_nInfo(-1), m_nEntryMode(0), m_nameScroll{},
      m_bHistoryChallengeOnEntry(false)
{
    m_nItemCount = kCards;
    m_nNextLabel = kNextLabelMenus;
}

// Any game state other than the menu state counts as a match. True also implies that m_pGame is
// set, which GoBack relies on.
bool CSelectReplayMenu::InMatch() const
{
    return m_pGame && m_pGame->GetCurrenGameState() != CGameState::GS_MENU;
}

// The clock runs at 200 units a second, 12000 a minute, so 9000 prints as 00:45. In period 1 a
// clock of 567000 is 47 minutes and 15 seconds and prints as 45:00(+02:15). The added form begins
// once the whole minutes exceed 45 or 90; other periods print plain minutes and seconds.
void CSelectReplayMenu::FormatClock(char* out, size_t size, int32_t clock, int period)
{
    if (!out || size == 0)
        return;
    const int minutes = clock / 12000;
    const int seconds = (clock % 12000) / 200;
    if (period == 1 && minutes > 45)
        std::snprintf(out, size, "%02d:00(+%02d:%02d)", 45, minutes - 45, seconds);
    else if (period == 2 && minutes > 90)
        std::snprintf(out, size, "%02d:00(+%02d:%02d)", 90, minutes - 90, seconds);
    else
        std::snprintf(out, size, "%02d:%02d", minutes, seconds);
}

// Guards the values that later pick teams and flags. Other code here reads just the first byte of
// the AI type, so the three bytes after it must be zero for that byte to stand for the whole. The
// challenge must be a known index or the marker for none. It serves for a card's head and for a
// full record, as both start with the same fields.
bool CSelectReplayMenu::HeadIsSound(const uint8_t* head)
{
    if (!head)
        return false;
    const int challenge = head[kChallenge];
    return Le16(head + kTeam0) < kMaxTeams && Le16(head + kTeam1) < kMaxTeams && head[kAIType] <= kLastAIType &&
           head[kAIType + 1] == 0 && head[kAIType + 2] == 0 && head[kAIType + 3] == 0 &&
           (challenge < kChallenges || challenge == kNoChallenge);
}

// The stored field need not end in a zero, so the copy stops at the first zero, at the field's
// length or at the room in out, and then adds its own terminator. The caller must pass an offset
// with a whole name field behind it.
void CSelectReplayMenu::ReadName(const uint8_t* head, int offset, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    out[0] = 0;
    if (!head)
        return;
    size_t n = 0;
    while (n < (size_t)kNameField && n + 1 < size && head[offset + n])
        ++n;
    std::memcpy(out, head + offset, n);
    out[n] = 0;
}

// An index out of range yields the position of card 0.
void CSelectReplayMenu::GetCardPosition(int i, int& x, int& y) const
{
    const int k = (i >= 0 && i < kCards) ? i : 0;
    x = m_cardX[k];
    y = m_cardY[k];
}

// Odd cards go to the right column and the first two to the upper row. The rows are placed from
// the middle of the screen: at height 480 the upper cards end at 236 and the lower ones start at
// 246. Without a game, 854 by 480 is assumed.
void CSelectReplayMenu::ComputeCardPositions()
{
    const int w = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int h = m_pGame ? m_pGame->GetViewportHeight() : 480;
    const int ch = mediadraw::FrameHeight(m_pMenuFactory, MENU_SPRITE_MENUBG_01, 2, kCardHeight);
    for (int i = 0; i < kCards; ++i) {
        m_cardX[i] = w / 2 + ((i & 1) ? kRightCardOffset : kLeftCardOffset);
        m_cardY[i] = (i < 2) ? h / 2 - ch - 4 : h / 2 + 6;
    }
}

// Must run after a change of m_uSaveMap or m_nPageStart, or the cards keep describing other slots.
// A card can be used but not sound, when its record cannot be read or fails the check: it still
// counts as taken for saving and can be deleted, but is neither played nor shown in detail.
void CSelectReplayMenu::LoadHeads()
{
    CReplaySave* store = m_pGame ? m_pGame->GetReplaySave() : nullptr;
    for (int i = 0; i < kCards; ++i) {
        Card& c = m_cards[i];
        // Cleared first, so a slot that is empty or fails to load does not keep the head of the
        // card shown there before.
        std::memset(c.head, 0, sizeof c.head);
        const int slot = SlotOf(i);
        // Bit n of the map stands for slot n: a map of 5 marks slots 0 and 2 as taken.
        c.used = (m_uSaveMap >> slot) & 1u;
        c.sound = false;
        if (c.used && store && store->GetReplay(slot, c.head, kHeadSize)) {
            c.sound = HeadIsSound(c.head);
            if (!c.sound)
                std::printf("replays: slot %d holds fields out of range; it is not shown\n", slot);
        }
    }
}

void CSelectReplayMenu::OnEnter()
{
    CReplaySave* store = m_pGame ? m_pGame->GetReplaySave() : nullptr;
    for (int i = 0; i < kSlots; ++i) {
        const int level = store ? store->GetReplayLevel(i) : 0;
        replaystar[i] = (uint8_t)(level < 0 ? 0 : level > 5 ? 5 : level);
    }
    if (m_pGame && m_pGame->GetKeypad())
        m_pGame->GetKeypad()->ClearCache(true, true);
    if (m_pSprite) {
        m_pSprite->SetCurrentAnimation(0, 2, true);
        m_pSprite->SetCurrentAnimation(1, 3, true);
    }
    CMenuFactory* f = m_pMenuFactory;
    // Coming back from the news reader keeps the page, cursor and any open box as they were; only
    // the stars, key cache and animations above are renewed.
    if (f && f->GetPreviousMenuId() == kScreenNews)
        return;

    // Reset before the flow is handled, because SaveReplay sets it to 0 to open the saved box and
    // the lines below read it.
    m_nInfo = -1;
    const int flow = f ? f->m_nFlow : kFlowNone;
    if (flow == kFlowKeepReplay) {
        // Back from the rating screen: the replay goes into the chosen card.
        SaveReplay();
        // The flow is used up here, so the next entry does not save again. m_nPageStart is left
        // alone in this branch, which keeps the page with the chosen card in view.
        f->m_nFlow = kFlowNone;
        m_nEntryMode = 2;
        m_nCursor = 0;
    } else if (flow == kFlowPlayback) {
        f->m_nFlow = kFlowNone;
        m_nEntryMode = 1;
        m_nCursor = 0;
        m_nPageStart = 0;
    } else {
        m_nCursor = 0;
        m_nPageStart = 0;
    }
    // Read after a possible SaveReplay, so that the slot just written already counts as taken when
    // LoadHeads runs.
    m_uSaveMap = store ? store->GetSaveMap() : 0;
    LoadHeads();
    m_bShowNext = false;
    m_bShowBack = m_nInfo < 0;
    m_nItemCount = kCards;
    m_bPressed[0] = m_bPressed[1] = m_bPressed[2] = false;
    m_nPressCounter = 0;
    m_bUploadMode = false;
    CMenu::OnEnter();
    for (int& s : m_nameScroll)
        s = 0;
    ComputeCardPositions();
    m_bHistoryChallengeOnEntry = m_pGame && m_pGame->m_bHistoryChallenge;
    m_nNextLabel = InMatch() ? kNextLabelMatch : kNextLabelMenus;
    m_nTouchVariant = m_nInfo >= 0 ? 1 : 0;
}

void CSelectReplayMenu::Update()
{
    // Adds nothing to the base update; held buttons and scrolling are stepped in DrawItems.
    CMenu::Update();
}

// Returns from the saved box to the cards, with the first card chosen and both command buttons
// shown again.
void CSelectReplayMenu::CloseInfo()
{
    m_nCursor = 0;
    m_nTouchVariant = 0;
    m_nInfo = -1;
    m_bShowNext = true;
    m_bShowBack = true;
}

void CSelectReplayMenu::GoNext()
{
    // 1.
    if (m_nInfo >= 0) {
        CloseInfo();
        return;
    }
    // The cursor is -1 after most page changes, which means no card is chosen and there is nothing
    // to act on.
    if (m_nCursor < 0 || m_nCursor >= kCards)
        return;
    const Card& card = m_cards[m_nCursor];
    const int slot = SlotOf(m_nCursor);
    CMenuFactory* f = m_pMenuFactory;
    // 2. Inside a match: save into the card, after asking when it is taken.
    if (InMatch()) {
        if (!f)
            return;
        // Set before SaveReplay, which takes its target slot from the factory. For a taken card
        // nothing is written here; the slot number waits there while the confirm screen is open.
        f->m_nReplaySlot = slot;
        if (!card.used) {
            SaveReplay();
            // The map and heads are read again so that the card just filled shows as used.
            m_uSaveMap = m_pGame && m_pGame->GetReplaySave() ? m_pGame->GetReplaySave()->GetSaveMap() : m_uSaveMap;
            LoadHeads();
            f->ChangeMenu(kScreenRating);
        } else {
            f->ChangeMenu(kScreenConfirm);
        }
        return;
    }
    // 3-4. In the menus: an empty card or one whose record cannot be used does nothing.
    if (!card.used || !card.sound)
        return;
    if (m_bUploadMode) {
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        CAnimationManager* presenter = ai ? ai->GetAnimationManager() : nullptr;
        _ReplayInHalfMatch* buffer = presenter ? presenter->GetHighlight(0) : nullptr;
        CReplaySave* store = m_pGame ? m_pGame->GetReplaySave() : nullptr;
        // The first highlight buffer serves as working space for the whole record, so what it held
        // before is overwritten. The same buffer is then passed on to SaveUploadReplay after the
        // screen change.
        if (buffer && store)
            store->GetReplay(slot, buffer, replayrec::kSize);
        m_bUploadMode = false;
        if (f)
            f->ChangeMenu(kScreenUpload);
        if (store && buffer)
            store->SaveUploadReplay(buffer, replayrec::kSize);
        return;
    }
    Play(m_nCursor);
}

// Loads the full record into the first highlight buffer, restores teams, score and match set-up
// from it, then switches to the match state. Each early return comes before the game's own fields
// are touched, so a failed load leaves the player on this screen.
void CSelectReplayMenu::Play(int item)
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CAnimationManager* presenter = ai ? ai->GetAnimationManager() : nullptr;
    _ReplayInHalfMatch* buffer = presenter ? presenter->GetHighlight(0) : nullptr;
    CReplaySave* store = m_pGame ? m_pGame->GetReplaySave() : nullptr;
    const int slot = SlotOf(item);
    if (!buffer || !store || !store->GetReplay(slot, buffer, replayrec::kSize))
        return;
    const uint8_t* d = buffer->m_Bytes;
    // The head checked in LoadHeads came from an earlier read, so the full record is checked again
    // before its team numbers are used.
    if (!HeadIsSound(d))
        return;
    m_pGame->m_nStoredReplaySlot = slot;
    m_pGame->m_bWatchingStoredReplay = true;
    const int challenge = d[kChallenge];
    // The flag follows the record: a challenge index turns it on, the marker for none turns it
    // off.
    m_pGame->m_bHistoryChallenge = challenge != kNoChallenge;
    m_pGame->m_nAIType = d[kAIType];
    const int ids[2] = {Le16(d + kTeam0), Le16(d + kTeam1)};
    CTeamManager* tm = ai->GetTeamManager();
    CDevice* device = ai->GetDevice();
    if (m_pMenuFactory) {
        m_pMenuFactory->GetTeamPanel(0).team = ids[0];
        m_pMenuFactory->GetTeamPanel(1).team = ids[1];
    }
    if (tm) {
        for (int side = 0; side < 2; ++side) {
            CTeam* team = tm->GetTeam(side);
            team->LoadTeamAndPlayerStatisticInfo(ids[side]);
            // The stored score is set after the team is loaded, so it is the value that stands
            // when the match state begins.
            team->m_iGoals = Le16(d + (side == 0 ? replayrec::kGoals0 : replayrec::kGoals1));
        }
    }
    // The record holds the set-up record's first 748 bytes; its later bytes
    // are the replay's clock, names and looks and stay out of the set-up.
    if (device)
        std::memcpy(device->GetMatchInfo(), d + replayrec::kSetup, replayrec::kSetupSize);
    m_pGame->SetGameState(CGameState::GS_MATCH);
    // Tells the next OnEnter that playback took place, so it starts on the first page with the
    // first card chosen.
    if (m_pMenuFactory)
        m_pMenuFactory->m_nFlow = kFlowPlayback;
}

// Erases nothing itself: it leaves the slot and the delete flow with the factory and opens the
// confirm screen. Only the used flag is asked for, so a record that fails the check can still be
// removed.
void CSelectReplayMenu::Delete(int item)
{
    if (InMatch() || item < 0 || item >= kCards || !m_cards[item].used || !m_pMenuFactory)
        return;
    m_pMenuFactory->m_nReplaySlot = SlotOf(item);
    m_pMenuFactory->m_nFlow = kFlowDelete;
    m_pMenuFactory->ChangeMenu(kScreenConfirm);
    PlaySound(m_pGame, kSoundPress);
}

// The key handler makes the first call and DrawItems repeats it on each painted frame, so the
// button stays visibly down until the call that brings the counter to kPressFrames. The flag and
// counter are cleared before the action runs, since the action may change the screen.
void CSelectReplayMenu::Press(int button)
{
    m_bPressed[button] = true;
    if (++m_nPressCounter <= kPressFrames - 1)
        return;
    m_bPressed[button] = false;
    m_nPressCounter = 0;
    RunPressed(button);
}

void CSelectReplayMenu::RunPressed(int button)
{
    switch (button) {
    case kPressPlay:
        GoNext();
        break;
    case kPressDelete:
        Delete(m_nCursor);
        break;
    case kPressUpload: {
        m_bUploadMode = true;
        nTimeScroll = 0;
        // Noted before GoNext, which may change the screen or reload the cards.
        const bool used = m_nCursor >= 0 && m_nCursor < kCards && m_cards[m_nCursor].used;
        GoNext();
        if (used)
            PlaySound(m_pGame, kSoundPress);
        break;
    }
    default:
        break;
    }
}

// The direction keys do not move between cards here; they work the three buttons. Left plays, or
// saves inside a match, right deletes and up uploads.
void CSelectReplayMenu::OnItemMoveLeft() { Press(kPressPlay); }
void CSelectReplayMenu::OnItemMoveRight() { Press(kPressDelete); }
void CSelectReplayMenu::OnItemMoveUp() { Press(kPressUpload); }

void CSelectReplayMenu::OnItemPageDown()
{
    for (int& s : m_nameScroll)
        s = 0;
    // The page start wraps round at the slot count. The cards must be reloaded at once, since
    // their heads belong to the old page.
    m_nPageStart = (m_nPageStart + kCards) % kSlots;
    LoadHeads();
    // No card stays chosen on the new page, except after a save flow, where the first one is.
    m_nCursor = m_nEntryMode == 2 ? 0 : -1;
    nTimeScroll = 0;
}

void CSelectReplayMenu::OnItemPageUp()
{
    for (int& s : m_nameScroll)
        s = 0;
    // Adding kSlots before taking kCards off keeps the value from going negative: from start 0 the
    // result is kSlots - kCards, the last page.
    m_nPageStart = (m_nPageStart + kSlots - kCards) % kSlots;
    LoadHeads();
    m_nCursor = m_nEntryMode == 2 ? 0 : -1;
    nTimeScroll = 0;
}

// In the menus this opens the game modes screen. Inside a match no menu is opened; a paused match
// is set running again and the music is stopped, except in the two match states named above.
void CSelectReplayMenu::GoBack()
{
    if (!InMatch()) {
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kScreenGameModes);
        return;
    }
    CGameState* state = m_pGame->GetCurrenState();
    CAIManager* ai = m_pGame->GetAIManager();
    if (state && state->GetPhase() == CGameState::PHASE_PAUSED) {
        state->SetPhase(CGameState::PHASE_RUNNING);
        if (ai)
            ai->SetPaused(0, 0);
    }
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    // Without a team manager the state counts as 0, which is neither of the two exceptions, so the
    // music stops.
    const int matchState = tm ? tm->GetShareStatus()->m_eMatchState : 0;
    if (matchState != kMatchStateHalfReplay && matchState != kMatchStateWhistle && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->StopBGM();
}

// Fills a fresh record from the presenter, stamps it with the local date and stores it in the
// factory's chosen slot. If the presenter, store or factory is absent it returns before opening
// the saved box, so OnEnter then shows the cards as usual.
void CSelectReplayMenu::SaveReplay()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CAnimationManager* presenter = ai ? ai->GetAnimationManager() : nullptr;
    CReplaySave* store = m_pGame ? m_pGame->GetReplaySave() : nullptr;
    if (!presenter || !store || !m_pMenuFactory)
        return;
    auto record = std::make_unique<_ReplayInHalfMatch>();
    // Cleared first, so bytes that SaveReplayInfo does not fill are stored as zero and not as
    // leftover memory.
    std::memset(record->m_Bytes, 0, sizeof record->m_Bytes);
    presenter->SaveReplayInfo(record.get(), false);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so a tm_year of 100 is stored as
    // 2000 and a tm_mon of 0 as 1.
    replayrec::Put16(record->m_Bytes + replayrec::kYear, (uint16_t)(local.tm_year + 1900));
    record->m_Bytes[replayrec::kMonth] = (uint8_t)(local.tm_mon + 1);
    replayrec::Put16(record->m_Bytes + replayrec::kDay, (uint16_t)local.tm_mday);
    const int slot = m_pMenuFactory->m_nReplaySlot;
    if (slot >= 0 && slot < kSlots)
        store->SaveReplay(slot, record.get(), replayrec::kSize);
    // Opens the saved box, which has its own OK button, so the command bar's next and back are
    // hidden until CloseInfo.
    m_nInfo = 0;
    m_nTouchVariant = 1;
    m_bShowNext = false;
    m_bShowBack = false;
}

// --- Painting -----------------------------------------------------------------------

void CSelectReplayMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

// Text that fits the window is drawn still. Wider text is clipped and slides left by the scroll
// value; on reaching restart the scroll becomes -window, so the text comes in again from the right
// edge. With a window of 100, a scroll of -100 draws it at x + 100.
void CSelectReplayMenu::DrawWindowText(CGraphics* g, const char* text, int x, int y, int window, int& scroll,
                                       int restart)
{
    CFont* f = Font(2);
    if (!f || !text || !text[0])
        return;
    f->UpdateStringSize(text, false);
    const int width = f->GetMeasuredWidth();
    if (width <= window) {
        f->DrawString(g, const_cast<char*>(text), x, y, 20);
        return;
    }
    g->SetClip(x, y - 2, window, 24);
    f->DrawString(g, const_cast<char*>(text), x - scroll, y, 20);
    g->ResetClip();
    // The shared clock scroll is skipped here, because it would otherwise advance once for each
    // card drawn and run too fast.
    if (&scroll != &nTimeScroll && ++scroll >= restart)
        scroll = -window;
}

// Paints the frame, slot number and stars for any card, and the flags, clock and names only for
// one that is used and sound. The card's x and y are an inner reference point: the frame itself
// starts 131 to the left and 5 above.
void CSelectReplayMenu::DrawCard(CGraphics* g, int item)
{
    const int x = m_cardX[item], y = m_cardY[item];
    const Card& card = m_cards[item];
    const int slot = SlotOf(item);
    g->m_color = 0xFFFFFFFF;
    mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == item ? 1 : 2, x - 131, y - 5);
    CFont* f = Font(2);
    char text[48];
    if (f) {
        f->SetFontColor(0);
        std::snprintf(text, sizeof text, "%02d", slot + 1);
        f->DrawString(g, text, x - 121, y + 20, 20);
    }
    const bool shown = card.used && card.sound;
    if (shown && m_pMenuFactory) {
        const uint8_t* d = card.head;
        m_pMenuFactory->DrawFlag(g, Le16(d + kTeam0), x + 32, y + 8);
        // A training replay shows one team only, so the second flag and the versus text are left
        // out.
        if (d[kAIType] != kTrainingAIType) {
            const int second = x + kCardInnerWidth - 102;
            m_pMenuFactory->DrawFlag(g, Le16(d + kTeam1), second, y + 8);
            if (f)
                f->DrawString(g, kVersusText, (x + 32 + 70 + second) / 2, y + 34, 3);
        }
    }
    // Five stars centred on the card.
    const int cardW = mediadraw::FrameWidth(m_pMenuFactory, MENU_SPRITE_MENUBG_01, 2, 300);
    const int starW = mediadraw::FrameWidth(m_pMenuFactory, MENU_SPRITE_MENUBG_01, 3, 18);
    // The row is four steps of 20 plus one star wide. With a card of 300 and a star of 18 it is 98
    // wide and starts at x - 131 + 150 - 49, which is x - 30.
    const int starsX = x - 131 + cardW / 2 - (4 * 20 + starW) / 2;
    for (int s = 0; s < 5; ++s)
        mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, s < replaystar[slot] ? 3 : 4, starsX + 20 * s,
                         y + 55);
    if (!shown || !f)
        return;
    const uint8_t* d = card.head;
    const int32_t clock = Le32(d + kClock);
    const int labelX = x - ((m_pGame && m_pGame->GetLanguageIndex() == 5) ? 100 : 120);
    // A clock of zero leaves the whole clock line out, label included.
    if (clock != 0) {
        f->DrawString(g, kClockLabel, labelX, y + 86, 20);
        // Measures the label so that the value can start 6 pixels after it. The width is kept in
        // the font and must be read before DrawWindowText measures its own text.
        f->UpdateStringSize(StringInGame::GetText(kClockLabel), false);
        FormatClock(text, sizeof text, clock, (int8_t)d[kPeriod]);
        DrawWindowText(g, text, labelX + f->GetMeasuredWidth() + 6, y + 86, kClockWindow, nTimeScroll, kClockRestart);
    }
    // One byte longer than the stored field, so a name that fills the field still gets its
    // terminator.
    char name[kNameField + 1];
    ReadName(d, kFirstName, name, sizeof name);
    if (name[0]) {
        f->DrawString(g, kFirstNameLabel, x - 120, y + 111, 20);
        f->UpdateStringSize(StringInGame::GetText(kFirstNameLabel), false);
        // Each card owns two scroll positions, item * 2 for the first name and item * 2 + 1 for
        // the second, so names of different length scroll independently.
        DrawWindowText(g, name, x - 120 + f->GetMeasuredWidth() + 6, y + 111, kFirstNameWindow,
                       m_nameScroll[item * 2], kNameRestart);
    }
    ReadName(d, kSecondName, name, sizeof name);
    if (name[0]) {
        f->DrawString(g, kSecondNameLabel, x - 120, y + 136, 20);
        f->UpdateStringSize(StringInGame::GetText(kSecondNameLabel), false);
        DrawWindowText(g, name, x - 120 + f->GetMeasuredWidth() + 6, y + 136, kSecondNameWindow,
                       m_nameScroll[item * 2 + 1], kNameRestart);
    }
}

void CSelectReplayMenu::DrawItems(CGraphics* g)
{
    // A held button keeps counting until it acts.
    for (int b = 0; b < 3; ++b)
        if (m_bPressed[b]) {
            // The three buttons share one counter, so only the first one held is stepped in a
            // frame. This comes before the painting because the action may open the saved box or
            // change the cards.
            Press(b);
            break;
        }
    if (!g || !m_pGame)
        return;
    const int w = m_pGame->GetViewportWidth();
    const int h = m_pGame->GetViewportHeight();
    g->m_color = 0xFFFFFFFF;
    if (m_nInfo >= 0) {
        // The saved box: the popup box with one OK button.
        g->m_color = 0xC0000000;
        g->FillRect(239, 133, 389, 244);
        g->m_color = 0xFF533D85;
        g->DrawRect(238, 132, 390, 245);
        g->m_color = 0xFFFFFFFF;
        mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, 236, 130);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->InitPage(StringInGame::GetText(kSavedText), 260);
            f->DrawPage(g, StringInGame::GetText(kSavedText), w / 2, h / 2 - 20, 3, 0);
        }
        mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == 0 ? 9 : 8, 365, 303);
        if (CFont* f = Font(3))
            f->DrawString(g, kOkText, 432, 336, 3);
        // The box replaces the cards, so none of their scrolling advances while it is open.
        return;
    }
    // The game-wide flag is set to match each card's own record while that card is drawn, and put
    // back after the loop. Without that, the last card's setting would remain in the game.
    const bool challenge = m_pGame->m_bHistoryChallenge;
    for (int i = 0; i < kCards; ++i) {
        const Card& c = m_cards[i];
        m_pGame->m_bHistoryChallenge = c.used && c.sound && c.head[kChallenge] != kNoChallenge;
        DrawCard(g, i);
    }
    m_pGame->m_bHistoryChallenge = challenge;
    // The clock texts move together, once a frame.
    if (++nTimeScroll >= kClockRestart)
        nTimeScroll = -kClockWindow;
    if (m_pSprite) {
        m_pSprite->PaintAndUpdateCurrentAnimation(g, 0, 240, 75, 0, 0, 0);
        m_pSprite->PaintAndUpdateCurrentAnimation(g, 1, 240, 235, 0, 0, 0);
    }
    mediadraw::Anim(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 2, 75, h / 2);
    mediadraw::Anim(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 3, w - 75, h / 2);
    // Delete and upload belong to the menus; inside a match their buttons are not drawn.
    if (!InMatch()) {
        mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_bPressed[kPressDelete] ? 11 : 10, 50,
                         h / 2 + 100);
        mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_bPressed[kPressUpload] ? 13 : 12, w - 92,
                         h / 2 + 100);
    }
    m_nNextLabel = InMatch() ? kNextLabelMatch : kNextLabelMenus;
    // The play (or save) button, in the command bar's next place.
    m_bShowNext = true;
    if (m_bPressed[kPressPlay])
        m_nHeldKind = 0;
}
