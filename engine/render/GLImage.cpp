// GL textures from ".gtx" and ".pvr" files, the stream entry points of the
// software images, and the image cache.
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/PvrtcCodec.h"
#include "src/system/AssetReport.h"
#include "src/system/Stream.h"

#ifndef GL_EXTENSIONS
// Fallback for GL headers that lack this token; HasExtension passes it to glGetString.
#define GL_EXTENSIONS 0x1F03
#endif

namespace {

// Answers false with no GL layer, and also when glGetString returns null, so callers then take
// their software decoding path.
bool HasExtension(const char* name) {
    if (!g_pGL) return false;
    const unsigned char* ext = g_pGL->glGetString(GL_EXTENSIONS);
    return ext && std::strstr((const char*)ext, name) != nullptr;
}

// The one-line draw that makes the driver set the new texture up at once.
void TouchTexture() {
    // Two vertices of three GL_FIXED numbers each. GL_FIXED is 16.16, so the 1 is 1/65536 of a
    // unit and the line has next to no length; likewise 100 in kUV is about 0.0015 of the texture.
    // The arrays are static because GL keeps the pointers after this function returns.
    static const int kVerts[6] = {0, 0, 0, 0, 0, 1};
    static const int kUV[4] = {0, 0, 100, 100};
    g_pGL->glEnable(GL_TEXTURE_2D);
    g_pGL->glEnableClientState(GL_VERTEX_ARRAY);
    g_pGL->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // A colour array left enabled by earlier drawing would be read for these two vertices too,
    // through whatever pointer it was last given.
    g_pGL->glDisableClientState(GL_COLOR_ARRAY);
    g_pGL->glVertexPointer(3, GL_FIXED, 0, kVerts);
    g_pGL->glTexCoordPointer(2, GL_FIXED, 0, kUV);
    // Draws with the texture that is bound now, so callers bind and fill theirs first. The client
    // state and the two array pointers stay as set here.
    g_pGL->glDrawArrays(GL_LINES, 0, 2);
}

// Images that can give their storage back, and the count of 2D passes.
std::vector<CGLImage*>& ParkableImages() {
    // Built on first use, so an image made by a static initialiser in another source file still
    // finds a constructed list. The list holds plain pointers and owns nothing; an image takes
    // itself out in its destructor.
    static std::vector<CGLImage*> images;
    return images;
}
// Unsigned on purpose: idle time is taken as g_drawPass minus the image's last pass, and that
// difference stays right when the counter wraps past zero.
unsigned g_drawPass = 0;

const unsigned kGL_TEXTURE_BINDING_2D = 0x8069;

}  // namespace

// Reads from the stream's current position, not from its start, and takes at most limit bytes.
// With a length of 100, a position of 20 and a limit of 64, it asks for 64 of the 80 bytes left.
void ReadWholeStream(CStream& stream, std::vector<uint8_t>* out, size_t limit) {
    out->clear();
    int len = stream.GetLength() - stream.GetPosition();
    if (len <= 0) return;
    if ((size_t)len > limit) len = (int)limit;
    out->resize((size_t)len);
    int got = stream.Read(out->data(), len);
    // Cuts the buffer to what was really read, so a short read leaves no zero padding that could
    // pass for file data; a failed read leaves it empty.
    out->resize(got > 0 ? (size_t)got : 0);
}

// Looks at the next 12 bytes and then rewinds to position 0, so a loader can read the same stream
// from the start. The count actually read is passed on, which keeps the zero fill of a shorter
// stream from counting as data.
int CImage::GetImageType(CStream& stream) {
    uint8_t head[12] = {};
    int got = stream.Read(head, 12);
    stream.SetPosition(0);
    return GetImageType(head, got > 0 ? (size_t)got : 0);
}

// ---------------------------------------------------------------------------

CGLImage::CGLImage() {
    m_null = 1;
    m_scale = 1.0f;
}

