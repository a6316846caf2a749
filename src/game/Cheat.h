// Developer switches turned on by entering a fixed sequence of list
// positions on some screens.
#pragma once

enum CheatCode { CHEAT_CODE_0 = 0, CHEAT_CODE_1 = 1, CHEAT_CODE_2 = 2, CHEAT_CODE_3 = 3, CHEAT_CODE_COUNT = 4 };

extern unsigned char g_cheatState[CHEAT_CODE_COUNT];
extern int g_cheatInputPos[CHEAT_CODE_COUNT];
// Per code: sequence length, then up to eight keys.
extern const int kCheatCode[3][9];

void CheatInitialize();
void CheatEnable(CheatCode c);
void CheatDisable(CheatCode c);
unsigned char TestCheat(CheatCode c);
// Feeds one key to the matchers of all codes.
void CheatInput(unsigned short key);
