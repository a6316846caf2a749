// Texture-font glyph tables: parsing, then measuring, drawing and page layout
// of glyph-code texts built from the input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/GLFont.h"
#include "engine/render/Image.h"
#include "tests/engine/render/NullCanvas.h"

namespace {
// The empty Init leaves the styles to be filled by the LoadStyle calls below, so each font works
// on tables parsed from the input.
struct FuzzFontAR : public CGLFontAR {
    void Init() override {}
};
struct FuzzFontJP : public CGLFontJP {
    void Init() override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlyphTable t;
    ParseGlyphTable(data, size, &t);
    static CGLImage texture;
    texture.SetSize(256, 256, 1024);
    std::vector<short> text;
    // Two bytes make one code, low byte first: 0x41 0x01 gives 0x0141. Zero codes are dropped
    // because a zero ends the text, and an odd last byte is ignored.
    for (size_t i = 0; i + 1 < size && text.size() < 300; i += 2) {
        short c = (short)(data[i] | (data[i + 1] << 8));
        if (c != 0) text.push_back(c);
    }
    text.push_back(0);
    // Zero bytes stay in this copy, so the 8-bit text may end early; the zero added next ends it
    // in any case.
    std::vector<char> bytes(data, data + (size < 300 ? size : 300));
    bytes.push_back(0);
    NullCanvas g;
    FuzzFontAR ar;
    FuzzFontJP jp;
    CGLFont* fonts[2] = {&ar, &jp};
    for (CGLFont* f : fonts) {
        for (int s = 0; s < 3; ++s) {
            f->LoadStyle((FontStyle)s, nullptr, 0, data, size, false);
            f->m_styles[s].image = &texture;
        }
        f->m_barCode = 126;
        f->m_backslashCode = 94;
        f->m_nCode = 112;
        f->SetSizeClass(size % 4);
        f->GetStringWidth(text.data());
        f->GetStringWidth(bytes.data());
        f->DrawString(&g, text.data(), 10, 10, 0x2B);
        f->DrawString(&g, bytes.data(), 10, 10, 1);
        f->InitPage(text.data(), 40);
        f->DrawPage(&g, text.data(), 0, 0, 0x22, 1);
        // The texture is static and shared by both fonts and all inputs, so it is detached before
        // the fonts are destroyed.
        for (int s = 0; s < 3; ++s) f->m_styles[s].image = nullptr;
    }
    return 0;
}
