// Image family: GL textures (CGLImage) and software images kept in memory
// (CIndexedImage, CRgbImage, CMutableImage), the ".gtx" and ".pvr" readers and
// the small image cache CImageFileManager.
//
// The file readers parse into memory first (ParseGtxTexture, ParsePvr and the
// software image readers work on byte buffers and need no GL context); only
// CGLImage uploads the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/m3d/M3DTexture2.h"

class CStream;

// GL enumerants used by the image formats (values as GL defines them).
enum {
    kGL_BYTE = 0x1400,
    kGL_UNSIGNED_BYTE = 0x1401,
    kGL_ALPHA = 0x1906,
    kGL_RGB = 0x1907,
    kGL_RGBA = 0x1908,
    kGL_UNSIGNED_SHORT_4_4_4_4 = 0x8033,
    kGL_UNSIGNED_SHORT_5_6_5 = 0x8363,
    kGL_PALETTE4_R5_G6_B5_OES = 0x8B92,
    kGL_PALETTE4_RGB5_A1_OES = 0x8B94,
    kGL_PALETTE8_R5_G6_B5_OES = 0x8B97,
    kGL_PALETTE8_RGB5_A1_OES = 0x8B99,
    kGL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG = 0x8C00,
    kGL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG = 0x8C01,
    kGL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG = 0x8C02,
    kGL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG = 0x8C03,
    kGL_LINEAR = 0x2601,
};

// Largest width or height any image reader accepts.
enum { kMaxImageSide = 4096 };

class CImage {
public:
    CImage() {}
    virtual ~CImage() {}
    virtual int GetWidth() { return m_width; }
    virtual int GetHeight() { return m_height; }

    // Stores the size and the size code ((log2 h << 4) | log2 pitch, or 0xFF).
    void SetSize(int width, int height, int pitch);

    // Classifies a ".gtx" stream: 1 RGB, 0 indexed, 4 anything else. The stream
    // is left at position 0.
    static int GetImageType(CStream& stream);
    static int GetImageType(const uint8_t* data, size_t size);

    int m_type = 0;
    uint8_t m_hasAlpha = 0;
    uint8_t m_bpp = 0;
    uint8_t m_flags = 0;  // bit 1: colour key in force
    uint8_t m_sizeCode = 0xFF;
    uint32_t m_colorKey = 0;
    uint8_t* m_pixels = nullptr;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    uint16_t m_pitch = 0;

    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
};

// ".gtx" header, 12 bytes little-endian.
struct GtxHeader {
    uint16_t format;
    uint16_t type;
    uint16_t width;
    uint16_t height;
    uint16_t paletteCount;
};
bool ReadGtxHeader(const uint8_t* data, size_t size, GtxHeader* out);

// A ".gtx" file parsed the way the texture loader reads it.
struct GtxTexture {
    GtxHeader header{};
    unsigned uploadFormat = 0;  // format passed to GL (paletted: the RGB5_A1 form)
    int bpp = 0;
    int pitch = 0;
    std::vector<uint8_t> data;  // paletted: palette converted to RGB5551, then indices
    // Parsed in place: the texel data inside the caller's file bytes (data
    // stays empty).
    const uint8_t* view = nullptr;
    size_t viewSize = 0;
    const uint8_t* Texels() const { return view ? view : data.data(); }
    size_t TexelBytes() const { return view ? viewSize : data.size(); }
};
// Validates the header and the data size (sides 1..4096, enough bytes), converts
// the palette and reverses the rows when `flip` is set. False on bad input.
bool ParseGtxTexture(const uint8_t* file, size_t size, bool flip, GtxTexture* out);
// The same without a copy: converts and flips inside `file`, which the
// texture then points into (valid while those bytes live).
bool ParseGtxTextureInPlace(uint8_t* file, size_t size, bool flip, GtxTexture* out);

// RGB565 palette entry to RGB5551 (0xF81F becomes transparent white 0xFFFE).
uint16_t Rgb565ToRgb5551(uint16_t v);
// Expands OES paletted data (RGB5551 palette + indices, as in GtxTexture::data)
// to RGBA8888 rows. False when the data is too short.
bool ExpandPaletted(unsigned format, int width, int height, const uint8_t* data, size_t size,
                    std::vector<uint8_t>* rgba);

// ".pvr" legacy header (52 bytes) and level-0 data.
struct PvrFile {
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t mipCount = 0;
    uint32_t pixelFormat = 0;  // low 8 bits: 24 PVRTC 2 bpp, 25 PVRTC 4 bpp; 0x8000 alpha
    uint32_t dataSize = 0;
    uint32_t bitCount = 0;
    unsigned glFormat = 0;   // PVRTC GL format, 0 for an unsupported pixel type
    uint32_t level0Size = 0;
    std::vector<uint8_t> data;  // level 0 (level0Size bytes) for a supported type
};
// Reads the header and level 0. For pixel types 24/25 the data must hold the
// computed level-0 size. False on a short or implausible file.
bool ParsePvr(const uint8_t* file, size_t size, PvrFile* out);
// Level-0 size of a PVRTC texture: blocks of 8x4 or 4x4 covering the picture
// (a partial block at an edge counts whole), at least 2 x 2 blocks.
uint32_t PvrtcLevel0Size(uint32_t width, uint32_t height, bool twoBpp);

