// Sprite sheet layout parser, queries, painters and animation slots.
#include "engine/render/ASprite.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "src/system/AssetReport.h"
#include "src/system/Stream.h"

namespace {

// Bounded little-endian reader over the layout buffer.
struct Reader {
    const uint8_t* p;
    size_t size;
    size_t pos;
    bool ok;
    // Checks for n bytes without consuming them. A failure is sticky: later reads return 0 and the
    // parse loops stop, so Load can test ok once after a run of reads. The pos > size test is
    // needed because the unsigned subtraction would wrap to a huge number.
    bool Need(size_t n) {
        if (!ok || size - pos < n || pos > size) ok = false;
        return ok;
    }
    uint8_t U8() {
        if (!Need(1)) return 0;
        return p[pos++];
    }
    uint16_t U16() {
        if (!Need(2)) return 0;
        uint16_t v = (uint16_t)(p[pos] | (p[pos + 1] << 8));
        pos += 2;
        return v;
    }
    int16_t S16() { return (int16_t)U16(); }
    uint32_t U32() {
        // The low half is read in its own statement because two reads in one expression would have
        // no fixed order. Bytes 01 00 02 00 give 0x00020001.
        uint32_t lo = U16();
        return lo | ((uint32_t)U16() << 16);
    }
};

// Deepest level at which a frame is still painted, counting the outermost as 0, so nine levels in
// total.
enum { kMaxNesting = 8 };

}  // namespace

ASprite::ASprite() {}

ASprite::ASprite(const char* name, float scale, int imageCount, bool flip) {
    LoadSprite(name, scale);
    LoadImage(name, scale, imageCount, flip);
}

ASprite::ASprite(const char* buffer, size_t size, int position) { Load(buffer, size, position); }

namespace {

// A slot painting moved on, and what it showed when painted.
struct WatchedSlot {
    ASprite* sprite;
    int slot;
    int anim;
    int frame;  // the frame painted
};
// One list shared by every sprite, built on first use. It holds plain pointers, so a sprite has to
// take its entries out before it goes away.
std::vector<WatchedSlot>& Watch() {
    static std::vector<WatchedSlot> s_watch;
    return s_watch;
}

}  // namespace

ASprite::~ASprite() {
    std::vector<WatchedSlot>& w = Watch();
    // Runs backwards so that an erase does not shift entries that are still to be checked.
    for (size_t i = w.size(); i-- > 0;)
        if (w[i].sprite == this) w.erase(w.begin() + (long)i);
    // Covers the images made by LoadImage. One set through SetImage is not deleted here and stays
    // with its owner.
    if (m_ownsImages) {
        for (CImage*& img : m_images) {
            delete img;
            img = nullptr;
        }
    }
}

// Drops the layout tables but leaves images, palette and animation slots alone. With the counts at
// 0, the queries return 0 and the painters draw nothing.
void ASprite::Clear() {
    m_nModules = m_frameCount = m_fmCount = m_afCount = m_animCount = 0;
    m_moduleX.clear();
    m_moduleY.clear();
    m_moduleW.clear();
    m_moduleH.clear();
    m_frameFMCount.clear();
    m_frameFMFirst.clear();
    m_frameRects.clear();
    m_frameColl.clear();
    m_fmodules.clear();
    m_animAFCount.clear();
    m_animAFFirst.clear();
    m_aframes.clear();
}

// Reads "<name>.bsprite" and passes it to Load. A missing file leaves an earlier layout in place
// because Load is not called, while a damaged one leaves the sprite empty because Load clears
// first. Both are reported, and the scale is set either way.
void ASprite::LoadSprite(const char* name, float scale) {
    char fileName[256];
    std::memset(fileName, 0, sizeof(fileName));
    std::snprintf(fileName, sizeof(fileName), "%s.bsprite", name ? name : "");
    CMemoryStream* s = new CMemoryStream(fileName);
    std::vector<uint8_t> bytes;
    ReadWholeStream(*s, &bytes, 16u << 20);
    if (bytes.empty())
        ReportAssetProblem("sprite", fileName, "missing");
    else if (!Load((const char*)bytes.data(), bytes.size(), 0))
        ReportAssetProblem("sprite", fileName, "damaged");
    s->Close();
    delete s;
    m_scale = scale;
}

