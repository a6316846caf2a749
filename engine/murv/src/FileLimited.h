// A window onto part of a file: one entry of the sound archive, read through
// a handle of its own on the archive file.
#pragma once

#include "engine/murv/src/FileInterface.h"

namespace murv {

class FileLimited : public FileInterface {
public:
    // Starts at position 0 with the native file sought to `start`.
    FileLimited(void* handle, int start, int size);

    // Cut to the whole items that fit in the rest of the window.
    int Read(void* buffer, int size, int count) override;
    // Targets: origin 0 offset, 1 position + offset, 2 window size + offset.
    int Seek(int offset, MurvFileSeekOrigin origin) override;
    int Tell() override { return m_position; }
    int Write(const void*, int, int) override { return 0; }

    int GetStart() const { return m_start; }
    int GetSize() const { return m_size; }

private:
    int m_start;
    int m_size;
    int m_position = 0;
};

}  // namespace murv