// Finds the bytes, either inside a memory stream or in a local copy, and hands them to the loader
// that pvr selects. The local copy lives until the constructor ends, so texels that point into it
// stay valid through the upload.
CGLImage::CGLImage(CStream& stream, bool flip, int minFilter, int magFilter, MIPMAP_METHOD method, float scale,
                   bool pvr) {
    m_scale = scale;
    // A memory stream's bytes are read where they are, not copied first.
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<uint8_t> bytes;
    CMemoryStream* memory = dynamic_cast<CMemoryStream*>(&stream);
    if (memory && memory->GetBuffer()) {
        // Starts at the current position, as ReadWholeStream does. A position at or past the end
        // leaves data null and size 0, which goes to the parser as empty input.
        const int at = memory->GetPosition();
        const int length = memory->GetLength();
        if (at >= 0 && at < length) {
            data = memory->GetBuffer() + at;
            size = (size_t)(length - at);
        }
    } else {
        ReadWholeStream(stream, &bytes);
        data = bytes.data();
        size = bytes.size();
    }
    // The ".gtx" loader closes its stream (after the upload: the bytes may be
    // the stream's own); the ".pvr" caller closes its own.
    if (pvr) {
        LoadPvr(data, size);
    } else {
        // A whole game file is the stream's own copy, closed below: its
        // texels are made ready where they lie rather than copied once more.
        const bool wholeFile = memory && data == memory->GetBuffer() && !memory->GetName().empty();
        GtxTexture tex;
        const bool parsed = wholeFile ? ParseGtxTextureInPlace(memory->GetBuffer(), size, flip, &tex)
                                      : ParseGtxTexture(data, size, flip, &tex);
        // Such a file without mip-maps can be loaded again from its name: its
        // texels are handed to the GL on its first draw (art of screens never
        // shown is never resident), and its storage may go while it is idle.
        const bool later = wholeFile && method == MIPMAP_NONE;
        SetUpGtx(parsed ? &tex : nullptr, minFilter, magFilter, method, later);
        // Has to follow SetUpGtx: SetSource ignores an image whose m_null is still set, and
        // SetUpGtx clears that flag only once there is a texture. A failed parse therefore never
        // enters the parkable list.
        if (later) SetSource(memory->GetName().c_str(), flip);
        stream.Close();
    }
}

CGLImage::CGLImage(const uint8_t* data, size_t size, bool flip, int minFilter, int magFilter, MIPMAP_METHOD method,
                   float scale, bool pvr) {
    m_scale = scale;
    if (pvr)
        LoadPvr(data, size);
    else
        LoadGtx(data, size, flip, minFilter, magFilter, method);
}

// Bytes handed in directly have no file name to reload from, so the upload is done at once and the
// image never becomes parkable.
void CGLImage::LoadGtx(const uint8_t* data, size_t size, bool flip, int minFilter, int magFilter,
                       MIPMAP_METHOD method) {
    GtxTexture tex;
    const bool parsed = ParseGtxTexture(data, size, flip, &tex);
    SetUpGtx(parsed ? &tex : nullptr, minFilter, magFilter, method, false);
}

// Common end of the ".gtx" paths; parsed is null when parsing failed. With onFirstDraw set, the
// texture starts out parked and the caller must follow up with SetSource, because Restore reloads
// from that name.
void CGLImage::SetUpGtx(const GtxTexture* parsed, int minFilter, int magFilter, MIPMAP_METHOD method,
                        bool onFirstDraw) {
    m_flags = 0;
    m_null = 1;
    if (!parsed || !g_pGL) {
        // The image stays usable as an object: its size is zero, and m_null remains 1 so the
        // destructor deletes no texture.
        SetSize(0, 0, 0);
        return;
    }
    const GtxTexture& tex = *parsed;
    m_type = tex.header.format;
    m_bpp = (uint8_t)tex.bpp;
    // The full size is recorded even if only the placeholder is uploaded below. Layout code can
    // ask for it before the first draw, and Restore compares the reloaded file with it.
    SetSize(tex.header.width, tex.header.height, tex.pitch);
    g_pGL->glGenTextures(1, &m_texture);
    g_pGL->glBindTexture(GL_TEXTURE_2D, m_texture);
    // From here the image owns a texture name, and the destructor gives it back.
    m_null = 0;
    setupMipMapAndFiltering(minFilter, magFilter, method);
    if (onFirstDraw) {
        UploadPlaceholder();
        m_parked = true;
    } else {
        UploadGtx(tex);
    }
    TouchTexture();
}

