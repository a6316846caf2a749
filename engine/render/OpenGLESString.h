// The GL layer's small string: a text with + for texts and numbers, and the
// layer's one diagnostic sink.
#pragma once

#include <string>

namespace OpenGLES {

class OpenGLESString {
public:
    OpenGLESString(std::string text) : m_text(std::move(text)) {}
    OpenGLESString(const char* text) : m_text(text ? text : "") {}
    OpenGLESString(int n);

    std::string operator()() const { return m_text; }

    OpenGLESString operator+(const char* text) const;
    OpenGLESString operator+(std::string text) const;
    OpenGLESString operator+(OpenGLESString text) const;
    OpenGLESString operator+(int n) const;
    OpenGLESString operator+(unsigned int n) const;
    OpenGLESString operator+(float f) const;
    OpenGLESString operator+(double d) const;

    // Sink for every diagnostic of the GL layer. Silent unless the environment
    // variable TOLVANE_GL_LOG is "1", in which case each message goes to
    // standard error on a line of its own.
    static void logMessage(OpenGLESString message);

    // Log switch for tests and tools: 1 on, 0 off, -1 back to the environment.
    static void setLogOverride(int mode);
    // Observer that sees every message, whether or not it is printed (tests
    // use it to check what the layer reports). Null removes it.
    typedef void (*LogObserver)(const std::string& message);
    static void setLogObserver(LogObserver observer);

private:
    std::string m_text;
};

}  // namespace OpenGLES
