/*
 * Builds the two league requests as "g" texts and turns their answers into rows of the table
 * m_table points to. A send method either starts its request or refuses it; the answer comes to
 * OnUpdateSuccess under the function number plus 500. Answers are read token by token in a fixed
 * order, so a skipped or extra read would shift every later value.
 */
#include "src/Online/TarnPlayerKXLeague.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "src/Online/XPApi.h"

TarnPlayerKXLeague::TarnPlayerKXLeague() { InitClient(); }

TarnPlayerKXLeague::~TarnPlayerKXLeague() = default;

void TarnPlayerKXLeague::sendSubmitKXLeageuScore(unsigned short team, const char* teamName, int score)
{
    TarnPlayerRequestText text('g', kSubmit);
    text.AddUnsigned("i", m_ggi)
        .Add("u", GetUID() ? GetUID() : "")
        .Add("l", -5LL)
        .Add("t", 1LL)
        .Add("s", (long long)score)
        .Add("tid", (long long)team)
        .Add("tname", teamName ? teamName : "");
    // A null name went into the text as "", so only this test refuses it.
    if (!teamName || !text.Ok()) {
        Refuse(kSubmit);
        return;
    }
    XP_DEBUG_OUT("[SubmitKXLeageuScore] request g|%d, %d bytes\n", kSubmit, (int)text.Text().size());
    SendByGet(text.c_str());
}

void TarnPlayerKXLeague::sendGetKXLeagueRandking(int x, int team, const char* country)
{
    // Rank 0 marks an entry as empty, so a shorter page shows no leftover rows. The user's entry
    // is not reset, and the ranks are cleared even when the request is then refused.
    for (auto& e : m_table->entries)
        e.rank = 0;
    TarnPlayerRequestText text('g', kRanking);
    text.AddUnsigned("i", m_ggi)
        .Add("u", GetUID() ? GetUID() : "")
        .Add("p", 10LL)
        .Add("t", 1LL)
        .Add("l", -5LL)
        .Add("x", (long long)x);
    if (team >= 0)
        text.Add("tid", (long long)team);
    if (country && country[0])
        text.Add("country", country);
    if (!text.Ok()) {
        Refuse(kRanking);
        return;
    }
    XP_DEBUG_OUT("[GetKXLeageuRanking] request g|%d, %d bytes\n", kRanking, (int)text.Text().size());
    SendByGet(text.c_str());
}

namespace {

// Copies at most size - 1 bytes of the text and a NUL.
void CopyCut(char* out, size_t size, const char* text)
{
    const size_t n = strnlen(text, size - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

}  // namespace

// The order is rank, name, score, team, a dropped token, country. All six are consumed even for a
// null entry, so the next call starts at the next row; the target is written only after the last
// one.
bool TarnPlayerKXLeague::ReadEntry(stKXRankingItem* entry)
{
    char token[kLeagueTokenSize];
    GetNextResponseToken(token, sizeof token);
    if (!token[0])
        return false;
    stKXRankingItem e {};
    e.rank = std::atoi(token);
    GetNextResponseToken(token, sizeof token);
    CopyCut(e.name, sizeof e.name, token);
    GetNextResponseToken(token, sizeof token);
    e.score = std::atoi(token);
    GetNextResponseToken(token, sizeof token);
    e.team = std::atoi(token);
    GetNextResponseToken(token, sizeof token);  // not kept
    GetNextResponseToken(token, sizeof token);
    CopyCut(e.country, sizeof e.country, token);
    if (entry)
        *entry = e;
    return true;
}

void TarnPlayerKXLeague::OnUpdateSuccess(int id)
{
    char token[kLeagueTokenSize];
    if (id == kSubmit + kAnswerOffset) {
        for (;;) {
            GetNextResponseToken(token, sizeof token);
            if (!token[0])
                break;
            if (std::strcmp(token, "r") == 0) {
                GetNextResponseToken(token, sizeof token);
                m_table->user.rank = std::atoi(token);
            }
        }
    } else if (id == kRanking + kAnswerOffset) {
        // This first token is consumed either way; only after "y" does the user's own row precede
        // the page.
        GetNextResponseToken(token, sizeof token);
        if (std::strcmp(token, "y") == 0)
            ReadEntry(&m_table->user);
        for (int i = 0;; ++i) {
            // Rows after the tenth are read and dropped; the loop ends at an empty rank token.
            if (!ReadEntry(i < KXLeagueRankingTable::kEntries ? &m_table->entries[i] : nullptr))
                break;
        }
    }
    TarnPlayerWebComponent::OnUpdateSuccess(id);
}
