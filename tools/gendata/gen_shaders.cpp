// Copies the GL layer's shader sources into the data directory's "shaders/".
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"

namespace {

// The files the GL layer reads: fog.glsl serves both stages.
const char* const kShaderFiles[] = {
    "main.vert",         "lighting.vert",  "lightingPerVertex.vert", "lightingPerFragment.vert",
    "clipPlane.vert",    "texture.vert",   "texture0.vert",          "texture1.vert",
    "texture2.vert",     "fog.glsl",       "main.frag",              "lighting.frag",
    "lightingPerFragment.frag", "alphaTest.frag", "clipPlane.frag", "texture.frag",
    "texture0.frag",     "texture1.frag",  "texture2.frag",
};

// Replaces whatever bytes held. An empty file counts as success and gives an empty vector; after a
// read error, bytes keeps the part read so far.
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bytes.clear();
    uint8_t buffer[4096];
    size_t got;
    // A zero count means end of file or an error, so both end the loop: 5000 bytes arrive as 4096,
    // 904, then 0.
    while ((got = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    // Tells the two apart, and has to come before fclose, which ends the stream's life.
    bool ok = std::ferror(f) == 0;
    std::fclose(f);
    return ok;
}

bool GenShaders(gendata::GenContext& ctx)
{
    // Joined without a separator, so a non-empty sourceDir must end in a slash.
    const std::string from = ctx.sourceDir + "engine/render/shaders/";
    // The first failure ends the step; shaders already written are not removed here.
    for (const char* name : kShaderFiles) {
        std::vector<uint8_t> bytes;
        if (!ReadFile(from + name, bytes)) {
            std::fprintf(stderr, "gendata: cannot read shader %s%s\n", from.c_str(), name);
            return false;
        }
        if (!ctx.WriteFile(std::string("shaders/") + name, bytes))
            return false;
    }
    return true;
}

static gendata::StepRegistrar reg("shaders", 50, GenShaders);

}  // namespace
