/*
 * Confines reads and seeks to a window of a larger file by keeping its own position relative to
 * the window's start. Seek adds that start before moving the native file, and Read relies on the
 * native position matching.
 */
#include "engine/murv/src/FileLimited.h"

#include "engine/murv/src/FileSystemInterface.h"

namespace murv {

FileLimited::FileLimited(void* handle, int start, int size) : FileInterface(handle), m_start(start), m_size(size)
{
    const MurvIOFunctions& io = FileSystemInterface::m_IOFunc;
    if (m_handle && io.seek) io.seek(m_handle, m_start, MURV_SEEK_SET);
}

int FileLimited::Read(void* buffer, int size, int count)
{
    const MurvIOFunctions& io = FileSystemInterface::m_IOFunc;
    if (!buffer || !m_handle || !io.read || size <= 0 || count <= 0) return 0;
    // After a failed seek before the start the position is -1: nothing to read.
    if (m_position < 0) return 0;
    // Only whole items count: with 10 bytes left and items of 4, at most 2 are read.
    long long fit = ((long long)m_size - m_position) / size;
    if (fit < 1) return 0;
    if (count > fit) count = (int)fit;
    int items = io.read(buffer, size, count, m_handle);
    if (items > 0) m_position += size * items;
    return items;
}

int FileLimited::Seek(int offset, MurvFileSeekOrigin origin)
{
    long long target;
    switch (origin) {
    case MURV_SEEK_SET: target = offset; break;
    case MURV_SEEK_CUR: target = (long long)m_position + offset; break;
    case MURV_SEEK_END: target = (long long)m_size + offset; break;
    default: return -1;
    }
    if (target > m_size) {
        // Past the end the native file is not moved; reads return 0 because nothing fits.
        m_position = m_size;
        return -1;
    }
    if (target < 0) {
        m_position = -1;
        return -1;
    }
    const MurvIOFunctions& io = FileSystemInterface::m_IOFunc;
    if (!m_handle || !io.seek) return -1;
    int result = io.seek(m_handle, m_start + (int)target, MURV_SEEK_SET);
    // The position changes only after the native seek succeeded, which keeps the two in step.
    if (result == 0) m_position = (int)target;
    return result;
}

}  // namespace murv
