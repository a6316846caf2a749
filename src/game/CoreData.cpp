/*
 * Checks the start-up data in two stages and reports the first problem as one line, an empty
 * string meaning none. CheckFiles looks at the match data and then at the shader files on disk.
 * CheckShaders builds three program variants while an observer keeps the first GL message in
 * g_firstShaderMessage, and then searches the state's cache for a program without a handle.
 */
#include "src/game/CoreData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/render/OpenGLESState.h"
#include "engine/render/OpenGLESString.h"
#include "engine/render/UniformNames.h"
#include "src/system/Paths.h"

namespace CoreData {

namespace {

const char kShaderFolder[] = "shaders/";

std::string CheckShaderFiles()
{
    const std::string folder = std::string(g_moudlePath) + kShaderFolder;
    struct stat st;
    // st holds valid data only when stat succeeded, so the result is tested before the mode.
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return FileProblem(std::string("the shader folder ") + kShaderFolder, "is missing");
    OpenGLES::OpenGLES2::OpenGLESState state;
    state.init();
    for (int i = 0; i < OpenGLES::OpenGLES2::OpenGLESState::kShaderFileCount; ++i) {
        const OpenGLES::OpenGLES2::ShaderFile* file = state.getShaderFile(i);
        if (!file)
            continue;
        const std::string name = std::string(kShaderFolder) + file->GetName();
        const std::string path = std::string(g_moudlePath) + name;
        if (::stat(path.c_str(), &st) != 0)
            return FileProblem(name, "is missing");
        if (!S_ISREG(st.st_mode))
            return FileProblem(name, "is not a file");
        if (st.st_size == 0)
            return FileProblem(name, "is empty");
        if (::access(path.c_str(), R_OK) != 0)
            return FileProblem(name, std::string("cannot be read: ") + std::strerror(errno));
    }
    return std::string();
}

// First message of the GL layer while the probe runs.
std::string g_firstShaderMessage;

void KeepFirstMessage(const std::string& message)
{
    if (g_firstShaderMessage.empty())
        g_firstShaderMessage = message;
}

// The first line of a compiler message, kept short enough for one line.
std::string FirstLine(const std::string& text)
{
    std::string line = text;
    // Line breaks become spaces, so later lines are joined on and not dropped: "a\nb\n" ends as "a
    // b".
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    // A longer text gives 200 bytes plus three dots, 203 in all.
    const size_t kMax = 200;
    if (line.size() > kMax)
        line = line.substr(0, kMax) + "...";
    return line;
}

}  // namespace

std::string CheckFiles()
{
    // The match data goes first: it covers the data directory, below which the shader paths lie.
    std::string problem = CheckMatchData();
    if (problem.empty())
        problem = CheckShaderFiles();
    return problem;
}

std::string CheckShaders()
{
    using namespace OpenGLES::OpenGLES2;
    OpenGLESState state;
    state.init();
    unsigned int base[kStateKeyWords];
    state.computeKey(base);

    // Switches are bits of the key's first word, numbered as the state
    // table numbers them.
    static const char* const k2D[] = {"u_positionEnabled", "u_colorEnabled", "u_texCoord0Enabled",
                                      "u_texture0Enabled", "u_alphaTestEnabled"};
    static const char* const k3D[] = {"u_positionEnabled", "u_normalEnabled", "u_texCoord0Enabled",
                                      "u_texture0Enabled", "u_lightingEnabled", "u_light0Enabled",
                                      "u_fogEnabled"};
    struct Variant {
        const char* const* switches;
        int count;
    } variants[] = {{nullptr, 0}, {k2D, 5}, {k3D, 7}};

    g_firstShaderMessage.clear();
    OpenGLES::OpenGLESString::setLogObserver(KeepFirstMessage);
    for (const Variant& v : variants) {
        unsigned int key[kStateKeyWords];
        // Each variant starts from the same base key, so the switches of the 2D variant do not
        // leak into the 3D one.
        std::memcpy(key, base, sizeof(key));
        for (int i = 0; i < v.count; ++i) {
            const int n = FindUniformNumber(v.switches[i]);
            // A number outside 0 to kSwitchCount - 1 sets no bit, which also keeps the shift count
            // from being negative. Number 3 would set 0x8.
            if (n >= 0 && n < kSwitchCount)
                key[0] |= 1u << n;
        }
        state.preCreateProgram(key);
    }
    OpenGLES::OpenGLESString::setLogObserver(nullptr);

    // The outcome is read from the cache: a null program or a handle of 0 counts as failed. The
    // message added is the first of the whole probe, so it need not belong to the variant found
    // here.
    for (const StateShaderProgram* variant : state.getCache()) {
        if (!variant->program || variant->program->getHandle() == 0) {
            std::string what = "do not compile";
            if (!g_firstShaderMessage.empty())
                what += ": " + FirstLine(g_firstShaderMessage);
            return FileProblem(std::string("the shader files ") + kShaderFolder, what);
        }
    }
    return std::string();
}

}  // namespace CoreData