// Parses the tables in file order: modules, frame modules, frames with their rectangles and
// collision boxes, animation frames, animations. Everything goes into local vectors that are
// swapped into the members after the last check, so a failure at any point returns false with an
// empty sprite and not a half-filled one.
bool ASprite::Load(const char* buffer, size_t size, int position) {
    Clear();
    if (!buffer || position < 0 || (size_t)position > size) return false;
    Reader r{(const uint8_t*)buffer, size, (size_t)position, true};
    const uint16_t version = r.U16();
    const uint32_t flags = r.U32();
    const int M = r.U16();
    const bool compact = version == 0x03DF;

    // Each table is checked against the bytes left before it is allocated: a
    // damaged count fails here instead of after a large allocation that the
    // short data could never fill.
    if (!r.Need((size_t)M * (((flags & 0x20) ? 4 : 0) + ((flags & 0x10) ? 4 : 0)))) return false;
    std::vector<int16_t> mx((size_t)M, 0), my((size_t)M, 0);
    std::vector<uint16_t> mw((size_t)M, 0), mh((size_t)M, 0);
    for (int i = 0; i < M && r.ok; ++i) {
        if (!compact && r.Need(1) && r.p[r.pos] == 0) r.pos++;
        if (flags & 0x20) {
            mx[i] = r.S16();
            my[i] = r.S16();
        }
        if (flags & 0x10) {
            mw[i] = r.U16();
            mh[i] = r.U16();
        }
    }

    const int F = r.U16();
    // Flag 0x400 selects six-byte records (module, 16-bit x, 16-bit y, flags); without it they
    // take four bytes and are widened below, so later code handles a single layout.
    if (!r.Need((size_t)F * ((flags & 0x400) ? 6 : 4))) return false;
    std::vector<uint8_t> fm((size_t)F * 6, 0);
    if (flags & 0x400) {
        if (r.Need((size_t)F * 6) && F > 0) {
            std::memcpy(fm.data(), r.p + r.pos, (size_t)F * 6);
            r.pos += (size_t)F * 6;
        }
    } else if (r.Need((size_t)F * 4)) {
        // Compact records: module, signed 8-bit x and y offsets, flags.
        for (int i = 0; i < F; ++i) {
            const uint8_t* s = r.p + r.pos + (size_t)i * 4;
            // The cast to int8_t carries the sign into 16 bits: an offset byte of 0xFE is -2 and
            // is stored as FE FF.
            const int16_t x = (int8_t)s[1], y = (int8_t)s[2];
            uint8_t* d = &fm[(size_t)i * 6];
            d[0] = s[0];
            d[1] = (uint8_t)x;
            d[2] = (uint8_t)((uint16_t)x >> 8);
            d[3] = (uint8_t)y;
            d[4] = (uint8_t)((uint16_t)y >> 8);
            d[5] = s[3];
        }
        r.pos += (size_t)F * 4;
    }

    const int N = r.U16();
    if (!r.Need((size_t)N * 4)) return false;  // count, pad byte, first record
    std::vector<uint8_t> fcount((size_t)N + 1, 0);
    std::vector<int16_t> ffirst((size_t)N, 0);
    for (int i = 0; i < N && r.ok; ++i) {
        fcount[i] = r.U8();
        r.U8();
        ffirst[i] = r.S16();
        // A frame's records must lie inside the frame-module block: with F = 10, first 8 and count
        // 2 pass, count 3 fails. The first index is signed, so a value above 32767 reads as
        // negative and is refused too.
        if (r.ok && (ffirst[i] < 0 || ffirst[i] + fcount[i] > F)) r.ok = false;
    }
    std::vector<int16_t> rects((size_t)N * 4, 0);
    // Flag 0x1000 means the file has no frame rectangles; they stay 0, and so do the widths and
    // heights the queries return. Compact files store unsigned bytes, the others signed 16-bit
    // values.
    if (!(flags & 0x1000)) {
        for (int i = 0; i < N * 4 && r.ok; ++i) rects[i] = compact ? (int16_t)r.U8() : r.S16();
    }
    std::vector<int8_t> coll((size_t)N * 4, 0);
    if (flags & 0x2000) {
        for (int i = 0; i < N * 4 && r.ok; ++i) coll[i] = (int8_t)r.U8();
    }

    const int A = r.U16();
    if (!r.Need((size_t)A * 7)) return false;
    // Seven file bytes become five values: frame, time, x offset, y offset, flags. The frame
    // number is not checked against N here; ValidFrame rejects a bad one when it is used.
    std::vector<int16_t> af((size_t)A * 5, 0);
    for (int i = 0; i < A && r.ok; ++i) {
        af[(size_t)i * 5 + 0] = r.U8();
        af[(size_t)i * 5 + 1] = r.U8();
        af[(size_t)i * 5 + 2] = r.S16();
        af[(size_t)i * 5 + 3] = r.S16();
        af[(size_t)i * 5 + 4] = r.U8();
    }

    const int NA = r.U16();
    if (!r.Need((size_t)NA * 4)) return false;
    std::vector<uint8_t> acount((size_t)NA, 0);
    std::vector<int16_t> afirst((size_t)NA, 0);
    for (int i = 0; i < NA && r.ok; ++i) {
        acount[i] = r.U8();
        r.U8();
        afirst[i] = r.S16();
        // AFrame relies on this range check: it compares k with the animation's count and does not
        // test the block's end again.
        if (r.ok && (afirst[i] < 0 || afirst[i] + acount[i] > A)) r.ok = false;
    }
    if (!r.ok) {
        return false;
    }

    m_nModules = M;
    m_moduleX.swap(mx);
    m_moduleY.swap(my);
    m_moduleW.swap(mw);
    m_moduleH.swap(mh);
    m_fmCount = F;
    m_fmodules.swap(fm);
    m_frameCount = N;
    m_frameFMCount.swap(fcount);
    m_frameFMFirst.swap(ffirst);
    m_frameRects.swap(rects);
    m_frameColl.swap(coll);
    m_afCount = A;
    m_aframes.swap(af);
    m_animCount = NA;
    m_animAFCount.swap(acount);
    m_animAFFirst.swap(afirst);
    return true;
}

