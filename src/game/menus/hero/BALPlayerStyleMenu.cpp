/*
 * Holds the hero's looks as nine choice indexes in m_nValue and turns them into a preview, row
 * texts and finally a registered record. Arrow presses step the index of the selected row and
 * rebuild the model's texture, while UpdateTouchpad either drags the position marker or turns the
 * model, depending on the row. Drawing reads the same indexes, so a change shows on the next
 * frame. OnEnter has to run first, because it fills the height and weight tables and loads the
 * preview. GoNext converts the indexes into centimetres, kilograms, a position bit and a hair code
 * before handing them to the career.
 */
#include "src/game/menus/hero/BALPlayerStyleMenu.h"

#include <cstdio>
#include <cstdlib>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/Touchpad.h"

// Indexed by Row. The counts must match what they index: 61 and 111 are the sizes of m_nHeights
// and m_nWeights, 3 and 5 those of kFootText and kBuildText, and 13 is kPositions. A larger count
// would let the arrows step past a table's end.
const int CBALPlayerStyleMenu::kBaLPlayerPropertyItems[kRows] = {61, 111, 3, 5, 13, 5, 4, 5, 28};
const int CBALPlayerStyleMenu::kRowLabel[kRows] = {1588, 1589, 1582, 1583, 1862, 1584, 1585, 1586, 1587};
// Each entry serves twice: ValueText shows it as a text id, and ConvPos subtracts 6 from it to get
// a bit number. Reordering must be done together with player_pos, which uses the same index.
const int CBALPlayerStyleMenu::_positionContent[kPositions] = {9, 7, 8, 10, 11, 12, 15, 13, 14, 18, 16, 17, 19};
// The coordinates are offsets from the pitch origin, and the frame is the plain one; the
// highlighted frame lies 28 before it.
const int CBALPlayerStyleMenu::player_pos[kPositions][3] = {
    {44, 321, 270}, {44, 397, 270}, {44, 245, 270}, {45, 397, 210}, {45, 245, 210}, {45, 321, 210}, {45, 321, 163},
    {45, 397, 163}, {45, 245, 163}, {45, 321, 100}, {46, 397, 55},  {46, 245, 55},  {46, 321, 55}};

namespace {

const unsigned kPanelColour = 0xFF533D85;
const int kFootText[3] = {1537, 1536, 2126};
const int kBuildText[5] = {1320, 1530, 1531, 1532, 1533};
const int kPlainBootsText[4] = {1901, 1902, 1903, 1904};

// Draws nothing when the sprite is missing or lacks the frame, so callers need no check of their
// own for a single frame.
void Frame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

// Null when no tournament is running or it has no career, so each caller tests the result.
CBecomeLegend* Career()
{
    CTournament* t = CTournament::GetTournament();
    return t ? t->GetBecomeLegend() : nullptr;
}

}  // namespace

CBALPlayerStyleMenu::CBALPlayerStyleMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_nValue{}, m_nHeights{}, m_nWeights{}, m_nClock(0), m_nRotation(0), m_bDragging(false),
      m_nDragX(0), m_nDragY(0), m_nPosCur(0), m_nPosTarget(0), m_bPosDragging(false), m_nTouchX(0), m_nTouchY(0),
      m_preview(CHeroPreview::kEditor)
{
    m_nItemCount = kRows;
}

CBALPlayerStyleMenu::~CBALPlayerStyleMenu() = default;

// Turns a picker index into a one-bit position mask. Index 0 holds 9, so the shift is 3 and the
// mask 8; index 12 holds 19 and gives 1 << 13 = 8192, the largest, which still fits the unsigned
// short used in GoNext. A bad index gives 0.
int CBALPlayerStyleMenu::ConvPos(int index)
{
    if (index < 0 || index >= kPositions)
        return 0;
    const int shift = _positionContent[index] - 6;
    return shift >= 0 && shift < 32 ? 1 << shift : 0;
}

// The right and bottom edges are exclusive. Marker 0 starts at 306 + 321 = 627 and 59 + 270 = 329,
// so it takes x 627 to 659 and y 329 to 361.
bool CBALPlayerStyleMenu::InMarker(int i, int x, int y)
{
    if (i < 0 || i >= kPositions)
        return false;
    const int left = kPitchX + player_pos[i][1], top = kPitchY + player_pos[i][2];
    return x >= left && x < left + kMarkerBox && y >= top && y < top + kMarkerBox;
}

