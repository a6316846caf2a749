// The player career's hub (screen 95): the hero's club, season, week and
// league place, the scrolling information zone, the next fixture and seven
// buttons; three of them open sub-lists (BaLMiniMenus.h) in the same column.
// Its first button moves the career to the next match day.
#pragma once

#include <vector>

#include "src/game/menus/competition/ComposeMainMenu.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CBecomeLegend;

class CBecomeLegendMenu : public CComposeMainMenu {
public:
    enum { kItems = 7, kListMax = 20, kRowStep = 50, kNationalText = 1553 };
    enum {
        kFlowLeave = 19,
        kFlowNoMatch = 57,
        kFlowSave = 59,
    };
    enum {
        kScreenKit = 2,
        kScreenCalendar = 83,
        kScreenConfirm = 109,
        kScreenFinalResult = 119,
        kScreenCareerTest = 120,
        kScreenSeasonTrophies = 123,
        kScreenSettings = 125,
    };
    static const int becomeLegendMenuItem[kItems];

    explicit CBecomeLegendMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void OnItemMoveLeft() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DoGoNext() override;
    void DoDrawItems(CGraphics* g) override;
    void DrawScoreInfo(CGraphics* g) override;
    void DrawNextMatchInfo(CGraphics* g) override;
    void DrawStrikersInfo(CGraphics* g) override;
    void DrawAssistsInfo(CGraphics* g) override;
    void DrawBestplayersInfo(CGraphics* g) override;
    void DrawCoachComment(CGraphics* g) override;

    // Whether the hero plays for his national team.
    bool IsNationalPlayer() const;
    // Button 0: the next match day of the career.
    void Advance();
    // The season "2010-2011" (or "2010/2011" in the third language).
    static void FormatSeason(char* out, size_t size, int season, int language);

    CBecomeLegend* m_pCareer;
    std::vector<_OnePlayerScore> m_scorers, m_assisters, m_rated;
    int m_nLeaguePosition;
    uint8_t m_nWeek;
    char m_szSeason[32];

private:
    // The abbreviation of a listed player's club.
    const char* PlayerClubAbbr(uint16_t player) const;
    void DrawPlayerList(CGraphics* g, const std::vector<_OnePlayerScore>& list, int title, bool tenths);
    void NextPanel();
};
