// Software images and the in-memory ".gtx" / ".pvr" parsers.
#include "engine/render/Image.h"

#include <cstdio>
#include <cstring>

namespace {

// Decodes ".gtx" and ".pvr" bytes into memory and manages the pixel buffers of the software
// images. The texture path, ParseGtxTexture and its in-place twin, checks the layout with
// GtxLayout and then converts palettes to RGB5551 for GL. CIndexedImage and CRgbImage read the
// same header but keep their own copies for the software canvas, with palettes left in RGB565.
// Header fields are read byte by byte as little-endian, so buffers need no alignment. Sizes are
// checked against the buffer before pixels are read, and a mask can be loaded only after the image
// it must match.
uint16_t Rd16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
// Each byte is widened before shifting, so a top byte of 0x80 or more does not overflow a signed
// int.
uint32_t Rd32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// v & (v - 1) clears the lowest set bit, so it is zero only for a power of two: 128 gives 7, 96
// gives -1.
int Log2Exact(unsigned v) {
    if (v == 0 || (v & (v - 1)) != 0) return -1;
    int n = 0;
    while (v > 1) {
        v >>= 1;
        ++n;
    }
    return n;
}

// Swaps rows from both ends inward through a one-row buffer; with an odd height the middle row
// stays put. The caller guarantees pitch * height bytes.
void FlipRows(uint8_t* rows, int pitch, int height) {
    if (pitch <= 0 || height < 2) return;
    std::vector<uint8_t> scratch((size_t)pitch);
    for (int i = 0; i < height / 2; ++i) {
        uint8_t* a = rows + (size_t)i * pitch;
        uint8_t* b = rows + (size_t)(height - 1 - i) * pitch;
        std::memcpy(scratch.data(), a, (size_t)pitch);
        std::memcpy(a, b, (size_t)pitch);
        std::memcpy(b, scratch.data(), (size_t)pitch);
    }
}

// The upper limit also keeps the pitch within the 16 bits CImage stores: 4096 pixels of 4 bytes
// make 16384.
bool SideOk(unsigned v) { return v >= 1 && v <= kMaxImageSide; }

}  // namespace

void CImage::SetSize(int width, int height, int pitch) {
    m_width = (uint16_t)width;
    m_height = (uint16_t)height;
    m_pitch = (uint16_t)pitch;
    int lp = Log2Exact((unsigned)pitch);
    int lh = Log2Exact((unsigned)height);
    // A pitch of 128 and a height of 64 give 0x67. If either is zero or not a power of two the
    // code is 0xFF.
    m_sizeCode = (lp < 0 || lh < 0) ? 0xFF : (uint8_t)((lh << 4) | lp);
}

// A short buffer, 4-bit palettes and RGB with byte components all fall under 4.
int CImage::GetImageType(const uint8_t* data, size_t size) {
    GtxHeader h;
    if (!ReadGtxHeader(data, size, &h)) return 4;
    if (h.format == kGL_RGB && h.type == kGL_UNSIGNED_SHORT_5_6_5) return 1;
    if (h.format == kGL_RGBA &&
        (h.type == kGL_UNSIGNED_SHORT_4_4_4_4 || h.type == kGL_BYTE || h.type == kGL_UNSIGNED_BYTE))
        return 1;
    if (h.format == kGL_PALETTE8_R5_G6_B5_OES) return 0;
    return 4;
}

// Requiring all 12 bytes here lets callers compute size - 12 without wrapping below zero.
bool ReadGtxHeader(const uint8_t* data, size_t size, GtxHeader* out) {
    if (!data || size < 12) return false;
    out->format = Rd16(data);
    out->type = Rd16(data + 2);
    out->width = Rd16(data + 4);
    out->height = Rd16(data + 6);
    out->paletteCount = Rd16(data + 8);
    return true;
}

uint16_t Rgb565ToRgb5551(uint16_t v) {
    // Magenta is the transparent colour key; it is the only value whose alpha bit ends up clear.
    if (v == 0xF81F) return 0xFFFE;
    // Red and the top five green bits stay in place, the lowest green bit is dropped, blue moves
    // up one bit and bit 0 becomes opaque alpha. Pure green 0x07E0 becomes 0x07C1.
    return (uint16_t)((v & 0xFFC0) | 1 | ((v & 0x1F) << 1));
}