// A row out of range reads no value and ends in the default with 0. The value itself isn't
// checked, so m_nValue must stay below the row's count.
int CBALPlayerStyleMenu::ValueText(int row) const
{
    const int v = (row >= 0 && row < kRows) ? m_nValue[row] : 0;
    switch (row) {
    case kFoot:
        return kFootText[v];
    case kBuild:
        return kBuildText[v];
    case kPosition:
        return _positionContent[v];
    case kHairColour:
        return 1863 + v;
    case kHairStyle:
        return 1868 + v;
    case kSkin:
        return 1872 + v;
    case kBoots:
        // The first four boots have their own text table; the rest run on from 1877, so value 4
        // gives 1877 and the last, 27, gives 1900.
        return v < 4 ? kPlainBootsText[v] : 1877 + (v - 4);
    default:
        return 0;
    }
}

// Skin, hair colour and boots are passed as plain indexes, but the hair style has to go through
// its code table first. Nation falls back to 0 without a career.
void CBALPlayerStyleMenu::BuildPlayerTexture()
{
    CBecomeLegend* career = Career();
    CHeroPreview::Looks looks;
    looks.nation = career ? career->GetHero().m_nNation : 0;
    looks.skin = m_nValue[kSkin];
    looks.hairColour = m_nValue[kHairColour];
    looks.hairCode = HairStyleCode();
    looks.boots = m_nValue[kBoots];
    m_preview.BuildPlayerTexture(looks);
}

// Each entry starts again from the first choice of every row, also when the player comes back from
// a later screen. The values are cleared before BuildPlayerTexture reads them.
void CBALPlayerStyleMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_preview.LoadRes(m_pDevice);
    for (int& v : m_nValue)
        v = 0;
    m_nCursor = 0;
    m_nItemCount = kRows;
    m_nScrollTop = 0;
    m_bShowNext = m_bShowBack = true;
    m_nNextLabel = kNextLabel;
    // Index 0 is 180 cm and 80 kg; the lists run up to the top and continue
    // from the bottom.
    for (int i = 0; i < 61; ++i)
        m_nHeights[i] = i <= 30 ? 180 + i : 150 + (i - 31);
    // Index 70 is 150 kg, 71 jumps to 40 kg and 110 is 79 kg, so one step left from the starting
    // 80 wraps round to 79. The heights work alike, with 210 cm at index 30, 150 at 31 and 179 at
    // 60.
    for (int i = 0; i < 111; ++i)
        m_nWeights[i] = i <= 70 ? 80 + i : 40 + (i - 71);
    m_nRotation = 0;
    m_bDragging = false;
    m_nClock = 0;
    CBecomeLegend* career = Career();
    m_preview.LoadRest(m_pDevice, career ? career->GetHero().m_nNation : 0);
    BuildPlayerTexture();
    m_nPosCur = m_nPosTarget = m_nValue[kPosition];
    m_bPosDragging = false;
}

void CBALPlayerStyleMenu::OnExit() { m_preview.FreeRes(); }

// Steps the selected row forward and wraps at its count, so boots 27 go back to 0.
void CBALPlayerStyleMenu::OnItemMoveRight()
{
    if (m_nCursor < 0 || m_nCursor >= kRows)
        return;
    // A first touch on another row's arrow only selects that row.
    if (m_nLastCursor == m_nCursor) {
        const int n = kBaLPlayerPropertyItems[m_nCursor];
        m_nValue[m_nCursor] = (m_nValue[m_nCursor] + 1) % n;
    }
    // During a drag m_nPosCur marks where the drag began, so it is left alone until the finger
    // lifts.
    if (m_nCursor == kPosition && !m_bPosDragging)
        m_nPosCur = m_nPosTarget = m_nValue[kPosition];
    BuildPlayerTexture();
}

void CBALPlayerStyleMenu::OnItemMoveLeft()
{
    if (m_nCursor < 0 || m_nCursor >= kRows)
        return;
    if (m_nLastCursor == m_nCursor) {
        const int n = kBaLPlayerPropertyItems[m_nCursor];
        // Adding n - 1 instead of subtracting 1 keeps the left side from going negative: height
        // index 0 becomes (0 + 60) % 61 = 60, which is 179 cm.
        m_nValue[m_nCursor] = (m_nValue[m_nCursor] + n - 1) % n;
    }
    if (m_nCursor == kPosition && !m_bPosDragging)
        m_nPosCur = m_nPosTarget = m_nValue[kPosition];
    BuildPlayerTexture();
}

