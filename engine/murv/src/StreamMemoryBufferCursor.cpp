/*
 * Walks a position over a memory stream's bytes, copying them out on Read. Seek and Read both keep
 * the position within 0..size, which is why EndOfStream can test for equality.
 */
#include "engine/murv/src/StreamMemoryBufferCursor.h"

#include <cstring>

#include "engine/murv/src/StreamMemoryBuffer.h"

namespace murv {

int StreamMemoryBufferCursor::Seek(int offset, int origin)
{
    const long long size = m_stream->Size();
    long long target;
    switch (origin) {
    case STREAM_SEEK_SET: target = offset; break;
    case STREAM_SEEK_CUR: target = (long long)m_position + offset; break;
    case STREAM_SEEK_END: target = size - 1 - offset; break;
    default: target = m_position; break;
    }
    // A refused seek leaves the position unchanged; a target equal to size is allowed.
    if (target < 0 || target > size) return -1;
    m_position = (int)target;
    return 0;
}

int StreamMemoryBufferCursor::Read(unsigned char* buffer, int count)
{
    const unsigned char* data = m_stream->GetData();
    if (!buffer || !data || count <= 0) return 0;
    int left = m_stream->Size() - m_position;
    // Shortens the last read: at position 90 of 100, a request for 20 copies 10.
    int n = count < left ? count : left;
    if (n <= 0) return 0;
    std::memcpy(buffer, data + m_position, (size_t)n);
    m_position += n;
    return n;
}

bool StreamMemoryBufferCursor::EndOfStream()
{
    return m_position == m_stream->Size();
}

}  // namespace murv
