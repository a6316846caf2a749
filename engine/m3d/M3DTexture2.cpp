/*
 * Turns ".gtx" and ".pvr" files, raw pixels or single cells of an atlas into OpenGL ES textures.
 * The file constructor opens a stream and picks a loader by the end of the stored name. LoadGtx
 * checks header and length before it touches GL, while LoadPVR creates its GL name as soon as the
 * header is read. Where the context lacks a compressed format, the pixels are expanded on the CPU
 * and uploaded as RGBA. Each object holds one GL name in m_nGLName, which the destructor deletes.
 * Loading needs a current GL context and leaves the new texture bound.
 */
#include "engine/m3d/M3DTexture2.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/m3d/M3DGL.h"
#include "src/system/AssetReport.h"
#include "src/system/Stream.h"

using namespace m3dgl;

namespace {

// Marks an object that has no GL texture yet; CutCell tests for it before it deletes the texture
// it replaces.
const unsigned kNoTexture = 0xFFFFFFFFu;

// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters:
// bytes 34 12 give 0x1234.
uint16_t LE16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
uint32_t LE32(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift, as shifting a promoted int by 24 could
    // run into the sign bit.
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Takes 12 bytes from the stream, six little-endian 16-bit fields. On a short read it returns
// false and leaves h unwritten, so callers must not look at h then.
bool ReadHeader(CStream& s, TextureHeader* h) {
    uint8_t b[12];
    if (s.Read(b, 12) != 12) return false;
    h->format = LE16(b);
    h->type = LE16(b + 2);
    h->width = LE16(b + 4);
    h->height = LE16(b + 6);
    h->reserved0 = LE16(b + 8);
    h->reserved1 = LE16(b + 10);
    return true;
}

bool Is16BitType(unsigned type) {
    return type == UNSIGNED_SHORT_5_6_5 || type == UNSIGNED_SHORT_4_4_4_4 || type == UNSIGNED_SHORT_5_5_5_1;
}

// Bytes a pixel for an RGB/RGBA ".gtx", 0 when the format is not one of them.
int PixelSize(unsigned format, unsigned type) {
    if (format != RGB && format != RGBA) return 0;
    if (Is16BitType(type)) return 2;
    if (type == 0x1400 /* GL_BYTE */ || type == UNSIGNED_BYTE) return format == RGB ? 3 : 4;
    return 0;
}

// Bounding both sides keeps the later size products and the casts to int far from overflow, so
// callers test this before they compute a size.
bool SideOk(int w, int h) { return w >= 1 && h >= 1 && w <= kM3DMaxTextureSide && h <= kM3DMaxTextureSide; }

// Expands an 8-bit paletted image (256 16-bit entries, then one index a
// pixel) to RGBA8888 for contexts without paletted textures. R5G6B5 entries
// are opaque; R5G5B5A1 entries carry their alpha bit.
std::vector<uint8_t> ExpandPalette8(unsigned format, const uint8_t* data, int w, int h) {
    // The caller must supply 512 + w * h bytes in data; nothing here checks the length. Four bytes
    // are written for each index.
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    uint8_t pal[256][4];
    for (int i = 0; i < 256; ++i) {
        unsigned e = LE16(data + 2 * i);
        if (format == PALETTE8_R5_G6_B5_OES) {
            // Scales a 5-bit channel to 0..255, rounding down: 31 gives 255, and 16 gives 16 * 255
            // / 31 = 131.
            pal[i][0] = (uint8_t)(((e >> 11) & 31) * 255 / 31);
            pal[i][1] = (uint8_t)(((e >> 5) & 63) * 255 / 63);
            pal[i][2] = (uint8_t)((e & 31) * 255 / 31);
            pal[i][3] = 255;
        } else {
            pal[i][0] = (uint8_t)(((e >> 11) & 31) * 255 / 31);
            pal[i][1] = (uint8_t)(((e >> 6) & 31) * 255 / 31);
            pal[i][2] = (uint8_t)(((e >> 1) & 31) * 255 / 31);
            pal[i][3] = (e & 1) ? 255 : 0;
        }
    }
    const uint8_t* idx = data + 512;
    for (size_t p = 0; p < (size_t)w * h; ++p) std::memcpy(&rgba[4 * p], pal[idx[p]], 4);
    return rgba;
}

}  // namespace

// The rendering layer's PVRTC decoder, used when the context has no PVRTC
// support. Referenced weakly: programs without the rendering layer (tools,
// fuzzers) link without it and then upload no PVRTC image.
bool PvrtcDecode(const uint8_t* data, size_t size, int width, int height, bool twoBpp, std::vector<uint8_t>* rgba)
    __attribute__((weak));

namespace {

// An unresolved weak function has a null address, so this must be asked before PvrtcDecode is
// called.
bool HavePvrtcDecoder() { return &PvrtcDecode != nullptr; }

}  // namespace

bool supportMipMaps(int filter) { return filter >= 0x2700 && filter <= 0x2703; }

// Sets the filters of the texture now bound. It has to run before level 0 is uploaded, because GL
// builds automatic mip levels at the moment that level is specified. On a context above version 1
// the minification filter is replaced by LINEAR, which needs no further levels.
void setupMipMapAndFiltering(int minFilter, int magFilter, MIPMAP_METHOD method) {
    if (gl().GetVersion() > 1) minFilter = LINEAR;
    gl().TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, minFilter);
    gl().TexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, magFilter);
    if (method == MIPMAP_GL && (supportMipMaps(minFilter) || supportMipMaps(magFilter)))
        gl().TexParameteri(TEXTURE_2D, GENERATE_MIPMAP, 1);
    else
        gl().TexParameteri(TEXTURE_2D, GENERATE_MIPMAP, 0);
}

