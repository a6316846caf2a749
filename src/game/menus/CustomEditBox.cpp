/*
 * Keeps the value as a bounded, NUL-ended byte string and builds the text to draw from it on
 * request. Appending goes through SetValue, so its cut applies there too, while erasing shortens
 * the value in place. GetText writes into a second buffer that its next call overwrites.
 */
#include "src/game/menus/CustomEditBox.h"

#include <cstring>

bool CCustomControl::s_bIsEditMode = false;

void CopyBoundedText(char* out, size_t size, const char* in, size_t n)
{
    if (!size)
        return;
    size_t len = in ? strnlen(in, n) : 0;
    if (len >= size)
        len = size - 1;
    if (len)
        memcpy(out, in, len);
    out[len] = 0;
}

char KeyboardCase(char c, bool upperCase, bool symbols)
{
    return upperCase && !symbols && c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
}

CCustomControl::CCustomControl(Type type, int x, int y, int width, int height, bool registerIt)
    : m_eType(type), m_nX(x), m_nY(y), m_nWidth(width), m_nHeight(height), m_bActive(false)
{
    RegisterControl(registerIt);
}

CCustomControl::~CCustomControl() { UnRegisterControl(); }

void CCustomControl::SetActive(bool active)
{
    m_bActive = active;
    if (active)
        BecomeFirstResponder();
}

CCustomEditBox::CCustomEditBox(int x, int y, int width, int height, bool registerIt)
    : CCustomControl(TYPE_EDITBOX, x, y, width, height, registerIt), m_szValue{}, m_szDisplay{}, m_bPassword(false),
      m_nTextLengthMax(kValueMax)
{
}

void CCustomEditBox::SetValue(const char* value)
{
    if (!value) {
        m_szValue[0] = 0;
        return;
    }
    // Looking one byte past the limit tells 257 or more bytes from exactly 256 without measuring
    // the rest.
    size_t n = strnlen(value, kValueMax + 1);
    if (n > kValueMax) {
        n = kValueMax;
        // Step back over continuation bytes so no character is split.
        size_t lead = n;
        // With a two-byte character at bytes 255 and 256, byte 256 is a continuation, so the cut
        // moves to 255 and drops the character whole.
        while (lead > 0 && ((unsigned char)value[lead] & 0xC0) == 0x80)
            --lead;
        n = lead;
    }
    memcpy(m_szValue, value, n);
    m_szValue[n] = 0;
}

bool CCustomEditBox::AppendChar(char c, size_t maxLength)
{
    if (maxLength > kValueMax)
        maxLength = kValueMax;
    // A value of maxLength bytes or more measures as maxLength and is refused below, so n is at
    // most 255 afterwards and c and the terminator fit.
    const size_t n = strnlen(m_szValue, maxLength);
    if (!c || n >= maxLength)
        return false;
    char text[kValueMax + 1];
    memcpy(text, m_szValue, n);
    text[n] = c;
    text[n + 1] = 0;
    SetValue(text);
    return true;
}

bool CCustomEditBox::EraseLast(size_t maxLength)
{
    if (maxLength > kValueMax)
        maxLength = kValueMax;
    const size_t n = strnlen(m_szValue, maxLength);
    if (n == 0)
        return false;
    m_szValue[n - 1] = 0;
    return true;
}

const char* CCustomEditBox::GetText()
{
    const size_t len = strnlen(m_szValue, kValueMax);
    size_t n = len;
    // A negative maximum means no cut.
    if (m_nTextLengthMax >= 0 && n > (size_t)m_nTextLengthMax)
        n = (size_t)m_nTextLengthMax;
    if (m_bPassword)
        memset(m_szDisplay, '*', n);
    else
        memcpy(m_szDisplay, m_szValue, n);
    m_szDisplay[n] = 0;
    return m_szDisplay;
}
