#include "engine/murv/src/DecoderStbVorbisCursor.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <vector>

#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCursorInterface.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace murv {

int StreamCursorSize(StreamCursorInterface* cursor)
{
    if (!cursor) return 0;
    const int here = cursor->Tell();
    int size = 0;
    // Origin 2 counts back from the last byte.
    if (cursor->Seek(0, STREAM_SEEK_END) == 0) size = cursor->Tell() + 1;
    cursor->Seek(here, STREAM_SEEK_SET);
    return size;
}

namespace {

// One decoder block kept for the next cursor: opening a stream after another
// (a menu's tracks, the match's jingles) reuses the same memory instead of
// asking the system for a fresh megabyte each time. A cursor that finds the
// slot empty (another cursor is open) allocates its own. The slot is a plain
// atomic with nothing to destroy, so a cursor closed during the program's
// exit can still give its block back.
std::atomic<char*> g_spareArena{nullptr};

char* TakeArena()
{
    char* block = g_spareArena.exchange(nullptr);
    return block ? block : new char[DecoderStbVorbisCursor::kArenaBytes];
}

void GiveArena(char* block)
{
    if (!block) return;
    char* empty = nullptr;
    if (!g_spareArena.compare_exchange_strong(empty, block)) delete[] block;
}

// The stdio stream's calls, over the stream cursor.
ssize_t CookieRead(void* cookie, char* buffer, size_t size)
{
    StreamCursorInterface* cursor = static_cast<StreamCursorInterface*>(cookie);
    if (!cursor) return -1;
    const int n = cursor->Read(reinterpret_cast<unsigned char*>(buffer), size > INT_MAX ? INT_MAX : (int)size);
    return n < 0 ? 0 : n;
}

int CookieSeek(void* cookie, off64_t* offset, int whence)
{
    StreamCursorInterface* cursor = static_cast<StreamCursorInterface*>(cookie);
    if (!cursor || !offset) return -1;
    long long target;
    switch (whence) {
    case SEEK_SET: target = *offset; break;
    case SEEK_CUR: target = (long long)cursor->Tell() + *offset; break;
    case SEEK_END: target = (long long)StreamCursorSize(cursor) + *offset; break;
    default: return -1;
    }
    if (target < 0 || target > INT_MAX || cursor->Seek((int)target, STREAM_SEEK_SET) != 0) return -1;
    *offset = cursor->Tell();
    return 0;
}

int CookieClose(void*)
{
    return 0;  // the cursor belongs to the emitter or the loader
}

uint32_t Le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Walks the Ogg pages to the second Vorbis packet (the comment header) and
// checks that the vendor string, the comment count and every comment fit in
// the packet. The cursor is left at the start.
bool CommentHeaderFits(StreamCursorInterface* c)
{
    enum { kPageHeader = 27, kMaxPages = 256, kMaxPacket = 1 << 20 };
    std::vector<unsigned char> packet;
    int packetIndex = 0;
    bool fits = false;
    c->Seek(0, STREAM_SEEK_SET);
    for (int page = 0; page < kMaxPages; ++page) {
        unsigned char h[kPageHeader];
        unsigned char lacing[255];
        if (c->Read(h, kPageHeader) != kPageHeader || h[0] != 'O' || h[1] != 'g' || h[2] != 'g' || h[3] != 'S') {
            // Not an Ogg stream at all: the library refuses it with its own error.
            if (page == 0) fits = true;
            break;
        }
        const int segments = h[26];
        if (c->Read(lacing, segments) != segments) break;
        bool done = false;
        for (int i = 0; i < segments && !done; ++i) {
            unsigned char data[255];
            if (c->Read(data, lacing[i]) != lacing[i]) {
                done = true;
                break;
            }
            if (packetIndex == 1) {
                if (packet.size() + lacing[i] > kMaxPacket) {
                    done = true;
                    break;
                }
                packet.insert(packet.end(), data, data + lacing[i]);
            }
            if (lacing[i] < 255) {
                if (packetIndex == 1) {
                    // 3 "vorbis", vendor length and text, count, then each comment's length and text.
                    const size_t n = packet.size();
                    size_t at = 7;
                    bool ok = n >= 11 && packet[0] == 3;
                    if (ok) {
                        const uint32_t vendor = Le32(&packet[at]);
                        at += 4;
                        ok = vendor <= n - at;
                        at += ok ? vendor : 0;
                    }
                    ok = ok && n - at >= 4;
                    uint32_t count = ok ? Le32(&packet[at]) : 0;
                    at += ok ? 4 : 0;
                    ok = ok && count <= (n - at) / 4;
                    for (uint32_t k = 0; ok && k < count; ++k) {
                        const uint32_t len = Le32(&packet[at]);
                        at += 4;
                        ok = len <= n - at && (k + 1 == count || n - at - len >= 4);
                        at += ok ? len : 0;
                    }
                    fits = ok;
                    done = true;
                }
                ++packetIndex;
            }
        }
        if (done) break;
    }
    c->Seek(0, STREAM_SEEK_SET);
    return fits;
}

}  // namespace