// Converts an R5G6B5 entry to R5G5B5A1. Red and the upper five green bits stay in place, blue
// moves up one bit over the lowest green bit, and bit 0 becomes a set alpha: 0x07E0 gives 0x07C0 |
// 0x01 = 0x07C1. The key colour 0xF81F alone gets alpha 0 and becomes 0xF83E, the same red and
// blue with bit 0 clear.
uint16_t M3DColourKeyPaletteEntry(uint16_t e) {
    if (e == 0xF81F) return 0xF83E;
    return (uint16_t)((e & ~0x3F) | ((e * 2 + 1) & 0x3F));
}

// Bytes of one PVRTC level. blockBits acts as the number of pixels in a block, four rows high, so
// 4 bits a pixel with 16 gives 8 bytes a block. A 256x256 level is then 64 * 64 * 8 = 32768 bytes.
uint32_t M3DPvrLevelSize(uint32_t w, uint32_t h, uint32_t blockWidth, uint32_t bpp, uint32_t blockBits) {
    uint64_t bw = w / blockWidth, bh = h / 4;
    // A level takes at least 2x2 blocks however small it is: at 4 bits a pixel a 1x1 level still
    // occupies 2 * 2 * 8 = 32 bytes.
    if (bw < 2) bw = 2;
    if (bh < 2) bh = 2;
    uint64_t size = bw * bh * ((uint64_t)bpp * blockBits / 8);
    // Saturates instead of wrapping, so an excessive size fails the caller's comparison with the
    // remaining data.
    return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : (uint32_t)size;
}

void CM3DTexture2::ClearFields() {
    m_nWidth = m_nHeight = 0;
    m_szName[0] = 0;
    m_nGLName = kNoTexture;
    m_bAlpha = false;
    m_nUploadedLevels = 0;
}

// Null counts as an empty name, and a name longer than the field is cut but stays terminated.
void CM3DTexture2::SetName(const char* name) {
    if (!name) name = "";
    std::snprintf(m_szName, sizeof m_szName, "%s", name);
}

// Cuts at the first backslash, not the last: "a\b\c.gtx" is stored as "b\c.gtx". Without a
// backslash the whole string is kept.
void CM3DTexture2::SetNameAfterBackslash(const char* file) {
    if (!file) file = "";
    const char* bs = std::strchr(file, '\\');
    SetName(bs ? bs + 1 : file);
}

