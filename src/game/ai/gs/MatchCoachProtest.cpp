// The coach's protest at a stoppage: the gestures each interaction mode
// allows, the swipe read from the touch pad (or a jolt of the phone), and
// what a protest does to the referee's outrage and the card shown.
#include "src/game/ai/GSMatchPlaying.h"

#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/Game.h"
#include "src/game/ai/gs/MatchPlayingShared.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/system/TouchScreen.h"
#include "src/system/Touchpad.h"

using namespace matchplaying;

// Each entry is a bit mask in which bit g admits gesture g, the way UpdateInteraction tests it: 12
// admits 2 and 3, 56 admits 3, 4 and 5, and 10 admits 1 and 3. A mode outside 0 to 3 gives 0,
// which refuses every gesture.
int CGSMatchPlaying::AllowedProtestGestures(int mode)
{
    static const int kAllowed[4] = {12, 56, 12, 10};
    return (mode >= 0 && mode < 4) ? kAllowed[mode] : 0;
}

// Distance is measured from where the finger first moved, but direction comes from the last step
// alone: a long sideways drag that ends on a mostly vertical step yields 0. A release returns 4
// for left, 5 for right or 0, and clears the drag.
int CGSMatchPlaying::StepCoachDrag(bool touching, int x, int y)
{
    if (touching) {
        if (m_bDragTouching && (x != m_nDragLastX || y != m_nDragLastY)) {
            // A start of -1 means no movement yet. The start is the position before the first
            // change, so a press at x 100 that moves to 110 starts at 100.
            if (m_nDragStartX < 0) {
                m_nDragStartX = m_nDragLastX;
                m_nDragStartY = m_nDragLastY;
            }
            const int dx = x - m_nDragLastX;
            const int dy = y - m_nDragLastY;
            if (std::abs(dx) <= std::abs(dy))
                m_nDragDir = 0;
            else
                m_nDragDir = dx > 0 ? 5 : 4;
        }
        m_bDragTouching = true;
        m_nDragLastX = x;
        m_nDragLastY = y;
        return 0;
    }
    int result = 0;
    if (m_bDragTouching) {
        // A release: the swipe counts when it went far enough sideways.
        result = m_nDragDir;
        if (m_nDragStartX < 0 || std::abs(m_nDragLastX - m_nDragStartX) < kDragMinDx)
            result = 0;
    }
    m_bDragTouching = false;
    m_nDragStartX = m_nDragStartY = -1;
    m_nDragDir = 0;
    return result;
}

// Kind 3 changes nothing here. The card kind set to 1 is the value for which DrawComments shows no
// card.
int CGSMatchPlaying::ApplyProtest(int kind, int r, uint8_t& outrage, int32_t& cardKind)
{
    auto raise = [&outrage](int by) {
        const int v = outrage + by;
        outrage = (uint8_t)(v > 99 ? 99 : v);
    };
    if (kind == 1) {
        raise(15);
        if (r == 0)
            cardKind = 1;
    } else if (kind == 2) {
        raise(20);
        if (r <= 1)
            cardKind = 1;
    }
    return cardKind;
}

int CGSMatchPlaying::ParseCoachDrag()
{
    CTouchpad* pad = m_pGame->GetTouchpad();
    // Without a pad a released step is still fed in, so a drag in progress ends.
    if (!pad)
        return StepCoachDrag(false, 0, 0);
    const stTouchPoint p = pad->GetPoint();
    return StepCoachDrag(pad->IsPressed(), p.x, p.y);
}

int CGSMatchPlaying::ReCalcFoulType(unsigned char kind)
{
    _NewMatchInfo* info = MatchInfo(m_pAIManager);
    const int r = Math::Random(0, 4);
    if (!info)
        return 0;
    return ApplyProtest(kind, r, info->m_nRefereeOutrage, info->m_nLastFoulCard);
}

void CGSMatchPlaying::UpdateInteraction()
{
    _NewMatchInfo* info = MatchInfo(m_pAIManager);
    _TeamShareStatus* s = ShareStatus(m_pAIManager);
    if (!info || !s)
        return;
    if (m_bInteractionDone && !CoachNeedsOperation() && !CoachHelpShown())
        return;
    const int mode = CoachInteractionMode();
    const int allowed = AllowedProtestGestures(mode);
    if (m_bInteractionDone || CoachHelpShown())
        return;
    CTouchScreen* ts = m_pGame->GetTouchScreen();
    if (ts)
        ts->Update(0);
    // A swipe, else a jolt of the phone.
    int g = ParseCoachDrag();
    // The jolt is read only when the drag gave nothing, so a swipe wins if both occur.
    if (g == 0 && ts)
        g = ts->ParseCoachAccelerometer();
    // Testing g first keeps a zero or negative value out of the shift.
    if (g <= 0 || !(allowed & (1 << g)))
        return;
    switch (g) {
    case 1:
        info->m_nCoachProtest = 2;
        info->m_nLastFoulCard = ReCalcFoulType(2);
        break;
    case 2:
        info->m_nCoachProtest = 1;
        info->m_nLastFoulCard = ReCalcFoulType(1);
        break;
    case 3:
        info->m_nCoachProtest = 3;
        break;
    case 4:
        info->m_nCoachProtest = 5;
        info->m_nLastFoulCard = ReCalcFoulType(3);
        break;
    case 5:
        info->m_nCoachProtest = 4;
        info->m_nLastFoulCard = ReCalcFoulType(3);
        break;
    default:
        return;
    }
    s->m_nFramesSinceSetMatchState = 0;
    // Set only after an accepted gesture; a refused one leaves the coach free to try again.
    m_bInteractionDone = 1;
}