namespace {

// The header checks and layout of a ".gtx" file: fills out's header, format,
// bpp and pitch and gives the size of the texel data after the 12-byte
// header and the size of the palette that starts it.
bool GtxLayout(const uint8_t* file, size_t size, GtxTexture* out, uint64_t* dataSizeOut, int* paletteBytesOut) {
    GtxHeader h;
    if (!ReadGtxHeader(file, size, &h)) return false;
    if (!SideOk(h.width) || !SideOk(h.height)) return false;
    const uint64_t px = (uint64_t)h.width * h.height;
    uint64_t dataSize = 0;
    int bpp = 0, pitch = 0, paletteBytes = 0;
    unsigned upload = h.format;
    switch (h.format) {
    case kGL_ALPHA:
        bpp = 8;
        dataSize = px;
        pitch = h.width;
        break;
    case kGL_RGB:
    case kGL_RGBA:
        if (h.type == kGL_BYTE || h.type == kGL_UNSIGNED_BYTE) {
            // Bytes per pixel follow the format: 3 for RGB, 4 for RGBA.
            int bytes = h.format == kGL_RGB ? 3 : 4;
            bpp = bytes * 8;
            dataSize = px * bytes;
            pitch = h.width * bytes;
        } else if (h.type == kGL_UNSIGNED_SHORT_5_6_5 || h.type == kGL_UNSIGNED_SHORT_4_4_4_4 ||
                   h.type == 0x8034 /* 5_5_5_1 */) {
            bpp = 16;
            dataSize = px * 2;
            pitch = h.width * 2;
        } else {
            return false;
        }
        break;
    case kGL_PALETTE4_R5_G6_B5_OES:
        // Two pixels share a byte, so an odd width would end a row inside a byte and the rows
        // could not be reversed bytewise.
        if (h.width % 2) return false;
        bpp = 4;
        // Sixteen 2-byte palette entries precede the indices: 64 x 64 needs 2048 + 32 = 2080
        // bytes.
        dataSize = px / 2 + 32;
        pitch = h.width / 2;
        paletteBytes = 32;
        upload = kGL_PALETTE4_RGB5_A1_OES;
        break;
    case kGL_PALETTE8_R5_G6_B5_OES:
        bpp = 8;
        dataSize = px + 512;
        pitch = h.width;
        paletteBytes = 512;
        upload = kGL_PALETTE8_RGB5_A1_OES;
        break;
    default:
        return false;
    }
    // Trailing bytes are allowed. The output is written only past this point, so a rejected file
    // leaves it untouched.
    if (size - 12 < dataSize) return false;
    out->header = h;
    out->uploadFormat = upload;
    out->bpp = bpp;
    out->pitch = pitch;
    *dataSizeOut = dataSize;
    *paletteBytesOut = paletteBytes;
    return true;
}

// The palette to RGB5551 and the rows reversed when asked, where they lie.
void ConvertGtxData(uint8_t* data, int paletteBytes, int pitch, int height, bool flip) {
    // For unpaletted formats paletteBytes is 0, so this loop is skipped and the rows start at data
    // itself.
    for (int i = 0; i < paletteBytes / 2; ++i) {
        uint16_t v = Rgb565ToRgb5551(Rd16(&data[(size_t)i * 2]));
        data[(size_t)i * 2] = (uint8_t)v;
        data[(size_t)i * 2 + 1] = (uint8_t)(v >> 8);
    }
    if (flip) FlipRows(data + paletteBytes, pitch, height);
}

}  // namespace

bool ParseGtxTexture(const uint8_t* file, size_t size, bool flip, GtxTexture* out) {
    uint64_t dataSize = 0;
    int paletteBytes = 0;
    if (!GtxLayout(file, size, out, &dataSize, &paletteBytes)) return false;
    // Clearing the view matters when the output is reused: Texels() prefers it over data.
    out->view = nullptr;
    out->viewSize = 0;
    out->data.assign(file + 12, file + 12 + dataSize);
    ConvertGtxData(out->data.data(), paletteBytes, out->pitch, out->header.height, flip);
    return true;
}