CM3DTexture2::CM3DTexture2(const char* file, bool colourKey, int minFilter, int magFilter, MIPMAP_METHOD method,
                           bool flip) {
    ClearFields();
    SetNameAfterBackslash(file);
    CMemoryStream* stream = new CMemoryStream(file ? file : "");
    // An empty stream is reported but still handed to a loader, whose header read then fails and
    // leaves the object without an image.
    if (stream->GetLength() <= 0)
        ReportAssetProblem("texture", file ? file : "", "missing");
    size_t n = std::strlen(m_szName);
    // The comparison is case-sensitive and looks at the stored name, so names not ending in
    // lower-case "pvr" go to LoadGtx.
    if (n >= 3 && std::strcmp(m_szName + n - 3, "pvr") == 0) {
        // LoadPVR closes and deletes the stream itself, whereas LoadGtx only closes it; deleting
        // it here as well would free it twice.
        LoadPVR(stream, minFilter, magFilter);
        return;
    }
    LoadGtx(stream, colourKey, minFilter, magFilter, method, flip);
    delete stream;
}

void CM3DTexture2::LoadGtx(CStream* stream, bool colourKey, int minFilter, int magFilter, MIPMAP_METHOD method,
                           bool flip) {
    TextureHeader h;
    if (!ReadHeader(*stream, &h)) {
        stream->Close();
        return;  // empty or short file: a texture without image
    }
    const bool paletted = h.format == PALETTE8_R5_G6_B5_OES;
    // A paletted image has one index byte a pixel. The pixel formats go through PixelSize, where 0
    // means unsupported.
    const int pixelSize = paletted ? 1 : PixelSize(h.format, h.type);
    if (pixelSize == 0 || !SideOk(h.width, h.height)) {
        char problem[96];
        std::snprintf(problem, sizeof problem, "damaged: unsupported or oversized texture (format 0x%x, %dx%d)",
                      h.format, h.width, h.height);
        ReportAssetProblem("texture", m_szName, problem);
        stream->Close();
        return;
    }
    const size_t row = (size_t)h.width * pixelSize;
    const size_t start = paletted ? 512 : 0;
    // A paletted file stores 512 bytes of palette before the indices. A 64x32 image needs 512 +
    // 2048 = 2560 bytes that way, and 8192 as 8-bit RGBA.
    const size_t size = start + row * h.height;
    const int remaining = stream->GetLength() - stream->GetPosition();
    // Checked before the buffer is allocated, so a header that promises more than the file holds
    // ends here, with the size fields still 0.
    if (remaining < 0 || (size_t)remaining < size) {
        ReportAssetProblem("texture", m_szName, "damaged: truncated texture data");
        stream->Close();
        return;
    }
    std::vector<uint8_t> data(size);
    stream->Read(data.data(), (int)size);
    stream->Close();
    m_nWidth = h.width;
    m_nHeight = h.height;
    m_bAlpha = h.format == RGBA;
    if (flip) {
        std::vector<uint8_t> tmp(row);
        // Swaps rows from both ends towards the middle; with five rows, 0 and 4 then 1 and 3
        // change places and row 2 stays. The start offset keeps the palette out of it.
        for (int i = 0; i < h.height / 2; ++i) {
            uint8_t* a = data.data() + start + row * i;
            uint8_t* b = data.data() + start + row * (h.height - 1 - i);
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
    }
    unsigned format = h.format;
    // Rewrites the palette in place. Both entry formats take 16 bits, so size and the index offset
    // remain valid; only the local format changes, and h.format keeps the file's value.
    if (colourKey && paletted) {
        for (int i = 0; i < 256; ++i) {
            uint16_t e = M3DColourKeyPaletteEntry(LE16(&data[2 * i]));
            data[2 * i] = (uint8_t)e;
            data[2 * i + 1] = (uint8_t)(e >> 8);
        }
        format = PALETTE8_RGB5_A1_OES;
    }
    unsigned name = 0;
    gl().GenTextures(1, &name);
    gl().BindTexture(TEXTURE_2D, name);
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_S, REPEAT);
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_T, REPEAT);
    if (!paletted) {
        setupMipMapAndFiltering(minFilter, magFilter, method);
        gl().PixelStorei(UNPACK_ALIGNMENT, 1);  // rows are tightly packed
        if (method == MIPMAP_MANUAL)
            GenerateManualMipMapsAndLoadToGL((char*)data.data(), h);
        else
            gl().TexImage2D(TEXTURE_2D, 0, h.format, h.width, h.height, 0, h.format, h.type, data.data());
    } else {
        // Automatic mip generation is switched off for paletted images, whatever method the caller
        // asked for.
        setupMipMapAndFiltering(minFilter, magFilter, MIPMAP_NONE);
        if (gl().HasExtension("GL_OES_compressed_paletted_texture")) {
            // The byte count covers the palette and the indices, which GL expects as one block.
            gl().CompressedTexImage2D(TEXTURE_2D, 0, format, h.width, h.height, 0, (int)size, data.data());
        } else {
            // No paletted textures (Mesa): upload the expanded pixels.
            std::vector<uint8_t> rgba = ExpandPalette8(format, data.data(), h.width, h.height);
            gl().PixelStorei(UNPACK_ALIGNMENT, 1);
            gl().TexImage2D(TEXTURE_2D, 0, RGBA, h.width, h.height, 0, RGBA, UNSIGNED_BYTE, rgba.data());
        }
    }
    m_nGLName = name;
    WarmUpDraw();
}

