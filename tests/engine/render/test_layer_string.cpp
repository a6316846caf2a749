// The layer's string type and its log sink.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/OpenGLESString.h"

using OpenGLES::OpenGLESString;

namespace {

// Operands join with no separator, so "light model" + 2899 ends in "model2899". Floating values
// keep six significant digits: 1.0 / 3.0 gives 0.333333 and 100000000.0 gives 1e+08.
TEST(LayerString, ConcatenationTable)
{
    struct Case {
        OpenGLESString value;
        const char* expect;
    } cases[] = {
        {OpenGLESString("ERROR: Unknown cap ") + 2903u, "ERROR: Unknown cap 2903"},
        {OpenGLESString("ERROR: Unknown light model") + 2899u, "ERROR: Unknown light model2899"},
        {OpenGLESString("x") + 1.5f, "x1.5"},
        {OpenGLESString("x") + 100000000.0, "x1e+08"},
        {OpenGLESString("x") + 5.0, "x5"},
        {OpenGLESString("x") + 0.25f, "x0.25"},
        {OpenGLESString("x") + 1.0 / 3.0, "x0.333333"},
        {OpenGLESString(-7), "-7"},
        {OpenGLESString("a") + -12, "a-12"},
        {OpenGLESString("a") + 4294967295u, "a4294967295"},
        {OpenGLESString(std::string("std")) + std::string("::string") + OpenGLESString("!"), "std::string!"},
        {OpenGLESString("") + "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expect, c.value());
    OpenGLESString base("keep");
    OpenGLESString joined = base + " me";
    EXPECT_EQ("keep", base()) << "the left operand is unchanged";
    EXPECT_EQ("keep me", joined());
}

// Runs logMessage with the given TOLVANE_GL_LOG value in a child process
// and returns what it wrote to standard error.
std::string StderrOfLog(const char* envValue, const std::string& message)
{
    int fds[2];
    if (pipe(fds) != 0)
        return "<pipe failed>";
    // Text still buffered here would be copied into the child by fork and could then be written to
    // the pipe as well.
    fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 2);
        close(fds[0]);
        if (envValue)
            setenv("TOLVANE_GL_LOG", envValue, 1);
        else
            unsetenv("TOLVANE_GL_LOG");
        // Must follow the environment change: with -1 the variable set above decides whether the
        // message is written.
        OpenGLESString::setLogOverride(-1);
        OpenGLESString::logMessage(OpenGLESString(message));
        fflush(stderr);
        // _exit skips the exit handlers and stdio flushing inherited from the test process, hence
        // the explicit fflush before it.
        _exit(0);
    }
    // While the parent holds a write end, read never reports end of file and the loop below would
    // hang.
    close(fds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n;
    // Drain before waitpid: a child blocked on a full pipe would never exit.
    while ((n = read(fds[0], buffer, sizeof(buffer))) > 0)
        out.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return out;
}

TEST(LayerString, LogIsSilentUnlessSwitchedOn)
{
    EXPECT_EQ("", StderrOfLog(nullptr, "ERROR: quiet"));
    EXPECT_EQ("", StderrOfLog("0", "ERROR: quiet"));
    // A variable that is set but empty counts as off, like "0".
    EXPECT_EQ("", StderrOfLog("", std::string(100000, 'x')));
    EXPECT_EQ("ERROR: loud\n", StderrOfLog("1", "ERROR: loud"));
    EXPECT_EQ("\n", StderrOfLog("1", ""));
}

std::string g_seen;
// The bar closes each message, so g_seen shows both order and boundaries.
void Observe(const std::string& m) { g_seen += m + "|"; }

TEST(LayerString, ObserverSeesEveryMessage)
{
    OpenGLESString::setLogObserver(&Observe);
    OpenGLESString::logMessage("one");
    OpenGLESString::logMessage(OpenGLESString("two ") + 2);
    // Null detaches the observer, so "three" never reaches g_seen.
    OpenGLESString::setLogObserver(nullptr);
    OpenGLESString::logMessage("three");
    EXPECT_EQ("one|two 2|", g_seen);
}

}  // namespace
