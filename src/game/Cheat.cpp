/*
 * Matches each key against the code sequences in parallel, with a separate position per code in
 * g_cheatInputPos. A finished sequence sets its flag in g_cheatState, which TestCheat reads and
 * CheatEnable and CheatDisable write directly.
 */
#include "src/game/Cheat.h"

unsigned char g_cheatState[CHEAT_CODE_COUNT];
int g_cheatInputPos[CHEAT_CODE_COUNT];

const int kCheatCode[3][9] = {
    {4, 3, 1, 5, 2, 0, 0, 0, 0},
    {4, 7, 3, 4, 0, 0, 0, 0, 0},
    {4, 5, 5, 1, 3, 0, 0, 0, 0},
};

void CheatInitialize()
{
    for (int c = 0; c < CHEAT_CODE_COUNT; ++c)
        g_cheatState[c] = 0;
}

void CheatEnable(CheatCode c) { g_cheatState[c] = 1; }

void CheatDisable(CheatCode c) { g_cheatState[c] = 0; }

unsigned char TestCheat(CheatCode c) { return g_cheatState[c]; }

void CheatInput(unsigned short key)
{
    for (int c = 0; c < CHEAT_CODE_COUNT; ++c) {
        // Code 3 has no sequence: length 0, it never matches.
        int length = c < 3 ? kCheatCode[c][0] : 0;
        int pos = g_cheatInputPos[c];
        // A completed sequence expects nothing more: position == length.
        bool match = pos < length && key == (unsigned short)kCheatCode[c][1 + pos];
        if (match) {
            g_cheatInputPos[c] = pos + 1;
            if (g_cheatInputPos[c] == length)
                g_cheatState[c] = 1;
        } else if (key != 0) {
            // A wrong nonzero key restarts the sequence and clears the flag, even one set by
            // CheatEnable; key 0 changes nothing. Keys 3, 1, 5, 2 turn code 0 on, and the next
            // nonzero key turns it off.
            g_cheatInputPos[c] = 0;
            g_cheatState[c] = 0;
        }
    }
}