// Uploads pixels the caller already has in memory, as they are. The rows must be tightly packed
// and match glFormat and glType; the sides are not checked, and the stored size keeps only their
// low 16 bits.
CM3DTexture2::CM3DTexture2(const void* pixels, int width, int height, const char* name, int glFormat, int glType,
                           int minFilter, int magFilter, MIPMAP_METHOD method) {
    ClearFields();
    m_nWidth = (uint16_t)width;
    m_nHeight = (uint16_t)height;
    SetNameAfterBackslash(name);
    m_bAlpha = (unsigned)glFormat == RGBA;
    unsigned tex = 0;
    gl().GenTextures(1, &tex);
    gl().BindTexture(TEXTURE_2D, tex);
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_S, REPEAT);
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_T, REPEAT);
    setupMipMapAndFiltering(minFilter, magFilter, method);
    gl().PixelStorei(UNPACK_ALIGNMENT, 1);
    gl().TexImage2D(TEXTURE_2D, 0, glFormat, width, height, 0, glFormat, glType, pixels);
    m_nGLName = tex;
    WarmUpDraw();
}

CM3DTexture2::CM3DTexture2(const void*, const void*, int, int, int, int, GXTexFmt, const char* name) {
    ClearFields();
    SetName(name ? name : "--DataLoad--");
}

// An object without an image still passes kNoTexture here; GL ignores names that belong to no
// texture.
CM3DTexture2::~CM3DTexture2() { gl().DeleteTextures(1, &m_nGLName); }

// Draws one tiny line with the texture just bound, so the texture is used once at load time. It
// leaves TEXTURE_2D and the vertex and coordinate arrays enabled and the normal array disabled, so
// later drawing code has to set its own state.
void CM3DTexture2::WarmUpDraw() {
    // Static because GL keeps the pointers after the call. The values are 16.16 fixed point, so
    // the 1 is 1/65536 of a unit.
    static const int verts[6] = {0, 0, 0, 0, 0, 1};
    static const int coords[4] = {0, 0, 100, 100};
    gl().Enable(TEXTURE_2D);
    gl().EnableClientState(VERTEX_ARRAY);
    gl().EnableClientState(TEXTURE_COORD_ARRAY);
    gl().DisableClientState(NORMAL_ARRAY);
    gl().VertexPointer(3, FIXED, 0, verts);
    gl().TexCoordPointer(2, FIXED, 0, coords);
    gl().DrawArrays(LINES, 0, 2);
}

