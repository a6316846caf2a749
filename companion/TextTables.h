// Built-in texts of the companion in its five languages (English, French,
// German, Italian, Spanish), stored as Latin-1: each table is five
// NUL-terminated entries of a fixed width, entry i at byte i times the width.
#pragma once

#include <cstddef>

namespace zorvu {

constexpr int kLanguageCount = 5;

extern const char TXT_ZORVU_LANGUAGES[kLanguageCount][3];
extern const char TXT_FOOTER_HOME[kLanguageCount][8];
extern const char TXT_FOOTER_INBOX[kLanguageCount][16];
extern const char TXT_FOOTER_FRIENDS[kLanguageCount][16];
extern const char TXT_FOOTER_GAMES[kLanguageCount][8];
extern const char TXT_BACK[kLanguageCount][10];
extern const char TXT_EDIT[kLanguageCount][16];
extern const char TXT_ZORVU_CANCEL[kLanguageCount][16];
extern const char TXT_SEND[kLanguageCount][8];
extern const char TXT_SEND_TO[kLanguageCount][8];
extern const char TXT_SUBJECT[kLanguageCount][32];
extern const char TXT_EMAIL[kLanguageCount][32];
extern const char TXT_INTERACT[kLanguageCount][16];
extern const char TXT_SEND_MESSAGE[kLanguageCount][32];
extern const char TXT_NEW_MESSAGE[kLanguageCount][32];
extern const char TXT_DELETE_FRIEND[kLanguageCount][32];
extern const char TXT_ADD_FRIEND[kLanguageCount][32];
extern const char TXT_RATE[kLanguageCount][16];
extern const char TXT_RATE_UP[kLanguageCount][32];
extern const char TXT_RATE_DOWN[kLanguageCount][32];
extern const char TXT_COMPARE_GAMES[kLanguageCount][32];
extern const char TXT_RECOMMEND_VIA[kLanguageCount][64];
extern const char TXT_NO_RECIEPIENTS[kLanguageCount][64];
extern const char TXT_EMPTY_MESSAGE[kLanguageCount][64];
extern const char TXT_SEND_FAILED[kLanguageCount][64];

// Every table by name, for the checks that each entry fits its width.
struct TextTable {
    const char* name;
    const char* bytes;
    size_t width;
};
extern const TextTable kTextTables[];
extern const size_t kTextTableCount;

}  // namespace zorvu