// This changes the file bytes but leaves the header as it was, so a buffer may be parsed this way
// only once: a second pass would convert the palette again and undo the flip.
bool ParseGtxTextureInPlace(uint8_t* file, size_t size, bool flip, GtxTexture* out) {
    uint64_t dataSize = 0;
    int paletteBytes = 0;
    if (!GtxLayout(file, size, out, &dataSize, &paletteBytes)) return false;
    out->data.clear();
    ConvertGtxData(file + 12, paletteBytes, out->pitch, out->header.height, flip);
    out->view = file + 12;
    out->viewSize = (size_t)dataSize;
    return true;
}

bool ExpandPaletted(unsigned format, int width, int height, const uint8_t* data, size_t size,
                    std::vector<uint8_t>* rgba) {
    const bool eight = format == kGL_PALETTE8_RGB5_A1_OES;
    if (!eight && format != kGL_PALETTE4_RGB5_A1_OES) return false;
    if (width <= 0 || height <= 0) return false;
    const size_t entries = eight ? 256 : 16;
    const size_t px = (size_t)width * height;
    // The 4-bit indices are packed over the whole picture, not per row, so an odd pixel count
    // rounds up to a whole byte.
    const size_t need = entries * 2 + (eight ? px : (px + 1) / 2);
    if (size < need) return false;
    uint32_t pal[256];
    for (size_t i = 0; i < entries; ++i) {
        uint16_t v = Rd16(data + i * 2);
        unsigned r = (v >> 11) & 31, g = (v >> 6) & 31, b = (v >> 1) & 31, a = v & 1;
        // Copying the top bits into the low ones makes 31 expand to 255 and 16 to 132. Red sits in
        // the lowest byte, so the bytes come out in R, G, B, A order.
        pal[i] = (uint32_t)((r << 3) | (r >> 2)) | ((uint32_t)((g << 3) | (g >> 2)) << 8) |
                 ((uint32_t)((b << 3) | (b >> 2)) << 16) | ((a ? 0xFFu : 0u) << 24);
    }
    const uint8_t* idx = data + entries * 2;
    rgba->resize(px * 4);
    uint8_t* o = rgba->data();
    for (size_t i = 0; i < px; ++i) {
        // In 4-bit data the even pixel is the high half of the byte: pixel 5 is the low half of
        // byte 2.
        unsigned k = eight ? idx[i] : ((i & 1) ? (idx[i >> 1] & 15) : (idx[i >> 1] >> 4));
        uint32_t c = pal[k];
        o[i * 4 + 0] = (uint8_t)c;
        o[i * 4 + 1] = (uint8_t)(c >> 8);
        o[i * 4 + 2] = (uint8_t)(c >> 16);
        o[i * 4 + 3] = (uint8_t)(c >> 24);
    }
    return true;
}

// Both block kinds take 8 bytes. A 10 x 10 picture at 4 bpp needs 3 x 3 blocks, 72 bytes; a 4 x 4
// one still needs the minimum of 2 x 2, 32 bytes.
uint32_t PvrtcLevel0Size(uint32_t width, uint32_t height, bool twoBpp) {
    // Whole blocks cover the picture: a partial block at the edge is stored too.
    uint32_t bw = twoBpp ? (width + 7) / 8 : (width + 3) / 4;
    uint32_t bh = (height + 3) / 4;
    if (bw < 2) bw = 2;
    if (bh < 2) bh = 2;
    uint32_t perBlock = twoBpp ? (32 * 2 / 8) : (16 * 4 / 8);
    return bw * bh * perBlock;
}