// Fills the texture that is bound now, so callers bind m_texture first. It returns false, with
// nothing uploaded, only if a palette texture has to be expanded and that fails.
bool CGLImage::UploadGtx(const GtxTexture& tex) {
    const int w = tex.header.width, h = tex.header.height;
    const unsigned fmt = tex.uploadFormat;
    if (fmt == kGL_PALETTE4_RGB5_A1_OES || fmt == kGL_PALETTE8_RGB5_A1_OES) {
        if (HasExtension("GL_OES_compressed_paletted_texture")) {
            g_pGL->glCompressedTexImage2D(GL_TEXTURE_2D, 0, fmt, w, h, 0, (int)tex.TexelBytes(), tex.Texels());
        } else {
            // Without the extension the palette is resolved here to four bytes per texel. An 8-bit
            // palette image of 256 by 256 then takes 262144 bytes as RGBA, against 65536 index
            // bytes plus its palette.
            std::vector<uint8_t> rgba;
            if (!ExpandPaletted(fmt, w, h, tex.Texels(), tex.TexelBytes(), &rgba))
                return false;
            g_pGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            g_pGL->glTexImage2D(GL_TEXTURE_2D, 0, kGL_RGBA, w, h, 0, kGL_RGBA, kGL_UNSIGNED_BYTE, rgba.data());
        }
    } else {
        unsigned type = tex.header.type;
        // glTexImage2D does not take GL_BYTE as a texel type; the bytes themselves are passed
        // unchanged.
        if (type == kGL_BYTE) type = kGL_UNSIGNED_BYTE;
        // Rows are packed without padding. Under GL's default alignment of 4, a row of 5
        // three-byte texels would be taken as 16 bytes instead of 15, and each following row would
        // shift.
        g_pGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g_pGL->glTexImage2D(GL_TEXTURE_2D, 0, (int)fmt, w, h, 0, fmt, type, tex.Texels());
    }
    return true;
}

void CGLImage::LoadPvr(const uint8_t* data, size_t size) {
    m_flags = 0;
    m_null = 1;
    PvrFile pvr;
    if (!ParsePvr(data, size, &pvr) || !g_pGL) {
        SetSize(0, 0, 0);
        return;
    }
    m_bpp = (uint8_t)pvr.bitCount;
    // At 4 bits two texels share a byte, so a width of 256 gives a pitch of 128. For whole-byte
    // depths the bits are rounded up to bytes: 16 bits at that width give 512.
    const int pitch = pvr.bitCount == 4 ? (int)pvr.width / 2 : (int)(pvr.width * ((pvr.bitCount + 7) / 8));
    SetSize((int)pvr.width, (int)pvr.height, pitch);
    g_pGL->glGenTextures(1, &m_texture);
    g_pGL->glBindTexture(GL_TEXTURE_2D, m_texture);
    m_null = 0;
    // No GL format for this file: the texture name and the size are kept, but no texels are
    // uploaded.
    if (!pvr.glFormat) return;
    const bool two = (pvr.pixelFormat & 0xFF) == 24;
    // The compressed data goes to the driver as it is where PVRTC is supported; otherwise it is
    // decoded to RGBA in memory. Both ways fill level 0 only.
    if (HasExtension("GL_IMG_texture_compression_pvrtc")) {
        g_pGL->glCompressedTexImage2D(GL_TEXTURE_2D, 0, pvr.glFormat, (int)pvr.width, (int)pvr.height, 0,
                                      (int)pvr.level0Size, pvr.data.data());
    } else {
        std::vector<uint8_t> rgba;
        if (PvrtcDecode(pvr.data.data(), pvr.data.size(), (int)pvr.width, (int)pvr.height, two, &rgba)) {
            g_pGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            g_pGL->glTexImage2D(GL_TEXTURE_2D, 0, kGL_RGBA, (int)pvr.width, (int)pvr.height, 0, kGL_RGBA,
                                kGL_UNSIGNED_BYTE, rgba.data());
        }
    }
    g_pGL->glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    g_pGL->glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Both filters must do without mip-maps, since only level 0 exists. GL's default minification
    // filter expects a full chain, and the texture would count as incomplete.
    g_pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g_pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    TouchTexture();
}

// Makes a square, zero-filled texture. Byte types count as 4 bytes a texel and other types as 2,
// so size 64 with GL_UNSIGNED_BYTE gives a pitch of 256 and a buffer of 16384 bytes. A size out of
// range, or no GL layer, leaves m_null at 1 and no texture.
CGLImage::CGLImage(int size, unsigned short format, unsigned short type, int minFilter, int magFilter,
                   MIPMAP_METHOD method) {
    m_scale = 1.0f;
    m_flags = 0;
    m_null = 1;
    if (size <= 0 || size > kMaxImageSide || !g_pGL) return;
    const int bytes = (type == kGL_BYTE || type == kGL_UNSIGNED_BYTE) ? 4 : 2;
    m_bpp = (uint8_t)(bytes * 8);
    m_type = format;
    SetSize(size, size, size * bytes);
    std::vector<uint8_t> zeros((size_t)size * size * bytes, 0);
    g_pGL->glGenTextures(1, &m_texture);
    g_pGL->glBindTexture(GL_TEXTURE_2D, m_texture);
    m_null = 0;
    setupMipMapAndFiltering(minFilter, magFilter, method);
    g_pGL->glTexImage2D(GL_TEXTURE_2D, 0, format, size, size, 0, format, type, zeros.data());
}

