/*
 * Forwards each file operation to the function table held by FileSystemInterface, passing the
 * native handle along. No position is kept here; it belongs to the native file.
 */
#include "engine/murv/src/FileInterface.h"

#include "engine/murv/src/FileSystemInterface.h"

namespace murv {

int FileInterface::Read(void* buffer, int size, int count)
{
    const MurvIOFunctions& io = FileSystemInterface::m_IOFunc;
    // The table starts out with null entries and is filled at run time, so the function is checked
    // on each call.
    if (!buffer || !m_handle || !io.read) return 0;
    return io.read(buffer, size, count, m_handle);
}

int FileInterface::Seek(int offset, MurvFileSeekOrigin origin)
{
    const MurvIOFunctions& io = FileSystemInterface::m_IOFunc;
    if (!m_handle || !io.seek) return -1;
    return io.seek(m_handle, offset, origin);
}

int FileInterface::Tell()
{
    const MurvIOFunctions& io = FileSystemInterface::m_IOFunc;
    if (!m_handle || !io.tell) return -1;
    return io.tell(m_handle);
}

int FileInterface::Write(const void* data, int size, int count)
{
    const MurvIOFunctions& io = FileSystemInterface::m_IOFunc;
    if (!data || !m_handle || !io.write) return 0;
    return io.write(data, size, count, m_handle);
}

}  // namespace murv
