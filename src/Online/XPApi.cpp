/*
 * Gives the online code one layer over the C library: a replaceable clock, string and memory
 * calls, field extraction from separated texts, files behind small integer handles, a debug log,
 * and conversions between UTF-8 and 16-bit units. State kept between calls includes the clock
 * source, the table of open files, the log switch with its mutex and shared text area, and the two
 * data log files. The plain string and memory forwards pass pointers on unchecked, so valid
 * pointers and large enough buffers are up to the caller.
 */
#include "src/Online/XPApi.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <strings.h>

// ---- Clock -----------------------------------------------------------------

namespace {

// Null selects DefaultTime. Atomic, since the source can be replaced while another thread reads
// the clock.
std::atomic<int (*)()> s_timeSource{nullptr};

int DefaultTime()
{
    static const auto start = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return (int)ms.count();
}

}  // namespace

int XP_API_GET_TIME()
{
    // Read once, so that a source reset to null between the test and the call cannot end in a null
    // call.
    int (*source)() = s_timeSource.load();
    return source ? source() : DefaultTime();
}

void XP_API_SET_TIME_SOURCE(int (*source)()) { s_timeSource.store(source); }

// ---- Forwards ------------------------------------------------------------------

int XP_API_STRLEN(const char* text) { return (int)std::strlen(text); }
char* XP_API_STRCPY(char* out, const char* text) { return std::strcpy(out, text); }
char* XP_API_STRNCPY(char* out, const char* text, int count) { return std::strncpy(out, text, (size_t)count); }
char* XP_API_STRCAT(char* out, const char* text) { return std::strcat(out, text); }
int XP_API_STRCMP(const char* a, const char* b) { return std::strcmp(a, b); }
int XP_API_STRNCMP(const char* a, const char* b, int count) { return std::strncmp(a, b, (size_t)count); }
int XP_API_STRCASECMP(const char* a, const char* b) { return strcasecmp(a, b); }
char* XP_API_STRSTR(char* text, const char* part) { return std::strstr(text, part); }
void* XP_API_MEMCPY(void* out, const void* in, int count) { return std::memcpy(out, in, (size_t)count); }
void* XP_API_MEMSET(void* out, int value, int count) { return std::memset(out, value, (size_t)count); }
// A negative size would turn into a huge size_t in the cast.
void* XP_API_MALLOC(int size) { return size < 0 ? nullptr : std::malloc((size_t)size); }
void XP_API_FREE(void* p) { std::free(p); }
int XP_API_ATOI(const char* text) { return (int)std::strtol(text, nullptr, 10); }
double XP_API_ATOF(const char* text) { return std::strtod(text, nullptr); }

char* XP_API_FTOA(char* out, float x)
{
    std::sprintf(out, "%f", (double)x);
    return out;
}

char* XP_API_STRCHR(char* text, int ch, int mode)
{
    return mode == 1 ? std::strchr(text, ch) : std::strrchr(text, ch);
}

// ---- Own behaviour -------------------------------------------------------------

char* XP_API_STRNEW(const char* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text);
    // The copy belongs to the caller, who releases it with XP_API_FREE.
    char* copy = (char*)std::malloc(n + 1);
    if (copy)
        std::memcpy(copy, text, n + 1);
    return copy;
}

void XP_API_TOLOWER(const char* text, char* out)
{
    if (!text || !out)
        return;
    // Changes only A to Z, so the bytes of multibyte UTF-8 characters pass unchanged. out may be
    // text itself, as each character is read before it is written.
    for (; *text; ++text, ++out)
        *out = (*text >= 'A' && *text <= 'Z') ? (char)(*text - 'A' + 'a') : *text;
    *out = 0;
}

// Removes leading spaces only; tabs and trailing spaces stay. The text moves within its own
// buffer, which calls for memmove, and the + 1 takes the NUL along.
char* XP_API_STRTRIM(char* text)
{
    size_t lead = 0;
    while (text[lead] == ' ')
        ++lead;
    if (lead)
        std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    return text;
}

