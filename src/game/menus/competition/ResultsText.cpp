/*
 * Turns trophy indices, seasons, text ids and player records into the names, frames, widths and
 * strings that result screens draw. The two trophy tables are read by index behind a range check,
 * and the string builders write into the caller's buffer and terminate it within its size.
 * DrawFormatBuffer draws what was last formatted into the global buffer, so the formatting call
 * has to come first.
 */
#include "src/game/menus/competition/ResultsText.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Font.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/modes/DataBase.h"

namespace ResultsText {

namespace {

const int kTournamentNames[kTrophyCount] = {47,   48,   49,   50,   51,   52, 53, 54, 55, 56, 57, 58, 59, 60,
                                            61,   62,   63,   1409, 1703, 1702, 64, 65, 66, 67, 68, 69, 70, 71};
// Not in step with the index: trophies 8 and 9 swap frames, 17 to 19 share frame 0 with trophy 0,
// and trophy 20 goes on at frame 17.
const int kTrophyFrames[kTrophyCount] = {0, 1,  2,  3,  4,  5, 6, 7, 9, 8, 10, 11, 12, 13,
                                         14, 15, 16, 0, 0, 0, 17, 18, 19, 20, 21, 22, 23, 24};

}  // namespace

int Language()
{
    CGame* game = GameApp();
    return game ? game->GetLanguageIndex() : 0;
}

void DrawFormatBuffer(CFont* f, CGraphics* g, int lang, int x, int y, int anchor)
{
    CGlobal* global = GetGlobal();
    if (!f || !g || !global)
        return;
    const short* text = reinterpret_cast<const short*>(global->GetFormatBuffer());
    if (lang == 5)
        f->DrawStringAR(g, text, x, y, anchor);
    else if (lang == 14)
        f->DrawStringJP(g, text, x, y, anchor);
    else if (lang == 16)
        f->DrawStringKO(g, text, x, y, anchor);
    else
        f->DrawStringCS(g, text, x, y, anchor);
}

int TextWidth(CFont* f, int textId)
{
    if (!f)
        return 0;
    f->UpdateStringSize(StringInGame::GetText(textId), true);
    return f->GetMeasuredWidth();
}

int TournamentName(int trophy)
{
    return (trophy >= 0 && trophy < kTrophyCount) ? kTournamentNames[trophy] : -1;
}

int TrophyFrame(int trophy)
{
    return (trophy >= 0 && trophy < kTrophyCount) ? kTrophyFrames[trophy] : -1;
}

void SeasonYears(char* out, size_t size, int season, int lang)
{
    if (!out || size == 0)
        return;
    const int first = kFirstSeasonYear + season;
    std::snprintf(out, size, lang == 2 ? "%d / %d" : "%d - %d", first, first + 1);
}

void PlayerRecordName(int player, int team, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    _PlayerDataBase record;
    // Zeroed first, so a load that fills in nothing gives an empty name.
    std::memset(&record, 0, sizeof record);
    CDataBase::LoadPlayerDataBase(player, &record, team);
    // The name field holds 16 characters and is terminated only when shorter.
    const size_t n = strnlen(record.Name(), 16);
    // One byte is kept for the terminator: a 16-character name and a size of 8 give 7 characters.
    const size_t take = n < size - 1 ? n : size - 1;
    std::memcpy(out, record.Name(), take);
    out[take] = 0;
}

}  // namespace ResultsText
