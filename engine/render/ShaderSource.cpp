#include "engine/render/ShaderSource.h"

#include "engine/render/OpenGLESString.h"

namespace OpenGLES {
namespace OpenGLES2 {

int ShaderFile::readText(std::string& text)
{
    const std::string path = "shaders/" + m_name;
    if (!Open(path.c_str(), 1)) {
        OpenGLESString::logMessage(OpenGLESString("ERROR: Cannot open file ") + m_name);
        return 0;
    }
    // The text is read into a string of the file's size; a size that is
    // negative or implausibly large marks a damaged file.
    const int length = GetLength();
    if (length < 0 || length > kMaxFileSize || !Seek(0, 0)) {
        Close();
        OpenGLESString::logMessage(OpenGLESString("ERROR: Cannot read file ") + m_name);
        return 0;
    }
    std::string buffer(static_cast<size_t>(length), '\0');
    const unsigned got = length > 0 ? Read(&buffer[0], static_cast<unsigned>(length)) : 0;
    Close();
    // A file that shrank while it was read keeps what was there.
    buffer.resize(got);
    // The text ends at its first zero byte, as a C string would.
    const size_t zero = buffer.find('\0');
    if (zero != std::string::npos)
        buffer.resize(zero);
    text.swap(buffer);
    return 1;
}

int ShaderSource::expandSource()
{
    std::string fileText;
    if (!m_file->readText(fileText))
        return 0;
    m_expandedText = m_additional + fileText;
    m_expanded = true;
    return 1;
}

std::string ShaderSource::getSource()
{
    if (!m_expanded)
        expandSource();
    return m_expandedText;
}

}  // namespace OpenGLES2
}  // namespace OpenGLES