bool ParsePvr(const uint8_t* file, size_t size, PvrFile* out) {
    if (!file || size < 52) return false;
    // The header stores height before width.
    out->height = Rd32(file + 4);
    out->width = Rd32(file + 8);
    out->mipCount = Rd32(file + 12);
    out->pixelFormat = Rd32(file + 16);
    out->dataSize = Rd32(file + 20);
    out->bitCount = Rd32(file + 24);
    if (!SideOk(out->width) || !SideOk(out->height)) return false;
    if (out->bitCount > 32) return false;
    if ((uint64_t)out->dataSize > size - 52) return false;
    const unsigned type = out->pixelFormat & 0xFF;
    const bool alpha = (out->pixelFormat & 0x8000) != 0;
    // Reset first, so a reused output holds no old texture. Other pixel types still return true,
    // with glFormat 0 and no data, and the caller must check for that.
    out->glFormat = 0;
    out->level0Size = 0;
    out->data.clear();
    if (type == 24 || type == 25) {
        const bool two = type == 24;
        out->glFormat = two ? (alpha ? kGL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG : kGL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG)
                            : (alpha ? kGL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : kGL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG);
        out->level0Size = PvrtcLevel0Size(out->width, out->height, two);
        // With dataSize already held within the file, this check keeps the copy below inside the
        // buffer. Smaller mip levels are not copied.
        if (out->level0Size > out->dataSize) return false;
        out->data.assign(file + 52, file + 52 + out->level0Size);
    }
    return true;
}

// ---------------------------------------------------------------------------

CIndexedImage::CIndexedImage() { m_type = 0; m_bpp = 8; }

// The result of Load is not reported; a failed load shows as width 0 and null pixels.
CIndexedImage::CIndexedImage(const uint8_t* data, size_t size) {
    m_type = 0;
    m_bpp = 8;
    Load(data, size);
}

CIndexedImage::~CIndexedImage() {
    delete[] m_pixels;
    delete[] m_mask;
    delete[] m_palettes;
}

bool CIndexedImage::Load(const uint8_t* data, size_t size) {
    delete[] m_pixels;
    delete[] m_palettes;
    // The pointers are cleared before any check, so a failed load leaves nothing for the
    // destructor to free twice.
    m_pixels = nullptr;
    m_palettes = nullptr;
    m_paletteCount = 0;
    m_flags = 0;
    m_type = 0;
    m_bpp = 8;
    SetSize(0, 0, 0);
    GtxHeader h;
    if (!ReadGtxHeader(data, size, &h)) return false;
    if (!SideOk(h.width) || !SideOk(h.height) || h.paletteCount == 0) return false;
    const uint64_t palBytes = (uint64_t)h.paletteCount * 512;
    const uint64_t px = (uint64_t)h.width * h.height;
    // All palettes, 512 bytes each, come before the indices: two palettes and 64 x 64 pixels need
    // 1024 + 4096 bytes after the header.
    if (size - 12 < palBytes + px) return false;
    m_paletteCount = h.paletteCount;
    m_palettes = new uint16_t[(size_t)h.paletteCount * 256];
    for (size_t i = 0; i < (size_t)h.paletteCount * 256; ++i) m_palettes[i] = Rd16(data + 12 + i * 2);
    m_pixels = new uint8_t[px];
    std::memcpy(m_pixels, data + 12 + palBytes, px);
    SetSize(h.width, h.height, h.width);
    return true;
}

bool CIndexedImage::LoadMaskBitmap(const uint8_t* data, size_t size) {
    GtxHeader h;
    if (!ReadGtxHeader(data, size, &h)) return false;
    const uint64_t palBytes = (uint64_t)h.paletteCount * 512;
    const uint64_t px = (uint64_t)h.width * h.height;
    // The mask must cover this image exactly.
    if (h.width != m_width || h.height != m_height || px == 0) return false;
    // The mask file has the same layout, and its palettes are skipped. The old mask is freed only
    // after every check has passed, so a bad file leaves it in place.
    if (size - 12 < palBytes + px) return false;
    delete[] m_mask;
    m_mask = new uint8_t[px];
    std::memcpy(m_mask, data + 12 + palBytes, px);
    return true;
}

// The index runs through all palettes in sequence: entry 5 of palette 1 is 261. With no palettes
// loaded the range is empty, so the null array is never touched.
void CIndexedImage::SetPaletteColor(int rgb, int index) {
    if (index < 0 || index >= (int)m_paletteCount * 256) return;
    m_palettes[index] = (uint16_t)(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x1F));
}

void CIndexedImage::MergePal(int index, const unsigned short* colours, int count) {
    const int total = (int)m_paletteCount * 256;
    for (int i = 0; i < count; ++i) {
        // Entries outside the palettes are skipped one by one, not the whole run: index -2 with
        // five colours stores the last three at 0 to 2.
        if (index + i < 0 || index + i >= total) continue;
        m_palettes[index + i] = colours[i];
    }
}

