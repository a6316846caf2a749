// The rules of the player career (screen 88): four paragraphs that scroll
// upwards by themselves and follow a finger; next starts the hero's creation,
// back returns to the competition settings.
#pragma once

#include "src/game/menus/MenuLists.h"

class CBecomeLegendRulesMenu : public CMainMenu {
public:
    enum { kParagraphs = 4, kLineWidth = 312, kPageWidth = 515, kLineHeight = 16 };
    enum { kScrollStart = 150, kScrollTop = 160 };
    enum { kFlowNewHero = 67, kFlowLeaveRules = 19, kStartPage = 132, kSettings = 125 };
    static const int nItemText[kParagraphs];

    explicit CBecomeLegendRulesMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // One frame of the automatic scroll: down by a pixel, wrapping to the
    // bottom once the text has left the top, held below the top margin.
    static int StepScroll(int offset, int totalLines);
    // The first line of paragraph k given the line counts of the four.
    static int ParagraphLine(const int* lines, int k);

    int m_nScroll;
    int m_nTotalLines;
    int m_nLines[kParagraphs];

private:
    int m_nLastTouchY;
    bool m_bDragging;
};
