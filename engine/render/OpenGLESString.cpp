/*
 * Builds diagnostic texts by appending strings and numbers, each + returning a new object and
 * leaving its operands unchanged, and sends finished messages to one sink. The sink hands each
 * message to the observer, then prints it if the override, or failing that the environment, says
 * so. Override and observer are process-wide variables.
 */
#include "engine/render/OpenGLESString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace OpenGLES {

namespace {

// -1 leaves the decision to the environment; 0 or 1 overrules it.
int g_logOverride = -1;
OpenGLESString::LogObserver g_logObserver = nullptr;

bool LogEnabled()
{
    if (g_logOverride >= 0)
        return g_logOverride != 0;
    // Read once: the sink is called on error paths only, but the answer
    // cannot change while the process runs.
    static const bool fromEnv = [] {
        const char* v = std::getenv("TOLVANE_GL_LOG");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    return fromEnv;
}

// Default stream formatting keeps six significant digits: 0.5 gives "0.5", 1234567.0 gives
// "1.23457e+06".
std::string DoubleText(double d)
{
    std::ostringstream os;
    os << d;
    return os.str();
}

}  // namespace

OpenGLESString::OpenGLESString(int n) : m_text(std::to_string(n)) {}

OpenGLESString OpenGLESString::operator+(const char* text) const
{
    return OpenGLESString(m_text + (text ? text : ""));
}

OpenGLESString OpenGLESString::operator+(std::string text) const
{
    return OpenGLESString(m_text + text);
}

OpenGLESString OpenGLESString::operator+(OpenGLESString text) const
{
    return OpenGLESString(m_text + text.m_text);
}

OpenGLESString OpenGLESString::operator+(int n) const
{
    return OpenGLESString(m_text + std::to_string(n));
}

OpenGLESString OpenGLESString::operator+(unsigned int n) const
{
    return OpenGLESString(m_text + std::to_string(n));
}

OpenGLESString OpenGLESString::operator+(float f) const
{
    return OpenGLESString(m_text + DoubleText(f));
}

OpenGLESString OpenGLESString::operator+(double d) const
{
    return OpenGLESString(m_text + DoubleText(d));
}

void OpenGLESString::logMessage(OpenGLESString message)
{
    // Runs before the switch is tested, so the observer also sees messages that are not printed.
    if (g_logObserver)
        g_logObserver(message.m_text);
    if (!LogEnabled())
        return;
    std::fprintf(stderr, "%s\n", message.m_text.c_str());
}

void OpenGLESString::setLogOverride(int mode)
{
    // Folds the argument to the three stored values: -5 becomes -1, 7 becomes 1.
    g_logOverride = mode < 0 ? -1 : (mode ? 1 : 0);
}

}  // namespace OpenGLES

namespace OpenGLES {

void OpenGLESString::setLogObserver(LogObserver observer)
{
    g_logObserver = observer;
}

}  // namespace OpenGLES