// Loads up to kMaxImages textures, named by the sprite name plus a suffix: with count 2,
// "<name>.gtx" and "<name>_Black.gtx". A missing or damaged file is reported, but its image object
// is still created and kept in the slot.
void ASprite::LoadImage(const char* name, float scale, int count, bool flip) {
    static const char* const kSuffix[kMaxImages] = {"", "_Black", "_red", "_green"};
    if (count > kMaxImages) count = kMaxImages;
    for (int i = 0; i < count; ++i) {
        char fileName[256];
        std::memset(fileName, 0, sizeof(fileName));
        std::snprintf(fileName, sizeof(fileName), "%s%s.gtx", name ? name : "", kSuffix[i]);
        CMemoryStream* s = new CMemoryStream(fileName);
        // The images made here belong to this sprite, whichever constructor
        // made it; a second load replaces them.
        if (m_ownsImages)
            delete m_images[i];
        // Taken before the image is built from the stream, so that an absent file can be told from
        // one that gave no usable width.
        const bool present = s->GetLength() > 0;
        CGLImage* image = new CGLImage(*s, flip, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, scale, false);
        m_images[i] = image;
        if (!present)
            ReportAssetProblem("sprite image", fileName, "missing");
        else if (m_images[i]->m_width <= 0)
            ReportAssetProblem("sprite image", fileName, "damaged");
        else
            image->SetSource(fileName, flip);  // may give its storage back while idle
        s->Close();
        delete s;
    }
    m_ownsImages = 1;
    m_scale = scale;
    // Needed after a reload, since the current image may have been one of those just deleted. It
    // also undoes an earlier SetImage.
    m_pCurrentImage = m_images[0];
}

// Paints from an image the sprite does not own, which must outlive its use here. With keyed set,
// the first palette entry becomes the colour key, or 0 without palettes. The key is written into
// the image itself, so other sprites that share it see the change.
void ASprite::SetImage(CIndexedImage* image, bool keyed) {
    m_pCurrentImage = image;
    if (keyed && image) {
        image->m_flags |= 2;
        image->m_colorKey = image->m_palettes ? image->m_palettes[0] : 0;
    }
}

// ---------------------------------------------------------------------------
// Queries

const uint8_t* ASprite::FModule(int f, int i) const {
    // Any record of the frame-module block may be reached from a frame's first
    // record (the number painter walks frame 0's records by glyph number).
    if (!ValidFrame(f) || i < 0) return nullptr;
    const int idx = m_frameFMFirst[f] + i;
    if (idx >= m_fmCount) return nullptr;
    return &m_fmodules[(size_t)idx * 6];
}

