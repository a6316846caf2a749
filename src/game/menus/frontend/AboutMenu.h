// About screen (screen 33): the credits (texts 260-495) scrolling up by
// themselves, draggable, and the version line.
#pragma once

#include <vector>

#include "src/game/menus/Menu.h"

class CAboutMenu : public CMenu {
public:
    enum {
        kFirstCredit = 260,
        kLastCredit = 495,
        kGrid = 27,           // line height of the line path and at entry
        kPageWrapLine = -15,  // the page path starts over here
        kBlankText = 263,
        kClipX = 90, kClipY = 105, kClipW = 680, kClipH = 300,
    };
    // x, y, width and height of the credit area by orientation (4 each).
    static const int kCoord[16];

    explicit CAboutMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Whether a language lays the credits out on the fixed grid.
    static bool IsLinePath(int language) { return language == 5 || language == 6; }
    // The credit text of page-path entry n (0-185): ids 260-371, then 422-495.
    static int CreditIdOfEntry(int n) { return n < 112 ? kFirstCredit + n : kFirstCredit + 50 + n; }
    // The first line after `scroll` moved it, and the scroll left over.
    void ApplyScroll();
    // Builds the line path's entries with a lead of `lead` lines.
    void InitChinaCredits(int lead);

    int GetFirstLine() const { return m_nFirstLine; }
    int GetScroll() const { return m_nScroll; }
    int GetLineHeight() const { return m_nLineHeight; }
    void SetPosition(int firstLine, int scroll)
    {
        m_nFirstLine = firstLine;
        m_nScroll = scroll;
    }
    void SetLineHeight(int h) { m_nLineHeight = h > 0 ? h : kGrid; }
    const std::vector<int>& GetEntries() const { return m_entries; }
    const std::vector<int>& GetGroups() const { return m_groups; }
    // The version line of the line path ("V a.b.c" from text 261).
    static void VersionLine(const char* text, char* out, int size);

private:
    int Language() const;
    void AreaOf(int& x, int& y, int& w, int& h);
    void WrapFirstLine();
    void DrawPagePath(CGraphics* g);
    void DrawLinePath(CGraphics* g);

    int m_nFirstLine;
    int m_nScroll;
    int m_nLineHeight;
    bool m_bDragging;
    int m_nLastX, m_nLastY;
    int m_nLastCreditId;
    // Line path: text ids of the entries (-1: the version line) and the
    // entry indexes where a multi-line credit begins.
    std::vector<int> m_entries;
    std::vector<int> m_groups;
    char m_szVersion[16];
};
