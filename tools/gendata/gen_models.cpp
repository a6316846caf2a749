// Sample 3D models: the rigged player on the 24-name rig with its clips, the
// ball and the goal frame, as "M3DF" files in res.pak.
#include <cstdio>
#include <string>

#include "tools/gendata/GenContext.h"
#include "tools/lib/PlayerModel.h"

namespace {

bool GenModels(gendata::GenContext& ctx) {
    using namespace tools::model;
    // Player bodies of every level of detail share the one sample figure.
    const std::vector<uint8_t> player = PlayerSmesh("player_kit.gtx");
    const char* const bodies[] = {
        "Player0.smesh", "Player1.smesh", "Player2.smesh", "Player3.smesh", "Player4.smesh",
        "Player3_F.smesh", "Player4_F.smesh", "Player2_New.smesh", "Player3_New.smesh", "Player4_New.smesh",
        "Player3_F_New.smesh", "Player4_F_New.smesh", "GK_mesh_398.smesh", "GK_mesh_1030.smesh",
        "GK_mesh_398_New.smesh", "GK_mesh_1030_New.smesh", "model_low_re.smesh", "model_low_as_re.smesh",
        "refee_line_high_mesh.smesh",
    };
    for (const char* name : bodies) ctx.res.Add(name, player);
    // Clips: one file per row of the clip table.
    for (const ClipDef& clip : Clips()) {
        std::vector<uint8_t> bytes = ClipAnim(clip);
        if (bytes.empty()) {
            std::printf("gen_models: clip %s is empty\n", clip.file.c_str());
            return false;
        }
        ctx.res.Add(clip.file, bytes);
    }
    const std::vector<uint8_t> ball = BallMesh(0.11f, "football_01.gtx");
    ctx.res.Add("football_152_01-05.mesh", ball);
    ctx.res.Add("football_360_01-05.mesh", ball);
    ctx.res.Add("Cage.mesh", GoalFrameMesh("Cage.gtx"));
    return true;
}

gendata::StepRegistrar reg("models", 300, GenModels);

}  // namespace