CGLImage::~CGLImage() {
    // A non-empty m_source means the image is in the parkable list, and it must leave:
    // NextDrawPass and ParkIdle follow those pointers. The last entry fills the gap, so the order
    // of the list is not kept.
    if (!m_source.empty()) {
        auto& list = ParkableImages();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == this) {
                list[i] = list.back();
                list.pop_back();
                break;
            }
        }
    }
    if (!m_null && g_pGL) g_pGL->glDeleteTextures(1, &m_texture);
}

// Makes the image parkable by recording where its texels can be loaded from again, and with which
// flip. The list entry is added only when m_source was empty, so a second call changes the name
// without listing the image twice.
void CGLImage::SetSource(const char* name, bool flip) {
    if (!name || !*name || m_null) return;
    if (m_source.empty()) ParkableImages().push_back(this);
    m_source = name;
    m_flip = flip;
    // Counts as a use, so a new image gets its full idle time before it can be parked.
    m_lastDrawPass = g_drawPass;
}

// Drawing code should take the texture name from here: this marks the image as used and brings
// parked texels back. The name is the same before and after, because Restore refills the existing
// texture.
unsigned CGLImage::TextureForDraw() {
    m_lastDrawPass = g_drawPass;
    if (m_parked) Restore();
    return m_texture;
}

void CGLImage::NextDrawPass(unsigned parkAfter) {
    ++g_drawPass;
    // The list is looked over now and then, not on every pass.
    if (g_drawPass % 32 != 0) return;
    // An image is parked when it has been idle for more than parkAfter passes. Last drawn in pass
    // 10 with parkAfter 100, it stays at pass 96 (86 idle) and goes at pass 128 (118 idle).
    bool parked = false;
    for (CGLImage* image : ParkableImages()) {
        if (!image->m_parked && g_drawPass - image->m_lastDrawPass > parkAfter) {
            image->Park();
            parked = true;
        }
    }
    // The storage the driver freed lies inside the C heap: its pages go back
    // to the system now rather than staying resident until reused.
    if (parked) malloc_trim(0);
}

// Does the same at once, without waiting for a multiple of 32. The test here is >=, so passes of 0
// parks every listed image that is not parked yet, even one drawn in the current pass.
void CGLImage::ParkIdle(unsigned passes) {
    bool parked = false;
    for (CGLImage* image : ParkableImages()) {
        if (!image->m_parked && g_drawPass - image->m_lastDrawPass >= passes) {
            image->Park();
            parked = true;
        }
    }
    if (parked) malloc_trim(0);
}

// The texture keeps its name and its parameters; its storage becomes one
// texel. The binding of the unit is put back.
void CGLImage::Park() {
    if (m_null || !g_pGL) return;
    int bound = 0;
    g_pGL->glGetIntegerv(kGL_TEXTURE_BINDING_2D, &bound);
    g_pGL->glBindTexture(GL_TEXTURE_2D, m_texture);
    UploadPlaceholder();
    g_pGL->glBindTexture(GL_TEXTURE_2D, (unsigned)bound);
    m_parked = true;
}

// Redefining level 0 as one transparent texel replaces the storage of the bound texture. Callers
// bind first and set m_parked themselves.
void CGLImage::UploadPlaceholder() {
    static const uint8_t kTexel[4] = {0, 0, 0, 0};
    g_pGL->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_pGL->glTexImage2D(GL_TEXTURE_2D, 0, kGL_RGBA, 1, 1, 0, kGL_RGBA, kGL_UNSIGNED_BYTE, kTexel);
}

void CGLImage::Restore() {
    // Cleared before anything can fail, so a file that is gone is tried and reported once rather
    // than on every draw.
    m_parked = false;
    if (m_null || !g_pGL) return;
    // The file's own bytes are uploaded, made ready where they lie.
    CMemoryStream stream(m_source.c_str());
    GtxTexture tex;
    uint8_t* data = stream.GetBuffer();
    // The size must match the one recorded at load, because callers may have laid out sprites and
    // texture coordinates from it.
    if (!data || !ParseGtxTextureInPlace(data, (size_t)stream.GetLength(), m_flip, &tex) ||
        tex.header.width != m_width || tex.header.height != m_height) {
        // The resource went or changed: the image stays one clear texel.
        ReportAssetProblem("sprite image", m_source.c_str(), "cannot be loaded again");
        return;
    }
    // Restore can run in the middle of drawing, so the caller's texture binding is saved and put
    // back.
    int bound = 0;
    g_pGL->glGetIntegerv(kGL_TEXTURE_BINDING_2D, &bound);
    g_pGL->glBindTexture(GL_TEXTURE_2D, m_texture);
    UploadGtx(tex);
    g_pGL->glBindTexture(GL_TEXTURE_2D, (unsigned)bound);
    stream.Close();
}

