/*
 * Measures a file by opening it, seeking to its end and closing it again, then makes cursors that
 * reopen it by path. The stored size gates CreateNewCursor and bounds the cursors' seeks. Init
 * must therefore run before a cursor is requested.
 */
#include "engine/murv/src/StreamCFile.h"

#include "engine/murv/src/FileSystemInterface.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCFileCursor.h"

namespace murv {

StreamCFile::StreamCFile(const char* path) : m_path(path ? path : "")
{
    if (path) Init();
}

void StreamCFile::Init()
{
    m_size = 0;
    m_fileSystem = FileSystemInterface::GetInstance();
    if (m_path.empty() || !m_fileSystem) return;
    FileInterface* file = m_fileSystem->OpenFile(m_path.c_str(), MURV_FILE_READ_BINARY);
    if (!file) {
        std::printf("[MURV W%d] %s could not access %s\n", (int)MURV_LOG_ASSERT, "Init", m_path.c_str());
        return;
    }
    if (file->Seek(0, MURV_SEEK_END) == 0) {
        int size = file->Tell();
        m_size = size > 0 ? size : 0;
    }
    m_fileSystem->CloseFile(file);
}

StreamCursorInterface* StreamCFile::CreateNewCursor()
{
    if (Size() < 1) return nullptr;
    StreamCFileCursor* cursor = MurvNew<StreamCFileCursor>(this);
    if (cursor) cursor->Init();
    // Handed out even when its Init could not open the file; such a cursor reads 0 bytes and
    // reports the end at once.
    return cursor;
}

void StreamCFile::DestroyCursor(StreamCursorInterface* cursor)
{
    MurvDelete(cursor);
}

StreamInterface* StreamCFileFactory(void* params)
{
    return MurvNew<StreamCFile>(static_cast<const char*>(params));
}

}  // namespace murv
