/*
 * Picks the host the match code talks to: the installed one, otherwise the headless fallback.
 */
#include "src/game/ai/match/MatchHost.h"

namespace {
CHeadlessMatchHost g_headlessHost;
IMatchHost* g_host = nullptr;
}  // namespace

IMatchHost* MatchHost() { return g_host ? g_host : &g_headlessHost; }

void SetMatchHost(IMatchHost* host) { g_host = host; }
