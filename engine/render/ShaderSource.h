// Shader files of the install data directory and the per-variant sources
// made from them (the variant's #define lines in front of the file text).
#pragma once

#include <string>

#include "src/system/Stream.h"

namespace OpenGLES {
namespace OpenGLES2 {

// One shader file ("shaders/<name>" below the data directory) and its stage;
// it opens and reads itself as a raw file of the data directory.
class ShaderFile : public CRawFile {
public:
    ShaderFile(unsigned int type, std::string name) : m_type(type), m_name(std::move(name)) {}

    unsigned int getType() const { return m_type; }
    void setType(unsigned int type) { m_type = type; }
    const char* GetName() const { return m_name.c_str(); }

    // Reads the whole file into text. Returns 1, or 0 (with a log message)
    // when the file cannot be opened or read or is implausibly large.
    int readText(std::string& text);

    // Largest shader file accepted; a larger one is refused as damaged.
    static const long kMaxFileSize = 1L << 20;

private:
    unsigned int m_type;
    std::string m_name;
};

// One file's text with the #define lines of a variant in front of it.
class ShaderSource {
public:
    explicit ShaderSource(ShaderFile* file) : m_file(file) {}
    ShaderSource(ShaderFile* file, std::string additional) : m_file(file), m_additional(std::move(additional)) {}

    ShaderFile* getFile() const { return m_file; }
    void appendAdditionalSource(const std::string& text)
    {
        m_additional += text;
        m_expanded = false;
    }
    const std::string& getAdditionalSource() const { return m_additional; }

    // The expanded text (expanding it first when needed).
    std::string getSource();
    // Reads the file and joins it after the additional text: 1, or 0 when
    // the file could not be read (the expanded text is then left as it was).
    int expandSource();

private:
    ShaderFile* m_file;
    std::string m_additional;
    std::string m_expandedText;
    bool m_expanded = false;
};

}  // namespace OpenGLES2
}  // namespace OpenGLES