// Returns the five-value record of step k of animation a, or null when either is out of range.
// Callers turn null into 0 or paint nothing, so a bad animation number does no harm.
const int16_t* ASprite::AFrame(int a, int k) const {
    if (!ValidAnim(a) || k < 0 || k >= m_animAFCount[a]) return nullptr;
    return &m_aframes[(size_t)(m_animAFFirst[a] + k) * 5];
}

int ASprite::GetModuleWidth(int m) const { return (m >= 0 && m < m_nModules) ? m_moduleW[m] : 0; }
int ASprite::GetModuleHeight(int m) const { return (m >= 0 && m < m_nModules) ? m_moduleH[m] : 0; }
int ASprite::GetFModules(int f) const { return ValidFrame(f) ? m_frameFMCount[f] : 0; }
int ASprite::GetFrameWidth(int f) const { return ValidFrame(f) ? m_frameRects[(size_t)f * 4 + 2] : 0; }
int ASprite::GetFrameHeight(int f) const { return ValidFrame(f) ? m_frameRects[(size_t)f * 4 + 3] : 0; }
int ASprite::GetFrameCollisionLeft(int f) const { return ValidFrame(f) ? m_frameColl[(size_t)f * 4] : 0; }
int ASprite::GetFrameCollisionTop(int f) const { return ValidFrame(f) ? m_frameColl[(size_t)f * 4 + 1] : 0; }
int ASprite::GetFrameCollisionRight(int f) const { return ValidFrame(f) ? m_frameColl[(size_t)f * 4 + 2] : 0; }
int ASprite::GetFrameCollisionBottom(int f) const { return ValidFrame(f) ? m_frameColl[(size_t)f * 4 + 3] : 0; }

static int16_t Fm16(const uint8_t* r, int o) { return (int16_t)(r[o] | (r[o + 1] << 8)); }
// The top two bits of the flag byte extend the module number to ten bits: byte 5 with flag 0x40
// gives 5 + 256 = 261, and 1023 is the highest.
static int FmModule(const uint8_t* r) { return r[0] | ((r[5] & 0xC0) << 2); }

int ASprite::GetFrameModuleX(int f, int i) const {
    const uint8_t* r = FModule(f, i);
    return r ? Fm16(r, 1) : 0;
}
int ASprite::GetFrameModuleY(int f, int i) const {
    const uint8_t* r = FModule(f, i);
    return r ? Fm16(r, 3) : 0;
}
int ASprite::GetFrameModuleWidth(int f, int i) const {
    const uint8_t* r = FModule(f, i);
    return r ? GetModuleWidth(FmModule(r)) : 0;
}
int ASprite::GetFrameModuleHeight(int f, int i) const {
    const uint8_t* r = FModule(f, i);
    return r ? GetModuleHeight(FmModule(r)) : 0;
}
int ASprite::GetAFrames(int a) const { return ValidAnim(a) ? m_animAFCount[a] : 0; }
int ASprite::GetAnimFrame(int a, int k) const {
    const int16_t* af = AFrame(a, k);
    return af ? af[0] : 0;
}
int ASprite::GetAFrameTime(int a, int k) const {
    const int16_t* af = AFrame(a, k);
    return af ? af[1] : 0;
}

// Gives left, top, right and bottom in 1/256 pixel. x and y must already be in that unit, while
// module sizes are whole pixels: x = 512 and width 10 give a right edge of 512 + 2560 = 3072.
void ASprite::GetModuleRect(int* out, int m, int x, int y) const {
    out[0] = x;
    out[1] = y;
    out[2] = x + GetModuleWidth(m) * 256;
    out[3] = y + GetModuleHeight(m) * 256;
}

void ASprite::GetFModuleRect(int* out, int f, int i) const {
    out[0] = GetFrameModuleX(f, i) * 256;
    out[1] = GetFrameModuleY(f, i) * 256;
    out[2] = out[0] + GetFrameModuleWidth(f, i) * 256;
    out[3] = out[1] + GetFrameModuleHeight(f, i) * 256;
}