DecoderStbVorbisCursor::DecoderStbVorbisCursor(DecoderInterface* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor)
{
    int error = 0;
    cookie_io_functions_t io = {CookieRead, nullptr, CookieSeek, CookieClose};
    if (streamCursor) {
        streamCursor->Seek(0, STREAM_SEEK_SET);
        m_file = fopencookie(streamCursor, "rb", io);
    }
    // The library trusts the comment header's lengths to size its
    // allocations; a stream whose lengths overrun their own packet is
    // refused before it gets there.
    if (m_file && !CommentHeaderFits(streamCursor)) {
        error = VORBIS_invalid_setup;
    } else if (m_file) {
        // The library sizes its tables from the setup header's counts; in
        // its own block a damaged header cannot take more than the block
        // (nor leave anything behind when it is refused).
        m_arena = TakeArena();
        stb_vorbis_alloc arena;
        arena.alloc_buffer = m_arena;
        arena.alloc_buffer_length_in_bytes = kArenaBytes;
        m_vorbis = stb_vorbis_open_file(m_file, 0, &error, &arena);
    }
    if (!m_vorbis) {
        m_openError = error;
        GiveArena(m_arena);
        m_arena = nullptr;
        std::printf("[MURV W%d] Could not open vorbis stream, error %d\n", (int)MURV_LOG_WARNING, error);
        m_trackParams = TrackParams();
        return;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(m_vorbis);
    const unsigned int length = stb_vorbis_stream_length_in_samples(m_vorbis);
    m_trackParams.channels = info.channels;
    m_trackParams.sampleRate = (int)info.sample_rate;
    m_trackParams.bitsPerSample = 16;
    m_trackParams.samples = length > (unsigned int)INT_MAX ? INT_MAX : (int)length;
    // The length search moved the decoder; start from the beginning.
    stb_vorbis_seek_start(m_vorbis);
}

DecoderStbVorbisCursor::~DecoderStbVorbisCursor()
{
    if (m_vorbis) stb_vorbis_close(m_vorbis);
    if (m_file) fclose(m_file);
    GiveArena(m_arena);
}

int DecoderStbVorbisCursor::Decode(void* buffer, int bytes)
{
    if (!m_vorbis || !buffer || bytes <= 0 || m_trackParams.channels <= 0) return 0;
    const int channels = m_trackParams.channels;
    const int values = (bytes / (2 * channels)) * channels;
    const int n = values > 0 ? stb_vorbis_get_samples_short_interleaved(m_vorbis, channels,
                                                                        static_cast<short*>(buffer), values)
                             : 0;
    m_framesDecoded += n;
    const bool atEnd = n == 0 || m_framesDecoded >= m_trackParams.samples;
    if (atEnd && m_loop) {
        Seek(0);
    } else if (n == 0 && values > 0) {
        m_ended = true;  // no more frames, whatever the stated length said
    }
    return n * channels * 2;
}

bool DecoderStbVorbisCursor::HasData()
{
    return m_vorbis && !m_ended && m_framesDecoded < m_trackParams.samples;
}

int DecoderStbVorbisCursor::Seek(unsigned int frame)
{
    if (frame == 0) {
        if (!m_vorbis) return -1;
        stb_vorbis_seek_start(m_vorbis);
        m_framesDecoded = 0;
        m_ended = false;
        return 0;
    }
    std::printf("[MURV W%d] Assertion failed (%s:%d): Vorbis decoder can only seek to 0\n", (int)MURV_LOG_ASSERT,
                "Seek", 225);
    if (frame > (unsigned int)m_trackParams.samples) {
        MurvLogMessage(MURV_LOG_INFO, "Decoder seek failed : position is outside stream");
    }
    return -1;
}

}  // namespace murv