// Digits are produced lowest first and then copied in reverse: -255 in base 16 gives -FF. Base 2
// is the longest case, so out needs up to 34 bytes for sign, 32 digits and NUL. A base outside 2
// to 36 gives an empty text.
char* XP_API_ITOA(int value, char* out, int base)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (base < 2 || base > 36) {
        out[0] = 0;
        return out;
    }
    // The magnitude as unsigned, so that the most negative int has one too.
    unsigned magnitude = value < 0 ? 0u - (unsigned)value : (unsigned)value;
    char digits[40];
    int n = 0;
    do {
        digits[n++] = kDigits[magnitude % (unsigned)base];
        magnitude /= (unsigned)base;
    } while (magnitude);
    int k = 0;
    if (value < 0)
        out[k++] = '-';
    while (n)
        out[k++] = digits[--n];
    out[k] = 0;
    return out;
}

// Copies field n, counted from 0, and returns where it starts: f|105|i with n = 1 gives 105 and
// returns 2. A missing and an empty field both give an empty text and -1. A field longer than
// outSize - 1 is cut, though the returned start stays right.
int XP_API_PARSE_DATA_N(const char* text, char* out, int outSize, int n, int separator)
{
    int field = 0, begin = -1, written = 0;
    bool ended = false;
    for (int i = 0; text[i]; ++i) {
        const char c = text[i];
        if (c == (char)separator) {
            if (field == n)
                ended = true;
            ++field;
            continue;
        }
        if (ended || field > n)
            break;
        if (field == n) {
            if (begin < 0)
                begin = i;
            if (written < outSize - 1)
                out[written++] = c;
        }
    }
    if (outSize > 0)
        out[written] = 0;
    return begin;
}

// Sets no practical bound on what is written: out must hold the whole field and its NUL.
int XP_API_PARSE_DATA(const char* text, char* out, int n, int separator)
{
    return XP_API_PARSE_DATA_N(text, out, 0x7fffffff, n, separator);
}

int getValue(const char* text, char* out, int n, int separator)
{
    XP_API_PARSE_DATA(text, out, n, separator);
    return 0;
}

// Hands back the field together with the separators behind it: a|b||c with n = 1 gives b|| and
// returns 2. A missing or empty field gives an empty text and -1. The caller frees *out, which is
// null when memory ran out.
int XP_API_PARSE_DATA_NEW(const char* text, char** out, int n, int separator)
{
    const size_t len = std::strlen(text);
    // Field n's text alone, through the sized reader.
    char* scratch = (char*)std::malloc(len + 1);
    if (!scratch) {
        *out = nullptr;
        return -1;
    }
    const int begin = XP_API_PARSE_DATA_N(text, scratch, (int)len + 1, n, separator);
    std::free(scratch);
    if (begin < 0) {
        *out = XP_API_STRNEW("");
        return -1;
    }
    // From field n's start up to the first character after its separators.
    size_t end = (size_t)begin;
    while (end < len && text[end] != (char)separator)
        ++end;
    while (end < len && text[end] == (char)separator)
        ++end;
    char* copy = (char*)std::malloc(end - (size_t)begin + 1);
    if (copy) {
        std::memcpy(copy, text + begin, end - (size_t)begin);
        copy[end - (size_t)begin] = 0;
    }
    *out = copy;
    return begin;
}

// Gives the place behind the count-th ch: for a|b|c and a count of 2 that is c. A count of 0 gives
// text itself, too few occurrences null.
char* XP_API_STRCHRFIND(char* text, int ch, int count)
{
    char* p = text;
    for (int i = 0; i < count; ++i) {
        p = std::strchr(p, ch);
        if (!p)
            return nullptr;
        ++p;
    }
    return p;
}

// The lowest byte comes first: 0x04030201 gives the parts 1, 2, 3 and 4. out needs up to 16 bytes.
char* XP_API_IP_INT2STR(unsigned ip, char* out)
{
    std::sprintf(out, "%d.%d.%d.%d", (int)(ip & 0xff), (int)((ip >> 8) & 0xff), (int)((ip >> 16) & 0xff),
                 (int)((ip >> 24) & 0xff));
    return out;
}

// The reverse of XP_API_IP_INT2STR. Missing parts stay 0, and a part above 255 keeps its low 8
// bits, so 257 counts as 1.
unsigned XP_API_IP_STR2INT(const char* text)
{
    unsigned ip = 0;
    const char* p = text;
    for (int i = 0; i < 4 && p && *p; ++i) {
        const unsigned part = (unsigned)std::strtoul(p, nullptr, 10) & 0xff;
        ip |= part << (8 * i);
        p = std::strchr(p, '.');
        if (p)
            ++p;
    }
    return ip;
}