// The selected row decides what a drag means: on the position row it moves the marker, on the
// others it turns the model.
void CBALPlayerStyleMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    const bool down = pad->IsPressed();
    m_nTouchX = p.x;
    m_nTouchY = p.y;
    if (m_nCursor == kPosition) {
        // Ends a model drag when the position row is selected, so a later one can't measure from
        // an old point.
        m_bDragging = false;
        if (!down) {
            if (m_bPosDragging) {
                // Lifting the finger commits the target. Off all markers the target equals
                // m_nPosCur, so the old position stays.
                m_nValue[kPosition] = m_nPosCur = m_nPosTarget;
                m_bPosDragging = false;
            }
        } else if (!m_bPosDragging) {
            // A drag can begin only on the marker of the current position; touching another marker
            // does nothing.
            if (InMarker(m_nPosCur, p.x, p.y)) {
                m_bPosDragging = true;
                m_nPosTarget = m_nPosCur;
                if (m_pMenuFactory)
                    m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_MENUBG_02, 0, kDragAnimation, true);
            }
        } else {
            // The target is worked out anew each frame, so leaving a marker's box drops it again.
            // The boxes don't overlap, so the first hit is the only one.
            m_nPosTarget = m_nPosCur;
            for (int i = 0; i < kPositions; ++i)
                if (InMarker(i, p.x, p.y)) {
                    m_nPosTarget = i;
                    break;
                }
        }
        return;
    }
    // Turning the model by a sideways drag: one step a frame at most, and
    // only for a frame that moved more than five pixels.
    if (!down) {
        m_bDragging = false;
        return;
    }
    if (!m_bDragging) {
        if (p.x >= kDragLeft && p.x <= kDragRight && p.y >= kDragTop && p.y <= kDragBottom) {
            m_bDragging = true;
            m_nDragX = p.x;
            m_nDragY = p.y;
        }
        return;
    }
    if (p.x == m_nDragX && p.y == m_nDragY)
        return;
    const int dx = p.x - m_nDragX;
    // The reference point moves along every frame, even when the step is too small to turn. Slow
    // movement therefore doesn't add up: three frames of four pixels leave the model as it was.
    m_nDragX = p.x;
    m_nDragY = p.y;
    if (std::abs(dx) > kDragStep) {
        if (dx > 0)
            RotateHeroRight();
        else
            RotateHeroLeft();
    }
}

// Registers the choices only if there is a career, but changes the screen either way. Heights up
// to 210 and weights up to 150 fit the unsigned char casts.
void CBALPlayerStyleMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    if (CBecomeLegend* career = Career())
        career->RegistPlayerOtherInfo((unsigned char)HeightCm(), (unsigned char)WeightKg(),
                                      (unsigned char)m_nValue[kFoot], (unsigned char)m_nValue[kBuild],
                                      (unsigned short)ConvPos(m_nValue[kPosition]),
                                      (unsigned char)m_nValue[kHairColour], (unsigned char)HairStyleCode(),
                                      (unsigned char)m_nValue[kSkin], (unsigned char)m_nValue[kBoots]);
    // Set before the change of menu, because the hero card chooses its buttons and fields by this
    // value.
    m_pMenuFactory->m_nFlow = kFlowCreation;
    m_pMenuFactory->ChangeMenu(kHeroCard);
}

// Leaves without registering anything, so the choices of this visit are dropped.
void CBALPlayerStyleMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->m_nFlow = kFlowNationality;
    m_pMenuFactory->ChangeMenu(kNationality);
}

void CBALPlayerStyleMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = kPanelColour;
    g->FillRect(40, 60, 434, 370);
    g->FillRect(483, 60, 341, 370);
    // The colour stays set on the graphics object, so it is put back to white after the fills.
    g->m_color = 0xFFFFFFFFu;
}

void CBALPlayerStyleMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kTitle);
    const int fps = m_pGame ? m_pGame->GetFps() : 1;
    // Adds the milliseconds of one frame, 33 at 30 fps, for each title drawn; Draw3D takes the
    // model's clip time from this clock. A rate below 1 counts as 1, which avoids dividing by
    // zero.
    m_nClock += 1000 / (fps < 1 ? 1 : fps);
}