// Takes ownership of the stream and deletes it whether or not the header could be read. The pixel
// data is copied first, so all the GL work below runs from memory.
void CM3DTexture2::LoadPVR(CStream* stream, int minFilter, int magFilter) {
    m_nUploadedLevels = 0;
    uint8_t hb[52];
    bool ok = stream && stream->Read(hb, 52) == 52;
    uint32_t height = 0, width = 0, mips = 0, flags = 0, dataSize = 0, bpp = 0;
    std::vector<uint8_t> data;
    if (ok) {
        height = LE32(hb + 4);
        width = LE32(hb + 8);
        mips = LE32(hb + 12);
        flags = LE32(hb + 16);
        dataSize = LE32(hb + 20);
        bpp = LE32(hb + 24);
        const int remaining = stream->GetLength() - stream->GetPosition();
        // Never read more than the file holds, whatever the header claims.
        uint32_t avail = remaining > 0 ? (uint32_t)remaining : 0;
        if (dataSize > avail) dataSize = avail;
        data.resize(dataSize);
        if (dataSize) stream->Read(data.data(), (int)dataSize);
    }
    if (stream) {
        stream->Close();
        delete stream;
    }
    if (!ok) return;
    unsigned name = 0;
    gl().GenTextures(1, &name);
    gl().BindTexture(TEXTURE_2D, name);
    // Stored before the type is checked: a file of another type leaves an object with a GL name
    // but no image, and m_nUploadedLevels stays 0.
    m_nGLName = name;
    const uint32_t type = flags & 0xFF;
    const bool alpha = (flags & 0x8000) != 0;
    uint32_t blockWidth, blockBits;
    unsigned glFormat;
    if (type == 0x18) {
        blockWidth = 8;
        blockBits = 32;
        glFormat = alpha ? COMPRESSED_RGBA_PVRTC_2BPPV1_IMG : COMPRESSED_RGB_PVRTC_2BPPV1_IMG;
    } else if (type == 0x19) {
        blockWidth = 4;
        blockBits = 16;
        glFormat = alpha ? COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : COMPRESSED_RGB_PVRTC_4BPPV1_IMG;
    } else {
        return;
    }
    // A side too large for int is turned into 0, which SideOk refuses. The limit on bpp keeps the
    // level sizes within range.
    if (!SideOk((int)(width > 0x7FFFFFFF ? 0 : width), (int)(height > 0x7FFFFFFF ? 0 : height)) || bpp > 32) {
        ReportAssetProblem("texture", m_szName, "damaged: implausible PVR header");
        return;
    }
    m_bAlpha = alpha;
    m_nWidth = (uint16_t)width;
    m_nHeight = (uint16_t)height;
    if (!gl().HasExtension("GL_IMG_texture_compression_pvrtc")) {
        // No PVRTC support (Mesa): decode level 0 to RGBA and upload that
        // alone, with filters that need no further levels.
        std::vector<uint8_t> rgba;
        // The order matters, as the decoder may only be called when it is linked in. If it is
        // absent or returns false, no image is uploaded and m_nUploadedLevels stays 0.
        if (HavePvrtcDecoder() &&
            PvrtcDecode(data.data(), data.size(), (int)width, (int)height, type == 0x18, &rgba)) {
            gl().PixelStorei(UNPACK_ALIGNMENT, 1);
            gl().TexImage2D(TEXTURE_2D, 0, RGBA, (int)width, (int)height, 0, RGBA, UNSIGNED_BYTE, rgba.data());
            m_nUploadedLevels = 1;
        }
        gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_S, REPEAT);
        gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_T, REPEAT);
        setupMipMapAndFiltering(minFilter, magFilter, MIPMAP_NONE);
        return;
    }
    uint32_t w = width, h = height;
    size_t offset = 0;
    // A file has at most one level per halving of its longer side.
    const uint32_t maxLevels = 13;
    // mips counts the levels after the first, hence the <=; a value of 0 still uploads level 0.
    // For 256x256 at 4 bits a pixel the levels start at offsets 0, 32768 and 40960.
    for (uint32_t level = 0; level <= mips && level < maxLevels; ++level) {
        uint32_t size = M3DPvrLevelSize(w, h, blockWidth, bpp, blockBits);
        // Every accepted size fitted into the rest of the data, so offset never passes data.size()
        // and the subtraction cannot wrap. A bpp of 0 gives size 0 and ends the loop too.
        if (size == 0 || size > data.size() - offset) break;  // the rest of the chain is missing
        gl().CompressedTexImage2D(TEXTURE_2D, (int)level, glFormat, (int)w, (int)h, 0, (int)size,
                                  data.data() + offset);
        // Reads the error flag and drops it, so that an error from this upload does not surface at
        // a later, unrelated check.
        gl().GetError();
        ++m_nUploadedLevels;
        offset += size;
        // Each side halves on its own and stops at 1: 8x2 is followed by 4x1, then 2x1.
        w = w / 2 > 1 ? w / 2 : 1;
        h = h / 2 > 1 ? h / 2 : 1;
    }
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_S, REPEAT);
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_T, REPEAT);
    // With a stored chain the filters are set directly, so a mip-mapping minFilter survives on
    // contexts above version 1, where setupMipMapAndFiltering would replace it.
    if (mips != 0) {
        gl().TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, minFilter);
        gl().TexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, magFilter);
    } else {
        setupMipMapAndFiltering(minFilter, magFilter, MIPMAP_NONE);
    }
}

