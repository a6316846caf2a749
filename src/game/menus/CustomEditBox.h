// Text-entry controls: the base of on-screen controls and the edit box that
// keeps what the user typed (a name, a login, a password, an address) and
// produces the text to draw, masked for passwords and cut to a length.
#pragma once

#include <cstddef>

// A copy of at most n bytes of `in` (nothing for null) into out[size],
// always ended.
void CopyBoundedText(char* out, size_t size, const char* in, size_t n);

// A character of an on-screen keyboard as typed: a to z in capitals while
// the shift is on and the letters, not the symbols, are shown.
char KeyboardCase(char c, bool upperCase, bool symbols);

class CCustomControl {
public:
    enum Type { TYPE_EDITBOX = 0 };

    CCustomControl(Type type, int x, int y, int width, int height, bool registerIt);
    virtual ~CCustomControl();

    virtual void SetValue(const char*) {}
    virtual const char* GetValue() { return ""; }

    void RegisterControl(bool) {}
    void UnRegisterControl() {}
    void BecomeFirstResponder() {}
    void ResignFirstResponder() {}
    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }

    // Set by the screens while a text entry is open; the canvas darkens the
    // screen while it is set.
    static bool s_bIsEditMode;

    Type m_eType;
    int m_nX, m_nY, m_nWidth, m_nHeight;
    bool m_bActive;
};

class CCustomEditBox : public CCustomControl {
public:
    enum { kValueMax = 256 };

    CCustomEditBox(int x, int y, int width, int height, bool registerIt);

    // Keeps at most 256 bytes, cut before a partial UTF-8 character.
    void SetValue(const char* value) override;
    const char* GetValue() override { return m_szValue; }
    // The value cut to `maxLength` bytes with `c` after it; false, with the
    // value unchanged, for a 0 character or when the cut value is already
    // `maxLength` long.
    bool AppendChar(char c, size_t maxLength);
    // The value cut to `maxLength` bytes without its last byte; false, with
    // the value unchanged, when that is empty.
    bool EraseLast(size_t maxLength = kValueMax);
    void SetTextLengthMax(int n) { m_nTextLengthMax = n; }
    // The text to draw: '*' per character of a password, else the value;
    // cut after m_nTextLengthMax characters.
    const char* GetText();

    char m_szValue[kValueMax + 1];
    char m_szDisplay[kValueMax + 2];
    bool m_bPassword;
    int m_nTextLengthMax;
};