void CBALPlayerStyleMenu::DrawItem(CGraphics* g, int row, bool selected)
{
    ASprite* bg = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
    ASprite* arrows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr;
    const int y = 67 + 40 * row;
    if (bg && bg->GetFrameCount() > 49) {
        Frame(bg, g, selected ? 48 : 49, 50, y);
    } else {
        // Without the row art the selection is a lighter plate.
        g->m_color = selected ? 0xFF7A66B8u : 0xFF3E2E68u;
        g->FillRect(50, y, 414, 34);
        g->m_color = 0xFFFFFFFFu;
    }
    CFont* f = Font(2);
    if (f) {
        f->SetFontColor(5);
        f->DrawString(g, kRowLabel[row], 58, 79 + 40 * row - 12, 20);
        f->SetFontColor(0);
        // The two number rows are formatted here because ValueText has no text id for them.
        if (row == kHeight || row == kWeight) {
            char text[16];
            std::snprintf(text, sizeof text, row == kHeight ? "%d cm" : "%d kg", row == kHeight ? HeightCm() : WeightKg());
            f->DrawString(g, text, 354, 79 + 40 * row - 12, 20);
        } else {
            f->DrawString(g, ValueText(row), 350, 79 + 40 * row - 12, 20);
        }
    }
    if (selected) {
        if (arrows && arrows->GetFrameCount() > 24) {
            // The art points right: the left arrow is its mirror image,
            // both point away from the value they change.
            const int w = arrows->GetFrameWidth(24);
            Frame(arrows, g, 24, 235 + w, 68 + 40 * row, 1);
            Frame(arrows, g, 24, 469 - w, 68 + 40 * row);
        } else {
            // Without the arrow art: two small triangles on the arrows' places.
            g->m_color = 0xFFFFD040u;
            g->FillTriangle(265, y + 6, 265, y + 30, 245, y + 18);
            g->FillTriangle(439, y + 6, 439, y + 30, 459, y + 18);
            g->m_color = 0xFFFFFFFFu;
        }
    }
}

// At rest only the chosen position is marked. During a drag all 13 markers appear and the dragged
// one is drawn last, on top, at the finger.
void CBALPlayerStyleMenu::DrawPositon(CGraphics* g, int x0, int y0)
{
    ASprite* s = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
    const bool art = s && s->GetFrameCount() > 46;
    if (art) {
        Frame(s, g, 22, x0 + 225, y0 + 32);
    } else {
        g->m_color = 0xFF2E7D32u;
        g->FillRect(x0 + 225, y0 + 32, 262, 300);
        g->m_color = 0xFFFFFFFFu;
    }
    auto marker = [&](int i, bool highlighted, int x, int y) {
        // The highlighted twins of frames 44, 45 and 46 are 16, 17 and 18.
        const int frame = player_pos[i][0] - (highlighted ? 28 : 0);
        if (art) {
            Frame(s, g, frame, x, y);
        } else {
            g->m_color = highlighted ? 0xFFFFD040u : 0xFFE0E0E8u;
            g->FillRect(x, y, kMarkerBox, kMarkerBox);
            g->m_color = 0xFFFFFFFFu;
        }
    };
    if (!m_bPosDragging) {
        // Outside a drag the row's value is the master, and the marker index is brought back in
        // line with it here.
        m_nPosCur = m_nValue[kPosition];
        marker(m_nPosCur, true, x0 + player_pos[m_nPosCur][1], y0 + player_pos[m_nPosCur][2]);
        return;
    }
    // Only a target other than the starting position lights up, so hovering over the start shows
    // no change.
    for (int i = 0; i < kPositions; ++i)
        marker(i, i == m_nPosTarget && m_nPosTarget != m_nPosCur, x0 + player_pos[i][1], y0 + player_pos[i][2]);
    // Plays the animation that UpdateTouchpad selected when the drag began. The offsets keep the
    // finger inside the 33-pixel fallback box, near its lower right corner.
    if (art && s->GetAnimationCount() > kDragAnimation)
        s->PaintAndUpdateCurrentAnimation(g, 0, m_nTouchX - 23, m_nTouchY - 30, 0, 0, 0);
    else
        marker(m_nPosCur, true, m_nTouchX - 23, m_nTouchY - 30);
}

void CBALPlayerStyleMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    for (int r = 0; r < kRows; ++r)
        DrawItem(g, r, r == m_nCursor);
    if (m_nCursor == kPosition) {
        DrawPositon(g, kPitchX, kPitchY);
        return;
    }
    // These arrows flank the model, not a row, and are drawn only when the pitch isn't shown.
    ASprite* arrows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr;
    if (arrows && arrows->GetFrameCount() > 24) {
        const int w = arrows->GetFrameWidth(24);
        Frame(arrows, g, 24, 491 + w, 215, 1);
        Frame(arrows, g, 24, 817 - w, 215);
    } else {
        g->m_color = 0xFFFFD040u;
        g->FillTriangle(514, 205, 514, 245, 494, 225);
        g->FillTriangle(794, 205, 794, 245, 814, 225);
        g->m_color = 0xFFFFFFFFu;
    }
}

// Skipped on the position row, where the pitch takes the model's place. The scales are computed
// from the rows on every draw, so a new height or weight shows without needing the texture.
void CBALPlayerStyleMenu::Draw3D()
{
    if (m_nCursor == kPosition)
        return;
    m_preview.DrawPlayer(m_pGame, CHeroPreview::ClipTime(CHeroPreview::kEditor, m_nClock),
                         CHeroPreview::EditorXScale(HeightCm(), WeightKg()), CHeroPreview::EditorHeightScale(HeightCm()),
                         m_nRotation, HairStyleCode());
}