// Uploads level 0 for any format, then builds each smaller level from the one before it. The
// caller must have bound the texture and set the unpack alignment to 1.
void CM3DTexture2::GenerateManualMipMapsAndLoadToGL(char* pixels, const TextureHeader& h) {
    gl().TexImage2D(TEXTURE_2D, 0, h.format, h.width, h.height, 0, h.format, h.type, pixels);
    // CPU levels are built only for what the box filter understands: a
    // square image of 8-bit RGBA pixels.
    if (h.format != RGBA || PixelSize(h.format, h.type) != 4 || h.width != h.height || h.width < 2) return;
    int width = h.width;
    std::vector<uint8_t> prev((const uint8_t*)pixels, (const uint8_t*)pixels + (size_t)width * width * 4);
    int prevSize = width;
    // Runs down to the 1x1 level. From width 64, levels 32 and 16 are averaged, while 8, 4, 2 and
    // 1 get the constant colour below.
    for (int i = 1; (width >> i) >= 1; ++i) {
        int s = width >> i;
        std::vector<uint8_t> lvl((size_t)s * s * 4);
        if (s <= 8 || prevSize < 2 * s) {
            for (size_t p = 0; p < lvl.size(); p += 4) {
                lvl[p] = 255;
                lvl[p + 1] = 255;
                lvl[p + 2] = 255;
                lvl[p + 3] = 114;
            }
        } else {
            for (int y = 0; y < s; ++y)
                for (int x = 0; x < s; ++x)
                    for (int c = 0; c < 4; ++c) {
                        // Averages a 2x2 block of the previous level for each channel, rounding
                        // down: 10, 11, 11 and 11 sum to 43 and give 10. With an odd previous size
                        // the last row and column are left out.
                        int sum = prev[((size_t)(2 * y) * prevSize + 2 * x) * 4 + c] +
                                  prev[((size_t)(2 * y) * prevSize + 2 * x + 1) * 4 + c] +
                                  prev[((size_t)(2 * y + 1) * prevSize + 2 * x) * 4 + c] +
                                  prev[((size_t)(2 * y + 1) * prevSize + 2 * x + 1) * 4 + c];
                        lvl[((size_t)y * s + x) * 4 + c] = (uint8_t)(sum >> 2);
                    }
        }
        gl().TexImage2D(TEXTURE_2D, i, h.format, s, s, 0, h.format, h.type, lvl.data());
        // The level just uploaded becomes the source of the next one.
        prev.swap(lvl);
        prevSize = s;
    }
}

