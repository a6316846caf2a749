// File sources of the stadium tests: one that loads the stadium meshes
// through a device of the test's, and one that only records the names asked
// for.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "src/game/scene/PlayGround.h"

namespace playgroundtest {

// Loads each mesh from the game's resources with the given device; records
// the names.
class DeviceFiles : public IPlayGroundFiles {
public:
    explicit DeviceFiles(CM3DDevice2* d) : device(d) {}
    void LoadMesh(CM3DXMesh& mesh, const char* name, CM3DDevice2*, CM3DTextureManager* textures, bool flag) override
    {
        names.push_back(name);
        mesh.Load(name, device, textures, flag);
    }
    CM3DDevice2* device;
    std::vector<std::string> names;
};

// Records every file asked for; meshes stay empty. Textures are missing, or
// with namedTextures set, textures without image that carry the name.
class RecordingFiles : public IPlayGroundFiles {
public:
    std::vector<std::string> names;
    bool namedTextures = false;

    void LoadMesh(CM3DXMesh&, const char* name, CM3DDevice2*, CM3DTextureManager*, bool) override
    {
        names.push_back(name);
    }
    void LoadMesh(CM3DXMesh&, const char* name, CM3DDevice2*, CM3DTexture2*) override { names.push_back(name); }
    std::unique_ptr<CM3DTexture2> LoadTexture(const char* name, int, int, int) override
    {
        names.push_back(name);
        if (!namedTextures)
            return nullptr;
        return std::make_unique<CM3DTexture2>(name, false, 0x2601, 0x2601, MIPMAP_NONE, false);
    }
    bool Asked(const std::string& n) const { return std::find(names.begin(), names.end(), n) != names.end(); }
    int Index(const std::string& n) const
    {
        auto it = std::find(names.begin(), names.end(), n);
        return it == names.end() ? -1 : (int)(it - names.begin());
    }
};

}  // namespace playgroundtest
