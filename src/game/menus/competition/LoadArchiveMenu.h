// Save slots (screen 13): start the chosen competition afresh or continue
// its saved game. Continue shows either the loaded game's information page or
// a page saying there is no saved game; a fresh start over a saved game asks
// first (screen 14). Going back ends the competition and rewrites the
// settings header of the save file.
#pragma once

#include <cstdint>

#include "src/game/menus/MenuLists.h"

class IMatchRuler;

class CLoadArchiveMenu : public CPagedMenu {
public:
    enum { kItemCount = 2, kListVariant = 0, kNoDataVariant = 1, kInfoVariant = 2 };
    // The notice shown when the saved game cannot be read.
    enum { kLoadFailedText = 2742 };
    static const int kItemText[kItemCount];

    explicit CLoadArchiveMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawTournamentInfo(CGraphics* g);
    void DrawNoData(CGraphics* g);
    // Text ids of a match length (0-3, and the shortest, 4) and of a
    // difficulty (0-4) read from the save file; a value outside them reads
    // as the first.
    static int LengthText(int v);
    static int DifficultyText(int v);
    // The progress line of the information page.
    void ProgressLine(char* out, size_t size) const;

    bool m_bHasSaved;
    bool m_bInfoShown;
    bool m_bNoDataShown;
    // Set when continuing failed to read the saved game: the no-data page
    // then tells so instead of saying there is none.
    bool m_bLoadFailed;
    IMatchRuler* m_pRuler;
    uint16_t m_nTeam;
    int32_t m_nTourType;

private:
    void Point(int n, int& x, int& y) const;
    void CloseToList();
};