void ASprite::GetFrameRect(int* out, int f, int x, int y, int flags, int hotX, int hotY) const {
    int rx = 0, ry = 0, rw = 0, rh = 0;
    if (ValidFrame(f)) {
        rx = m_frameRects[(size_t)f * 4];
        ry = m_frameRects[(size_t)f * 4 + 1];
        rw = m_frameRects[(size_t)f * 4 + 2];
        rh = m_frameRects[(size_t)f * 4 + 3];
    }
    // A flip mirrors the rectangle about x. With x = 0, hotX = 0, rx = 2 and rw = 10, the plain
    // frame spans 512..3072 and the flipped one -3072..-512. The right edge is derived from the
    // left, so left < right holds in both cases when the width is positive.
    out[0] = x - 256 * ((flags & FLIP_X) ? rx + hotX + rw : hotX - rx);
    out[1] = y - 256 * ((flags & FLIP_Y) ? ry + hotY + rh : hotY - ry);
    out[2] = out[0] + 256 * rw;
    out[3] = out[1] + 256 * rh;
}

void ASprite::GetAFrameRect(int* out, int a, int k, int x, int y, int flags, int hotX, int hotY) const {
    const int16_t* af = AFrame(a, k);
    if (!af) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    // Flag 0x20 asks for the animation offset to be included. It is folded into the hot spot,
    // which GetFrameRect subtracts, hence the opposite sign: unflipped, an offset of 3 moves the
    // rectangle 3 pixels right, flipped 3 pixels left.
    if (flags & 0x20) {
        hotX += (flags & FLIP_X) ? af[2] : -af[2];
        hotY += (flags & FLIP_Y) ? af[3] : -af[3];
    }
    GetFrameRect(out, af[0], x, y, flags ^ (af[4] & 0xF), hotX, hotY);
}

// ---------------------------------------------------------------------------
// Painting

int ASprite::FlagsToTransform(int flags) {
    // Index: flip x | flip y << 1 | rotate << 2.
    static const int kCodes[8] = {0, 2, 1, 3, 5, 7, 4, 6};
    // The mask drops higher bits such as 0x20, which mean nothing to the drawing call. Both flips
    // together (3) give code 3, rotation alone (4) gives code 5.
    return kCodes[flags & 7];
}

void ASprite::PaintModule(CGraphics* g, int m, int x, int y, int flags) {
    if (!g || m < 0 || m >= m_nModules || !m_pCurrentImage) return;
    if (m_moduleW[m] == 0 || m_moduleH[m] == 0) return;
    g->DrawRegion(m_pCurrentImage, m_moduleX[m], m_moduleY[m], m_moduleW[m], m_moduleH[m], FlagsToTransform(flags),
                  x, y, (unsigned)m_currentPalette);
}

// Charges one frame-module record to the paint call. At 0 the next request is refused and the
// budget drops to -1, which also ends the loops in PaintFrameDepth, so the refusal unwinds through
// all nested frames.
bool ASprite::Spend(int* budget, int f) {
    if (*budget > 0) {
        --*budget;
        return true;
    }
    if (*budget == 0) {
        // Said once per sprite; the rest of the paint call is left out.
        if (!m_budgetWarned)
            std::printf("ASprite: a paint call reaches more than %d frame modules (at frame %d); the rest is "
                        "not painted\n",
                        (int)kPaintBudget, f);
        m_budgetWarned = true;
        *budget = -1;
    }
    return false;
}

void ASprite::PaintFModuleDepth(CGraphics* g, int f, int i, int x, int y, int flags, int hotX, int hotY, int depth,
                                int* budget) {
    ++m_paintVisits;
    const uint8_t* r = FModule(f, i);
    if (!r || !Spend(budget, f)) return;
    const int module = FmModule(r);
    const int rflags = r[5];
    const int ox = Fm16(r, 1), oy = Fm16(r, 3);
    int px = (flags & FLIP_X) ? x - ox : x + ox;
    int py = (flags & FLIP_Y) ? y - oy : y + oy;
    // Exclusive or lets flips cancel: a flipped record inside a flipped frame comes out unflipped.
    const int nf = (rflags & 0xF) ^ flags;
    // Flag 0x10 makes the record's number a frame instead of a module, and that frame is painted
    // one level deeper.
    if (rflags & 0x10) {
        PaintFrameDepth(g, module, px, py, nf, hotX, hotY, depth + 1, budget);
    } else {
        // A flipped module has to end where its mirrored offset lies, so it moves back by its
        // size: x = 100, offset 10 and width 20 give 90, then 70. A nested frame skips this
        // because its own modules make the shift.
        if (flags & FLIP_X) px -= GetModuleWidth(module);
        if (flags & FLIP_Y) py -= GetModuleHeight(module);
        PaintModule(g, module, px, py, nf);
    }
}