int XP_API_GET_RANDOM(const char* text)
{
    // Not used by the game; the C library's generator, as the layer's users
    // expect, seeded with the time in seconds.
    std::srand((unsigned)std::time(nullptr));
    int r = std::rand();
    if (text)
        for (const char* p = text; *p; ++p)
            r += (signed char)*p;
    return r;
}

void XP_API_GetNationality(char* out) { std::strcpy(out, "CN"); }

// ---- Files ---------------------------------------------------------------------

namespace {
FILE* l_file_list[XP_API_FILE_SLOTS] = {};

FILE* FileOf(int handle)
{
    return handle >= 1 && handle <= XP_API_FILE_SLOTS ? l_file_list[handle - 1] : nullptr;
}
}  // namespace

// Takes the first free slot and returns its index plus 1, so a closed handle's number is given out
// again. That leaves 0 to mean that fopen failed or that the slots are full.
int XP_API_FILE_OPEN(const char* path, const char* mode)
{
    for (int i = 0; i < XP_API_FILE_SLOTS; ++i) {
        if (l_file_list[i])
            continue;
        FILE* f = std::fopen(path, mode);
        if (!f)
            return 0;
        l_file_list[i] = f;
        return i + 1;
    }
    return 0;
}

void XP_API_FILE_CLOSE(int handle)
{
    FILE* f = FileOf(handle);
    if (!f)
        return;
    std::fclose(f);
    // With the slot emptied, a second close or a late read does nothing until the number is
    // reused.
    l_file_list[handle - 1] = nullptr;
}

// Counts whole items, not bytes: size 4 and count 10 with 10 bytes left in the file give 2.
int XP_API_FILE_READ(char* buffer, int size, int count, int handle)
{
    FILE* f = FileOf(handle);
    if (!f || size < 0 || count < 0)
        return 0;
    return (int)std::fread(buffer, (size_t)size, (size_t)count, f);
}

int XP_API_FILE_WRITE(const void* data, int size, int count, int handle)
{
    FILE* f = FileOf(handle);
    if (!f || size < 0 || count < 0)
        return 0;
    return (int)std::fwrite(data, (size_t)size, (size_t)count, f);
}

// Leaves the file position at the start, whatever it was before, so ask for the length before
// reading.
int XP_API_FILE_GET_LENGTH(int handle)
{
    FILE* f = FileOf(handle);
    if (!f)
        return 0;
    std::fseek(f, 0, SEEK_END);
    const long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return n < 0 ? 0 : (int)n;
}

// ---- Debug log -----------------------------------------------------------------

namespace {

// Appends text to out without passing outSize - 1 bytes.
void Put(char* out, int outSize, int& k, const char* text)
{
    for (; *text && k < outSize - 1; ++text)
        out[k++] = *text;
}

// Knows %d and %s alone. Any other character after % is dropped and takes no argument, so %5d
// prints just a d. A null string uses up its argument and prints nothing. One byte is kept for the
// NUL, and longer text is cut.
int Format(char* out, int outSize, const char* format, va_list args)
{
    if (!out || outSize <= 0)
        return 0;
    int k = 0;
    for (const char* p = format; p && *p && k < outSize - 1; ++p) {
        if (*p != '%') {
            out[k++] = *p;
            continue;
        }
        const char c = p[1];
        if (!c)
            break;
        ++p;
        if (c == 'd') {
            char digits[40];
            Put(out, outSize, k, XP_API_ITOA(va_arg(args, int), digits, 10));
        } else if (c == 's') {
            const char* s = va_arg(args, const char*);
            if (s)
                Put(out, outSize, k, s);
        }
    }
    out[k] = 0;
    return k;
}

std::mutex s_logMutex;
std::atomic<bool> s_logEnabled{true};
FILE* fp_send = nullptr;
FILE* fp_recv = nullptr;

}  // namespace

int XP_DEBUG_FORMAT(char* out, int outSize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = Format(out, outSize, format, args);
    va_end(args);
    return n;
}