class CGLImage : public CImage {
public:
    CGLImage();
    // Loads a ".gtx" (pvr = false) or ".pvr" texture from the stream's current start.
    CGLImage(CStream& stream, bool flip, int minFilter, int magFilter, MIPMAP_METHOD method, float scale,
             bool pvr = false);
    // Same from bytes in memory.
    CGLImage(const uint8_t* data, size_t size, bool flip, int minFilter, int magFilter, MIPMAP_METHOD method,
             float scale, bool pvr = false);
    // Empty size x size render target filled with zero bytes.
    CGLImage(int size, unsigned short format, unsigned short type, int minFilter, int magFilter,
             MIPMAP_METHOD method);
    ~CGLImage() override;

    int GetWidth() override;
    int GetHeight() override;
    bool IsNull() const { return m_null != 0; }
    unsigned GetTexture() const { return m_texture; }

    static CGLImage* CreateImage(CStream& stream);
    static CGLImage* CreateImage(const char* name);

    // Idle images give their storage back. An image loaded whole from a
    // named ".gtx" game file (without mip-maps) knows its name and starts
    // parked: its texels reach the GL on its first draw. Another image may be
    // told its name. When such an image has
    // not been drawn for `kParkAfterPasses` 2D passes its texture keeps its
    // GL name but shrinks to one texel, and the next draw loads it again
    // from the resource. Draws take the texture through TextureForDraw().
    enum { kParkAfterPasses = 90 };
    void SetSource(const char* name, bool flip);
    unsigned TextureForDraw();
    bool IsParked() const { return m_parked; }
    // Counts one 2D pass and parks the images idle for more than
    // `parkAfter` passes.
    static void NextDrawPass(unsigned parkAfter = kParkAfterPasses);
    // Parks at once every image last drawn `passes` or more 2D passes ago
    // (0: every image; 2 keeps what the current and the previous pass drew),
    // e.g. before a large load, so that the art of the screens left behind
    // is not resident next to what is loaded. Each comes back when drawn.
    static void ParkIdle(unsigned passes);

    uint32_t m_texture = 0;
    float m_scale = 1.0f;
    uint8_t m_null = 1;

private:
    void LoadGtx(const uint8_t* data, size_t size, bool flip, int minFilter, int magFilter, MIPMAP_METHOD method);
    // Makes the texture from a parsed file (null: an empty image); with
    // `onFirstDraw` it starts parked and its texels are given on its first draw.
    void SetUpGtx(const GtxTexture* parsed, int minFilter, int magFilter, MIPMAP_METHOD method, bool onFirstDraw);
    // One clear texel for the bound texture.
    void UploadPlaceholder();
    // Hands the parsed texels to the bound texture; false when nothing was given.
    bool UploadGtx(const GtxTexture& tex);
    void LoadPvr(const uint8_t* data, size_t size);
    void Park();
    void Restore();

    std::string m_source;
    bool m_flip = false;
    bool m_parked = false;
    unsigned m_lastDrawPass = 0;
};

class CIndexedImage : public CImage {
public:
    CIndexedImage();
    explicit CIndexedImage(CStream& stream);
    CIndexedImage(const uint8_t* data, size_t size);
    ~CIndexedImage() override;

    // Parses a paletted ".gtx" image; false (and an empty image) on bad input.
    bool Load(const uint8_t* data, size_t size);
    void LoadMaskBitmap(CStream& stream);
    bool LoadMaskBitmap(const uint8_t* data, size_t size);
    void SetPaletteColor(int rgb, int index);
    void MergePal(int index, const unsigned short* colours, int count);

    uint16_t m_paletteCount = 0;
    uint8_t* m_mask = nullptr;
    uint16_t* m_palettes = nullptr;
};

class CRgbImage : public CImage {
public:
    CRgbImage();
    CRgbImage(CStream& stream, bool flip);
    CRgbImage(const uint8_t* data, size_t size, bool flip);
    ~CRgbImage() override;

    bool Load(const uint8_t* data, size_t size, bool flip);

    uint8_t m_ownsPixels = 0;
};

class CMutableImage : public CRgbImage {
public:
    CMutableImage(unsigned width, unsigned height, int bpp);
    CMutableImage(unsigned width, unsigned height, unsigned pitch, int bpp, void* pixels);
    ~CMutableImage() override;

    CImage* m_pOwned = nullptr;
};

enum eImageFileID { IMAGE_FILE_FONT = 0, IMAGE_FILE_ALPHAFLAG = 1, IMAGE_FILE_COUNT = 2 };

class CImageFileManager {
public:
    CImageFileManager();
    virtual ~CImageFileManager();

    static void Initialize();
    static CImage* GetImage(eImageFileID id);
    static void RemoveImage(eImageFileID id);
    static void Destory();

    static CImageFileManager* m_stImageFileManager;
    static const char* const szImageFileName[IMAGE_FILE_COUNT];

private:
    CImage* LoadImage(eImageFileID id);
    CImage* m_images[IMAGE_FILE_COUNT] = {};
};

// Reads what is left of a stream into `out` (at most `limit` bytes).
void ReadWholeStream(CStream& stream, std::vector<uint8_t>* out, size_t limit = 64u << 20);