void ASprite::PaintFModule(CGraphics* g, int f, int i, int x, int y, int flags, int hotX, int hotY) {
    // The budget is per call and shared by everything nested below it.
    int budget = kPaintBudget;
    PaintFModuleDepth(g, f, i, x, y, flags, hotX, hotY, 0, &budget);
}

// Paints the frame's records in file order, later ones over earlier ones. The depth limit ends a
// frame that contains itself, and the budget limits the breadth: ten records that all name their
// own frame would otherwise reach 10^9 records on the ninth level.
void ASprite::PaintFrameDepth(CGraphics* g, int f, int x, int y, int flags, int hotX, int hotY, int depth,
                              int* budget) {
    ++m_paintVisits;
    if (depth > kMaxNesting || !ValidFrame(f)) return;
    const int n = m_frameFMCount[f];
    for (int i = 0; i < n && *budget >= 0; ++i) PaintFModuleDepth(g, f, i, x, y, flags, hotX, hotY, depth, budget);
}

void ASprite::PaintFrame(CGraphics* g, int f, int x, int y, int flags, int hotX, int hotY) {
    int budget = kPaintBudget;
    PaintFrameDepth(g, f, x, y, flags, hotX, hotY, 0, &budget);
}

void ASprite::PaintAFrame(CGraphics* g, int a, int k, int x, int y, int flags, int hotX, int hotY) {
    const int16_t* af = AFrame(a, k);
    if (!af) return;
    // The animation offset is mirrored with the flip, while the hot spot is subtracted the same
    // way in both cases.
    const int px = (flags & FLIP_X) ? x - hotX - af[2] : x - hotX + af[2];
    const int py = (flags & FLIP_Y) ? y - hotY - af[3] : y - hotY + af[3];
    PaintFrame(g, af[0], px, py, (af[4] & 0xF) ^ flags, hotX, hotY);
}

// Paints the slot's current step and then advances it, so call it once per tick. The result is the
// step position after the advance, which indexes the animation and is not a sprite frame number;
// -1 means a null sprite or a bad slot.
int ASprite::PaintAndUpdateCurrentAnimation(CGraphics* g, int slot, int x, int y, int flags, int hotX, int hotY) {
    if (IsNull() || slot < 0 || slot >= kSlots) return -1;
    const int a = m_slotAnim[slot];
    const int painted = m_slotFrame[slot];
    PaintAFrame(g, a, painted, x, y, flags, hotX, hotY);
    StepAnimation(slot);
    // Keeps the step just painted, not the one reached afterwards, so StepWatchedAnimations can
    // tell whether the picture on screen is out of date.
    const WatchedSlot now{this, slot, a, painted};
    for (WatchedSlot& w : Watch())
        if (w.sprite == this && w.slot == slot) {
            // One entry per sprite and slot; a second entry would make StepWatchedAnimations
            // advance the slot twice.
            w = now;
            return m_slotFrame[slot];
        }
    Watch().push_back(now);
    return m_slotFrame[slot];
}

// Forgets the recorded slots; a slot comes back when it is next painted.
void ASprite::ClearAnimationWatch() { Watch().clear(); }

size_t ASprite::WatchedAnimationCount() { return Watch().size(); }

