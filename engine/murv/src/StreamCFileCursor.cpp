/*
 * Reads a file through a private handle while caching the offset, so that Tell and EndOfStream
 * need not ask the file each time. Seek and Read keep the cache in step with the handle. A cached
 * value of -1 makes the next Position call fetch the offset again.
 */
#include "engine/murv/src/StreamCFileCursor.h"

#include "engine/murv/src/FileSystemInterface.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCFile.h"

namespace murv {

StreamCFileCursor::~StreamCFileCursor()
{
    Shutdown();
}

void StreamCFileCursor::Init()
{
    if (m_file || !m_stream || !m_stream->GetFileSystem()) return;
    m_file = m_stream->GetFileSystem()->OpenFile(m_stream->GetPath().c_str(), MURV_FILE_READ_BINARY);
    if (!m_file) std::printf("[MURV W%d] Could not load file %s\n\n", (int)MURV_LOG_ERROR, m_stream->GetPath().c_str());
    m_position = -1;
}

void StreamCFileCursor::Shutdown()
{
    if (!m_file) return;
    FileSystemInterface* fs = m_stream ? m_stream->GetFileSystem() : nullptr;
    if (!fs) fs = FileSystemInterface::GetInstance();
    if (fs) fs->CloseFile(m_file);
    m_file = nullptr;
}

int StreamCFileCursor::Position()
{
    if (m_position == -1 && m_file) m_position = m_file->Tell();
    return m_position;
}

int StreamCFileCursor::Seek(int offset, int origin)
{
    if (!m_file) return -1;
    const long long size = m_stream->Size();
    long long target;
    switch (origin) {
    case STREAM_SEEK_SET: target = offset; break;
    case STREAM_SEEK_CUR: target = (long long)Position() + offset; break;
    // Counts back from the last byte: with size 100, offset 0 gives 99 and offset 99 gives 0.
    case STREAM_SEEK_END: target = size - 1 - offset; break;
    default: target = Position(); break;
    }
    // A target equal to size is accepted, which is the end position; a refused target leaves the
    // file where it was and drops the cache.
    if (target < 0 || target > size) {
        m_position = -1;
        return -1;
    }
    m_position = (int)target;
    int result = m_file->Seek((int)target, MURV_SEEK_SET);
    if (result != 0) m_position = -1;
    return result;
}

int StreamCFileCursor::Tell()
{
    if (!m_file) return -1;
    return Position();
}

int StreamCFileCursor::Read(unsigned char* buffer, int count)
{
    if (!m_file || count <= 0) return 0;
    // Fills an unknown cache before the handle moves, so adding n below yields the offset after
    // the read.
    Position();
    int n = m_file->Read(buffer, 1, count);
    if (n > 0 && m_position >= 0) m_position += n;
    return n > 0 ? n : 0;
}

bool StreamCFileCursor::EndOfStream()
{
    if (!m_file) return true;
    // At the end once the position has reached the size, as for memory
    // streams; the last byte is still read before the end is reported.
    return Position() >= m_stream->Size();
}

}  // namespace murv
