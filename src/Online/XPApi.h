// The online library's thin layer over the C library: strings, memory,
// files, time, numbers and addresses as text, field extraction, the debug
// log and the UTF-8 / UCS-2 conversions.
#pragma once

#include <cstddef>
#include <cwchar>

// ---- Clock -----------------------------------------------------------------
// Milliseconds on the game's clock. By default the milliseconds since the
// first call in this process; a time source set here replaces it (the game
// passes its own clock, tests a fake one). Null restores the default.
int XP_API_GET_TIME();
void XP_API_SET_TIME_SOURCE(int (*source)());

// ---- Forwards to the C library --------------------------------------------
int XP_API_STRLEN(const char* text);
char* XP_API_STRCPY(char* out, const char* text);
char* XP_API_STRNCPY(char* out, const char* text, int count);
char* XP_API_STRCAT(char* out, const char* text);
int XP_API_STRCMP(const char* a, const char* b);
int XP_API_STRNCMP(const char* a, const char* b, int count);
int XP_API_STRCASECMP(const char* a, const char* b);
char* XP_API_STRSTR(char* text, const char* part);
void* XP_API_MEMCPY(void* out, const void* in, int count);
void* XP_API_MEMSET(void* out, int value, int count);
void* XP_API_MALLOC(int size);
void XP_API_FREE(void* p);
int XP_API_ATOI(const char* text);
double XP_API_ATOF(const char* text);
char* XP_API_FTOA(char* out, float x);
// mode 1: first occurrence, any other mode: last occurrence.
char* XP_API_STRCHR(char* text, int ch, int mode);

// ---- Functions with behaviour of their own --------------------------------
// A new copy (length + 1 bytes) owned by the caller, to be freed with
// XP_API_FREE; null for null.
char* XP_API_STRNEW(const char* text);
void XP_API_TOLOWER(const char* text, char* out);
char* XP_API_STRTRIM(char* text);
char* XP_API_ITOA(int value, char* out, int base);
int XP_API_PARSE_DATA(const char* text, char* out, int n, int separator);
// The same with the size of out: the field is cut to outSize - 1 bytes.
int XP_API_PARSE_DATA_N(const char* text, char* out, int outSize, int n, int separator);
int getValue(const char* text, char* out, int n, int separator);
int XP_API_PARSE_DATA_NEW(const char* text, char** out, int n, int separator);
char* XP_API_STRCHRFIND(char* text, int ch, int count);
char* XP_API_IP_INT2STR(unsigned ip, char* out);
unsigned XP_API_IP_STR2INT(const char* text);
int XP_API_GET_RANDOM(const char* text);
void XP_API_GetNationality(char* out);

// ---- Files: a table of 8 handles, 1 to 8; 0 is no handle --------------------
enum { XP_API_FILE_SLOTS = 8 };
int XP_API_FILE_OPEN(const char* path, const char* mode);
void XP_API_FILE_CLOSE(int handle);
int XP_API_FILE_READ(char* buffer, int size, int count, int handle);
int XP_API_FILE_WRITE(const void* data, int size, int count, int handle);
int XP_API_FILE_GET_LENGTH(int handle);

// ---- Debug log --------------------------------------------------------------
// Expands %d (int) and %s (text, nothing for null) only; a "%" followed by
// any other character is dropped with it and uses no argument. The text is
// cut at XP_DEBUG_OUT_LIMIT - 1 bytes and printed to standard output.
enum { XP_DEBUG_OUT_LIMIT = 81920 };
void XP_DEBUG_OUT(const char* format, ...);
// Switches the debug log off (fuzzing, quiet runs) and on again; on by default.
void XP_DEBUG_SET_ENABLED(bool enabled);
// Formats like XP_DEBUG_OUT into out (at most outSize - 1 bytes and a NUL)
// and returns the length written.
int XP_DEBUG_FORMAT(char* out, int outSize, const char* format, ...);
void XP_DEBUG_INIT();
void XP_DEBUG_FINALIZE();
void XP_DEBUG_OPEN_SENDDATA_LOG();
void XP_DEBUG_OPEN_RECVDATA_LOG();
void XP_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length);
void XP_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length);
void XP_DEBUG_CLOSE_SENDDATA_LOG();
void XP_DEBUG_CLOSE_RECVDATA_LOG();

// ---- Text conversions (16-bit range only, no surrogate pairs) -------------
int ConvertUnicodeToUTF8(char* out, const unsigned short* in, int count);
int ConvertUTF8ToUnicode(unsigned short* out, const char* in, int length);
int TranslateUtf82Unicode(unsigned short** out, const char* in, int length, int allocate);
int TranslateUtf82WChar(wchar_t** out, const char* in, int length, int allocate);
int TranslateUnicode2Utf8(char** out, const unsigned short* in, int count, int allocate);
int TranslateWChar2Utf8(char** out, const wchar_t* in, int count, int allocate);
unsigned short* UTF8ToUnicode_Old(unsigned short* out, const char* in);
int ConvertUnicodeToUTF8_Old(char* out, const unsigned short* in);
// Arrays made by the Translate functions with allocate set are freed with
// XP_API_FREE.