// Advances the recorded slots on ticks without a paint. True means a paint is needed, and then no
// slot has been moved. When drawing is not allowed, it steps what it can and returns false.
bool ASprite::StepWatchedAnimations(bool mayDraw) {
    std::vector<WatchedSlot>& watch = Watch();
    if (!mayDraw) {
        for (const WatchedSlot& w : watch) {
            ASprite* s = w.sprite;
            int frame = s->m_slotFrame[w.slot], timer = s->m_slotTimer[w.slot];
            s->NextStep(w.slot, frame, timer);
            // The step is tried on copies first. A slot whose step would finish its animation is
            // held back, so that the finish happens in a paint.
            if (s->DoneAt(w.slot, frame, timer) == s->IsAnimationDone(w.slot)) s->StepAnimation(w.slot);
        }
        return false;
    }
    // A paint now would draw another frame than the last one (the slot was
    // set again, or its last step moved it on), or its step would finish a
    // one-shot animation (the screens act on that right after painting):
    // draw, and the paint takes the step itself.
    for (const WatchedSlot& w : watch) {
        const ASprite* s = w.sprite;
        if (s->m_slotAnim[w.slot] != w.anim || s->m_slotFrame[w.slot] != w.frame) return true;
        int frame = w.frame, timer = s->m_slotTimer[w.slot];
        s->NextStep(w.slot, frame, timer);
        if (s->DoneAt(w.slot, frame, timer) != s->IsAnimationDone(w.slot)) return true;
    }
    // Runs after the whole list has passed the checks, since stepping some slots before asking for
    // a paint would advance them twice. If a step changes the frame, the next call that may draw
    // sees the difference and returns true.
    for (const WatchedSlot& w : watch) w.sprite->StepAnimation(w.slot);
    return false;
}

// Works on the caller's frame and timer, so it serves both for real steps and for trials. A step
// with time 3 lasts three calls; a time of 0 acts like 1.
void ASprite::NextStep(int slot, int& frame, int& timer) const {
    const int a = m_slotAnim[slot];
    timer += 1;
    if (timer >= GetAFrameTime(a, frame)) {
        frame += 1;
        if (frame < GetAFrames(a)) {
            timer = 0;
        } else if (m_slotLoop[slot]) {
            frame = 0;
            timer = 0;
        } else {
            // A one-shot animation stays on its last step and the timer is not reset. It keeps
            // counting past the step's time, which is the state DoneAt looks for.
            frame -= 1;
            if (frame < 0) frame = 0;
        }
    }
}

// The same test as IsAnimationDone, applied to a given frame and timer; StepWatchedAnimations
// compares the two, so they must change together. A last step of time 5 is done when the timer
// reaches 5, not when the step first appears.
bool ASprite::DoneAt(int slot, int frame, int timer) const {
    if (m_slotLoop[slot]) return false;
    const int a = m_slotAnim[slot];
    const int n = GetAFrames(a);
    return n != 0 && frame == n - 1 && timer >= GetAFrameTime(a, n - 1);
}

void ASprite::StepAnimation(int slot) {
    if (IsNull() || slot < 0 || slot >= kSlots) return;
    NextStep(slot, m_slotFrame[slot], m_slotTimer[slot]);
}

int ASprite::PaintAndUpdateCurrentAnimation(CGraphics* g, int x, int y, int flags, int hotX, int hotY) {
    return PaintAndUpdateCurrentAnimation(g, 0, x, y, flags, hotX, hotY);
}

// Restarts from step 0 even if the animation is already running, so calling it every tick would
// hold it at the start. The number is not checked: an unknown animation paints nothing and does
// not become done.
void ASprite::SetCurrentAnimation(int slot, int animation, bool loop) {
    if (IsNull() || slot < 0 || slot >= kSlots) return;
    m_slotAnim[slot] = animation;
    m_slotFrame[slot] = 0;
    m_slotTimer[slot] = 0;
    m_slotLoop[slot] = loop ? 1 : 0;
}

void ASprite::SetCurrentAnimation(int animation, bool loop) { SetCurrentAnimation(0, animation, loop); }

int ASprite::GetCurrentAnimation(int slot) const { return (slot >= 0 && slot < kSlots) ? m_slotAnim[slot] : 0; }

int ASprite::GetCurrentAnimationFrame(int slot) const {
    if (slot < 0 || slot >= kSlots) return 0;
    // Translates the step position into the sprite frame it shows, unlike the value
    // PaintAndUpdateCurrentAnimation returns.
    return GetAnimFrame(m_slotAnim[slot], m_slotFrame[slot]);
}

// Once true for a one-shot animation, it stays true through further steps until the slot is set
// again. Looping and empty animations report false.
bool ASprite::IsAnimationDone(int slot) const {
    if (slot < 0 || slot >= kSlots || m_slotLoop[slot]) return false;
    const int a = m_slotAnim[slot];
    const int n = GetAFrames(a);
    if (n == 0) return false;
    return m_slotFrame[slot] == n - 1 && m_slotTimer[slot] >= GetAFrameTime(a, n - 1);
}
