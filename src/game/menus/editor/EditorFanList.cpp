/*
 * Turns the caller's frame counter into an opacity and a sideways distance, then paints a card and
 * its text for each row with them. No state is kept between calls, so the caller must advance the
 * frame itself and restart it at 0 to replay the entry.
 */
#include "src/game/menus/editor/EditorFanList.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/menus/MenuFactory.h"

namespace EditorFanList {

namespace {

// Rows slide in from the right, the lower ones from further away.
const int kSlideStart = 120;

}  // namespace

int EntryAlpha(int frame)
{
    // The two limits keep the result within 0-255 for any frame; in between, frame 3 gives 3 * 255
    // / 7 = 109.
    if (frame <= 0)
        return 0;
    return frame >= kEntryFrames ? 255 : frame * 255 / kEntryFrames;
}

int EntryOffset(int start, int frame)
{
    if (frame <= 0)
        return start;
    return frame >= kEntryFrames ? 0 : start * (kEntryFrames - frame) / kEntryFrames;
}

void Draw(CGraphics* g, CMenuFactory* factory, CFont* font, const int* textIds, int count, const int (*place)[2],
          int frame, int)
{
    if (!g || !textIds || !place)
        return;
    const unsigned alpha = (unsigned)EntryAlpha(frame);
    for (int i = 0; i < count && i < kMaxRows; ++i) {
        // Row 1 starts 240 to the right, so at frame 3 it is still 240 * 4 / 7 = 137 away.
        const int dx = place[i][0] + EntryOffset(kSlideStart * (i + 1), frame);
        const int dy = place[i][1];
        if (g_pGL) {
            g_pGL->glPushMatrix();
            g_pGL->glTranslatef((float)dx, (float)dy, 0.0f);
            g_pGL->glRotatef((float)kRowAngle[i], 0.0f, 0.0f, 1.0f);
        }
        // With GL the matrix already holds the row's place, so drawing starts at 0; without it the
        // place is added here and the row stays unturned.
        const int ox = g_pGL ? 0 : dx, oy = g_pGL ? 0 : dy;
        // A light card behind the dark text; the cursor row looks like the others.
        const unsigned card = 0x00F2E6C8u;
        if (factory)
            factory->FillRoundRect(g, ox + kCardX, oy + kCardY, kCardW, kCardH, (alpha << 24) | card);
        if (font) {
            font->SetFontColor(4);
            g->m_color = (alpha << 24) | 0x5C1F01u;
            font->DrawString(g, textIds[i], ox + kCardX + kCardW / 2, oy + kCardY + kCardH / 2, 3);
        }
        if (g_pGL)
            g_pGL->glPopMatrix();
    }
    g->m_color = 0xFFFFFFFF;
}

}  // namespace EditorFanList
