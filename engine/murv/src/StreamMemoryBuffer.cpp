/*
 * Serves sound bytes from memory that is copied, adopted or borrowed, as the parameter block says.
 * Owned bytes are freed by the destructor and counted in the sound memory tally; borrowed bytes
 * are neither. Cursors read the data and size straight from the stream, so they must go before it
 * does.
 */
#include "engine/murv/src/StreamMemoryBuffer.h"

#include <cstring>

#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/StreamMemoryBufferCursor.h"
#include "src/system/MemoryTally.h"

namespace murv {

StreamMemoryBuffer::StreamMemoryBuffer(const StreamMemoryBufferParams& params)
{
    m_size = params.size;
    // A copy takes precedence over adopt: with both set, the caller's bytes remain the caller's.
    if (params.copy) {
        m_ownsData = true;
        if (params.size > 0 && params.data) {
            void* copy = MurvAlloc((unsigned int)params.size, MURV_MEM_HINT_DEFAULT);
            if (copy) {
                std::memcpy(copy, params.data, (size_t)params.size);
                m_data = static_cast<const unsigned char*>(copy);
            }
        }
        // Without the bytes the stream is empty rather than sized over nothing.
        if (!m_data) m_size = 0;
    } else {
        m_ownsData = params.adopt;
        m_data = static_cast<const unsigned char*>(params.data);
        // A negative size becomes 0 but the pointer stays, so adopted bytes are still freed by the
        // destructor.
        if (!m_data || m_size < 0) m_size = 0;
    }
    if (m_data && m_ownsData) memtally::Add(memtally::kSounds, m_size);
}

StreamMemoryBuffer::~StreamMemoryBuffer()
{
    if (m_data && m_ownsData) {
        MurvFree(const_cast<unsigned char*>(m_data));
        // Must match the amount added in the constructor, so m_size may not change in between.
        memtally::Remove(memtally::kSounds, m_size);
    }
}

StreamCursorInterface* StreamMemoryBuffer::CreateNewCursor()
{
    return MurvNew<StreamMemoryBufferCursor>(this);
}

void StreamMemoryBuffer::DestroyCursor(StreamCursorInterface* cursor)
{
    MurvDelete(cursor);
}

StreamInterface* StreamMemoryBufferFactory(void* params)
{
    if (!params) return MurvNew<StreamMemoryBuffer>();
    const StreamMemoryBufferParams& p = *static_cast<StreamMemoryBufferParams*>(params);
    StreamInterface* stream = MurvNew<StreamMemoryBuffer>(p);
    // Bytes handed over are the stream's even when it cannot be made.
    if (!stream && p.adopt && !p.copy) MurvFree(const_cast<void*>(p.data));
    return stream;
}

}  // namespace murv