// Gives the size in unscaled units: 256 texels at a scale of 2 report 128. A scale of zero or less
// is not divided by, and the texel count is returned as it is.
int CGLImage::GetWidth() { return m_scale > 0.0f ? (int)(m_width / m_scale) : m_width; }
int CGLImage::GetHeight() { return m_scale > 0.0f ? (int)(m_height / m_scale) : m_height; }

CGLImage* CGLImage::CreateImage(CStream& stream) {
    return new CGLImage(stream, false, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f, false);
}

// The stream can be deleted right away, since the image has either uploaded its texels or kept the
// name to reload them. A failed load still returns an object, with size 0, not null.
CGLImage* CGLImage::CreateImage(const char* name) {
    CMemoryStream* s = new CMemoryStream(name);
    CGLImage* img = CreateImage(*s);
    delete s;
    return img;
}

// ---------------------------------------------------------------------------

CIndexedImage::CIndexedImage(CStream& stream) {
    m_type = 0;
    m_bpp = 8;
    std::vector<uint8_t> bytes;
    ReadWholeStream(stream, &bytes);
    Load(bytes.data(), bytes.size());
}

void CIndexedImage::LoadMaskBitmap(CStream& stream) {
    std::vector<uint8_t> bytes;
    ReadWholeStream(stream, &bytes);
    LoadMaskBitmap(bytes.data(), bytes.size());
}

CRgbImage::CRgbImage(CStream& stream, bool flip) {
    m_type = 1;
    std::vector<uint8_t> bytes;
    ReadWholeStream(stream, &bytes);
    Load(bytes.data(), bytes.size(), flip);
}

// ---------------------------------------------------------------------------

CImageFileManager* CImageFileManager::m_stImageFileManager = nullptr;
const char* const CImageFileManager::szImageFileName[IMAGE_FILE_COUNT] = {"font", "AlphaFlag"};

CImageFileManager::CImageFileManager() {}

CImageFileManager::~CImageFileManager() {
    for (CImage*& img : m_images) {
        delete img;
        img = nullptr;
    }
}

void CImageFileManager::Initialize() {
    if (!m_stImageFileManager) m_stImageFileManager = new CImageFileManager();
}

// Loads on first request and returns the same object afterwards. The index is not checked here;
// GetImage does that. An image that failed to load is kept as well, so it is not tried again until
// RemoveImage clears the slot.
CImage* CImageFileManager::LoadImage(eImageFileID id) {
    if (m_images[id]) return m_images[id];
    char name[256];
    std::memset(name, 0, sizeof(name));
    // The table holds names without an extension: entry 0, "font", opens "font.gtx".
    std::snprintf(name, sizeof(name), "%s.gtx", szImageFileName[id]);
    CMemoryStream* s = new CMemoryStream(name);
    m_images[id] = new CGLImage(*s, false, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f, false);
    s->Close();
    delete s;
    return m_images[id];
}

// Returns null before Initialize, after Destory or for an id out of range. The manager keeps
// ownership, so callers must not delete the image.
CImage* CImageFileManager::GetImage(eImageFileID id) {
    if (!m_stImageFileManager || (int)id < 0 || id >= IMAGE_FILE_COUNT) return nullptr;
    return m_stImageFileManager->LoadImage(id);
}

// Pointers handed out earlier for this id become invalid. The slot is set to null so that the next
// GetImage loads the file anew.
void CImageFileManager::RemoveImage(eImageFileID id) {
    if (!m_stImageFileManager || (int)id < 0 || id >= IMAGE_FILE_COUNT) return;
    delete m_stImageFileManager->m_images[id];
    m_stImageFileManager->m_images[id] = nullptr;
}

// Deletes the cached images with the manager. Their destructors delete GL textures, so this
// belongs before g_pGL goes away. Initialize can build a new manager afterwards.
void CImageFileManager::Destory() {
    delete m_stImageFileManager;
    m_stImageFileManager = nullptr;
}