void XP_DEBUG_OUT(const char* format, ...)
{
    // One area for the process; the look-up workers log too.
    static char area[XP_DEBUG_OUT_LIMIT];
    if (!s_logEnabled.load())
        return;
    // The lock covers the printing too, because area is shared by all threads.
    std::lock_guard<std::mutex> lock(s_logMutex);
    va_list args;
    va_start(args, format);
    Format(area, (int)sizeof area, format, args);
    va_end(args);
    // Printed through %s, so that a % in a logged value is not taken as a format.
    std::printf("%s", area);
    std::fflush(stdout);
}

void XP_DEBUG_SET_ENABLED(bool enabled) { s_logEnabled.store(enabled); }

void XP_DEBUG_INIT() {}
void XP_DEBUG_FINALIZE() {}

void XP_DEBUG_OPEN_SENDDATA_LOG()
{
    if (!fp_send)
        fp_send = std::fopen("log_send.txt", "wt");
}

void XP_DEBUG_OPEN_RECVDATA_LOG()
{
    if (!fp_recv)
        fp_recv = std::fopen("log_recv.txt", "wt");
}

void XP_DEBUG_SAVE_SENDDATA_LOG(const char* data, int length)
{
    if (fp_send && data && length > 0)
        std::fwrite(data, 1, (size_t)length, fp_send);
}

void XP_DEBUG_SAVE_RECVDATA_LOG(const char* data, int length)
{
    if (fp_recv && data && length > 0)
        std::fwrite(data, 1, (size_t)length, fp_recv);
}

void XP_DEBUG_CLOSE_SENDDATA_LOG()
{
    if (fp_send)
        std::fclose(fp_send);
    // The null lets a later open start a new file and keeps a later save away from the closed one.
    fp_send = nullptr;
}

void XP_DEBUG_CLOSE_RECVDATA_LOG()
{
    if (fp_recv)
        std::fclose(fp_recv);
    fp_recv = nullptr;
}

// ---- Text conversions -----------------------------------------------------------

int ConvertUnicodeToUTF8(char* out, const unsigned short* in, int count)
{
    // A unit takes one to three bytes, so out needs up to 3 * count + 1. 0xE9 becomes C3 A9, and
    // 0x20AC becomes E2 82 AC. A zero unit is converted like the others, as count alone sets the
    // end.
    int k = 0;
    for (int i = 0; i < count; ++i) {
        const unsigned u = in[i];
        if (u < 0x80) {
            out[k++] = (char)u;
        } else if (u < 0x800) {
            out[k++] = (char)(0xC0 | (u >> 6));
            out[k++] = (char)(0x80 | (u & 0x3F));
        } else {
            out[k++] = (char)(0xE0 | (u >> 12));
            out[k++] = (char)(0x80 | ((u >> 6) & 0x3F));
            out[k++] = (char)(0x80 | (u & 0x3F));
        }
    }
    out[k] = 0;
    return k;
}

// Each unit uses up at least one byte, so length + 1 units are enough for out. C3 A9 gives (3 <<
// 6) | 0x29 = 0xE9.
int ConvertUTF8ToUnicode(unsigned short* out, const char* in, int length)
{
    const unsigned char* s = (const unsigned char*)in;
    int k = 0;
    int i = 0;
    // A sequence cut short by the end of the input takes what it has.
    auto next = [&](int at) -> unsigned { return at < length ? (unsigned)(s[at] & 0x3F) : 0u; };
    while (i < length) {
        const unsigned b = s[i];
        if (b < 0x80 || (b >= 0x80 && b < 0xC0)) {
            // A continuation byte where a lead byte belongs stands for itself.
            out[k++] = (unsigned short)b;
            i += 1;
        } else if (b < 0xE0) {
            out[k++] = (unsigned short)(((b & 0x1F) << 6) | next(i + 1));
            i += 2;
        } else {
            out[k++] = (unsigned short)(((b & 0x0F) << 12) | (next(i + 1) << 6) | next(i + 2));
            i += 3;
        }
    }
    out[k] = 0;
    return k;
}

