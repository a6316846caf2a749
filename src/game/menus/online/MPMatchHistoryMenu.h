// The online lobby's match history (screen 59): up to two past matches
// (date, both players with their teams, the score and two values each),
// paged within twenty pages. Nothing fills the records yet.
#pragma once

#include <cstdint>
#include <ctime>

#include "src/game/menus/Menu.h"

class CMPMatchHistoryMenu : public CMenu {
public:
    enum { kScreenId = 59, kTitleText = 2028, kBackScreen = 58, kRecords = 2, kPages = 20 };

    // One past match.
    struct MatchRecord {
        time_t time;
        char name[2][16];
        int32_t team[2];
        int32_t value2037[2];
        int32_t value2038[2];
        int32_t score[2];
    };

    explicit CMPMatchHistoryMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override { GoBack(); }
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The lobby keeps no history yet: both do nothing.
    void LoadMatchHistoryList() {}
    void SaveMatchHistory() {}

    // The texts of a record's score and date lines.
    static void FormatScore(const MatchRecord& r, char* out, size_t size);
    static void FormatDate(const MatchRecord& r, char* out, size_t size);

    int GetPage() const { return m_nPage; }
    MatchRecord m_records[kRecords];
    bool m_bPresent[kRecords];

private:
    void DrawRecord(CGraphics* g, const MatchRecord& r, int y);
    int m_nPage;
};