CRgbImage::CRgbImage() { m_type = 1; }

CRgbImage::CRgbImage(const uint8_t* data, size_t size, bool flip) {
    m_type = 1;
    Load(data, size, flip);
}

// Pixels supplied from outside are left to their owner.
CRgbImage::~CRgbImage() {
    if (m_ownsPixels) delete[] m_pixels;
}

bool CRgbImage::Load(const uint8_t* data, size_t size, bool flip) {
    if (m_ownsPixels) delete[] m_pixels;
    m_pixels = nullptr;
    m_ownsPixels = 0;
    m_flags = 0;
    m_type = 1;
    SetSize(0, 0, 0);
    GtxHeader h;
    if (!ReadGtxHeader(data, size, &h)) return false;
    if (!SideOk(h.width) || !SideOk(h.height)) return false;
    int bytes;
    if (h.type == kGL_UNSIGNED_SHORT_5_6_5 || h.type == kGL_UNSIGNED_SHORT_4_4_4_4) {
        bytes = 2;
    } else if (h.type == kGL_UNSIGNED_BYTE || h.type == kGL_BYTE) {
        // Bytes per pixel follow the format: RGB 3, RGBA 4.
        bytes = h.format == kGL_RGBA ? 4 : 3;
    } else {
        return false;
    }
    if (h.format != kGL_RGB && h.format != kGL_RGBA) return false;
    const uint64_t pitch = (uint64_t)h.width * bytes;
    if (pitch > 0xFFFF) return false;
    const uint64_t total = pitch * h.height;
    if (size - 12 < total) return false;
    m_hasAlpha = h.format == kGL_RGBA;
    m_bpp = (uint8_t)(bytes * 8);
    SetSize(h.width, h.height, (int)pitch);
    m_pixels = new uint8_t[total];
    std::memcpy(m_pixels, data + 12, total);
    // 32-bit pixels change from R, G, B, A to B, G, R, A bytes, which read as a little-endian word
    // are 0xAARRGGBB, the order m_color uses.
    if (bytes == 4) {
        FlipRows(m_pixels, (int)pitch, h.height);
        for (uint64_t i = 0; i < total; i += 4) {
            uint8_t t = m_pixels[i];
            m_pixels[i] = m_pixels[i + 2];
            m_pixels[i + 2] = t;
        }
    } else if (bytes == 2 && h.type == kGL_UNSIGNED_SHORT_4_4_4_4) {
        FlipRows(m_pixels, (int)pitch, h.height);
    }
    // For 32-bit and 4444 images this undoes the reversal above, so flip returns them to file
    // order; for 565 and 24-bit RGB it is the only reversal.
    if (flip) FlipRows(m_pixels, (int)pitch, h.height);
    m_ownsPixels = 1;
    return true;
}

CMutableImage::CMutableImage(unsigned width, unsigned height, int bpp) {
    m_type = 2;
    // One oversized side empties both, giving a valid image of size 0.
    if (width > kMaxImageSide || height > kMaxImageSide) width = height = 0;
    unsigned pitch = bpp <= 8 ? width : bpp <= 16 ? width * 2 : width * 4;
    m_bpp = (uint8_t)bpp;
    m_colorKey = 0xFFFFFFFFu;
    SetSize((int)width, (int)height, (int)pitch);
    // The extra byte keeps the allocation from being empty, and the parentheses zero-fill it. At
    // 16 bpp, 64 x 32 has a pitch of 128 and takes 4097 bytes.
    m_pixels = new uint8_t[(size_t)pitch * height + 1]();
    m_ownsPixels = 1;
}

// Wraps the caller's pixels without copying, so that buffer must outlive the image.
CMutableImage::CMutableImage(unsigned width, unsigned height, unsigned pitch, int bpp, void* pixels) {
    m_type = 2;
    m_bpp = (uint8_t)bpp;
    m_hasAlpha = 0;
    m_colorKey = 0xFFFFFFFFu;
    SetSize((int)width, (int)height, (int)pitch);
    m_pixels = (uint8_t*)pixels;
    m_ownsPixels = 0;
}

// m_pOwned goes first; the base destructor then frees the pixels only if this image owns them.
CMutableImage::~CMutableImage() { delete m_pOwned; }