// With allocate set, *out is a new block for the caller to free; otherwise it must already hold
// length + 1 units, since all of them are cleared. A result of 0 means failure or an empty text.
int TranslateUtf82Unicode(unsigned short** out, const char* in, int length, int allocate)
{
    if (length < 0)
        return 0;
    if (allocate)
        *out = (unsigned short*)std::calloc((size_t)length + 1, sizeof(unsigned short));
    if (!*out)
        return 0;
    std::memset(*out, 0, ((size_t)length + 1) * sizeof(unsigned short));
    return ConvertUTF8ToUnicode(*out, in, length);
}

int TranslateUtf82WChar(wchar_t** out, const char* in, int length, int allocate)
{
    if (length < 0)
        return 0;
    unsigned short* tmp = (unsigned short*)std::calloc((size_t)length + 1, sizeof(unsigned short));
    if (!tmp)
        return 0;
    const int count = ConvertUTF8ToUnicode(tmp, in, length);
    if (allocate)
        *out = (wchar_t*)std::calloc((size_t)count + 1, sizeof(wchar_t));
    if (*out) {
        for (int i = 0; i < count; ++i)
            (*out)[i] = (wchar_t)tmp[i];
        (*out)[count] = 0;
    }
    std::free(tmp);
    return *out ? count : 0;
}

// Sized for the worst case of three bytes a unit. A caller's own buffer must hold 3 * count + 1
// bytes, because all of them are cleared.
int TranslateUnicode2Utf8(char** out, const unsigned short* in, int count, int allocate)
{
    if (count < 0)
        return 0;
    if (allocate)
        *out = (char*)std::calloc(3 * (size_t)count + 1, 1);
    if (!*out)
        return 0;
    std::memset(*out, 0, 3 * (size_t)count + 1);
    return ConvertUnicodeToUTF8(*out, in, count);
}

int TranslateWChar2Utf8(char** out, const wchar_t* in, int count, int allocate)
{
    if (count < 0)
        return 0;
    unsigned short* tmp = (unsigned short*)std::calloc((size_t)count + 1, sizeof(unsigned short));
    if (!tmp)
        return 0;
    for (int i = 0; i < count; ++i)
        tmp[i] = (unsigned short)((unsigned)in[i] & 0xFFFF);
    const int n = TranslateUnicode2Utf8(out, tmp, count, allocate);
    std::free(tmp);
    return n;
}

unsigned short* UTF8ToUnicode_Old(unsigned short* out, const char* in)
{
    const unsigned char* s = (const unsigned char*)in;
    int k = 0;
    while (*s) {
        unsigned b = *s++;
        if (b < 0x80) {
            out[k++] = (unsigned short)b;
            continue;
        }
        // The leading one bits count the bytes of the sequence (up to six).
        int extra = 0;
        unsigned mask = 0x40;
        while ((b & mask) && extra < 5) {
            ++extra;
            mask >>= 1;
        }
        // The mask now stands at the first zero bit, so this keeps the value bits below it: C3
        // gives 3, and with A9 the result is 0xE9.
        unsigned value = b & (mask - 1);
        for (int i = 0; i < extra && *s; ++i)
            value = (value << 6) | (*s++ & 0x3F);
        out[k++] = (unsigned short)value;
    }
    out[k] = 0;
    return out;
}

// With a null out it only measures, and the result then includes the NUL: a lone 0xE9 gives 3, but
// 2 when written. The input ends at a zero unit.
int ConvertUnicodeToUTF8_Old(char* out, const unsigned short* in)
{
    // The units are read bytewise, so an odd address is fine.
    const unsigned char* p = (const unsigned char*)in;
    int k = 0;
    for (;; p += 2) {
        unsigned short u;
        std::memcpy(&u, p, 2);
        if (!u)
            break;
        const int n = u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
        if (out) {
            if (n == 1) {
                out[k] = (char)u;
            } else if (n == 2) {
                out[k] = (char)(0xC0 | (u >> 6));
                out[k + 1] = (char)(0x80 | (u & 0x3F));
            } else {
                out[k] = (char)(0xE0 | (u >> 12));
                out[k + 1] = (char)(0x80 | ((u >> 6) & 0x3F));
                out[k + 2] = (char)(0x80 | (u & 0x3F));
            }
        }
        k += n;
    }
    if (!out)
        return k + 1;
    out[k] = 0;
    return k;
}