// Cuts one 64x32 cell out of an atlas and makes it this object's texture. The stream is closed on
// every path but stays the caller's to delete. On failure it returns before touching GL, so the
// earlier texture remains. Paletted atlases are refused, as PixelSize returns 0 for them.
void CM3DTexture2::CutCell(CStream& stream, int x0, int rowTop, int, int index, int columns, bool flip,
                           int minFilter, int magFilter, MIPMAP_METHOD method, int cellPitchX, int cellPitchY) {
    (void)rowTop;
    (void)x0;
    TextureHeader h;
    if (!ReadHeader(stream, &h)) {
        stream.Close();
        return;
    }
    const int px = PixelSize(h.format, h.type);
    if (px == 0 || !SideOk(h.width, h.height) || columns < 1 || index < 0) {
        stream.Close();
        return;
    }
    const size_t size = (size_t)h.width * h.height * px;
    const int remaining = stream.GetLength() - stream.GetPosition();
    if (remaining < 0 || (size_t)remaining < size) {
        stream.Close();
        return;
    }
    std::vector<uint8_t> atlas(size);
    stream.Read(atlas.data(), (int)size);
    stream.Close();
    // Cells are numbered row by row. With 9 columns and a pitch of 50x35, index 11 is column 2,
    // row 1, so x is 102 and, unflipped, firstRow is 37.
    const int col = index % columns, row = index / columns;
    const int x = cellPitchX * col + 2;
    const int cellW = 64, cellH = 32;
    int firstRow;
    if (!flip) firstRow = cellPitchY * row + 2;
    else firstRow = h.height - cellPitchY * (row + 1) - 2;
    // A cell outside the atlas is skipped.
    if (x < 0 || x + cellW > h.width || firstRow < 0 || firstRow + cellH > h.height) {
        std::printf("M3DTexture2: atlas cell %d lies outside the %dx%d image\n", index, h.width, h.height);
        return;
    }
    std::vector<uint8_t> cut((size_t)cellW * cellH * px);
    for (int r = 0; r < cellH; ++r) {
        // A flipped cell is also turned over while it is copied, so source row 0 lands in row 31.
        int dst = flip ? cellH - 1 - r : r;
        std::memcpy(&cut[(size_t)dst * cellW * px], &atlas[((size_t)(firstRow + r) * h.width + x) * px],
                    (size_t)cellW * px);
    }
    unsigned name = 0;
    gl().GenTextures(1, &name);
    gl().BindTexture(TEXTURE_2D, name);
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_S, REPEAT);
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_T, REPEAT);
    setupMipMapAndFiltering(minFilter, magFilter, method);
    gl().PixelStorei(UNPACK_ALIGNMENT, 1);
    gl().TexImage2D(TEXTURE_2D, 0, h.format, cellW, cellH, 0, h.format, h.type, cut.data());
    // The old texture goes only after its replacement has been created and filled.
    if (m_nGLName != kNoTexture) gl().DeleteTextures(1, &m_nGLName);
    m_nGLName = name;
}

// Cells lie 72x50 apart here, and the caller gives the number of columns.
void CM3DTexture2::ReCreateTexture(CStream& stream, const char*, int index, int columns, int, bool flip,
                                   int minFilter, int magFilter, MIPMAP_METHOD method) {
    CutCell(stream, 0, 0, 0, index, columns, flip, minFilter, magFilter, method, 72, 50);
}

// Uses a fixed grid of 9 columns with cells 50x35 apart.
void CM3DTexture2::ReCreateTexture2(CStream& stream, const char*, int index, int, int, bool flip, int minFilter,
                                    int magFilter, MIPMAP_METHOD method) {
    CutCell(stream, 0, 0, 0, index, 9, flip, minFilter, magFilter, method, 50, 35);
}

// Wrap modes belong to the texture object, so it has to be bound first, and it stays bound
// afterwards.
void CM3DTexture2::SetRepeatMode(int wrapS, int wrapT) {
    gl().BindTexture(TEXTURE_2D, m_nGLName);
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_S, wrapS);
    gl().TexParameterx(TEXTURE_2D, TEXTURE_WRAP_T, wrapT);
}
