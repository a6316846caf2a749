// Sample 3D models: the rigged player bodies on the 24-name rig (every level
// of detail, keepers, officials) with their clips, the hair patches, the ball
// and the goal frame, as "M3DF" files in res.pak; the PVRTC kit and hair
// textures of the developer viewer.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/PlayerModel.h"

namespace {

// The viewer's player kit: a red shirt colour with a white centre stripe and
// a dark edge, the same on every face of the box figure (each face maps the
// whole texture).
tools::RgbaImage PlayerKitImage() {
    tools::RgbaImage img(128, 128, 0xFFC81E1Eu);
    img.FillRect(56, 0, 16, 128, 0xFFF0F0F0u);
    img.FillRect(0, 0, 128, 6, 0xFF501010u);
    img.FillRect(0, 122, 128, 6, 0xFF501010u);
    img.FillRect(0, 0, 6, 128, 0xFF501010u);
    img.FillRect(122, 0, 6, 128, 0xFF501010u);
    return img;
}

// Hair: dark brown with lighter strands running along v.
tools::RgbaImage HairImage() {
    tools::RgbaImage img(64, 64, 0xFF3A2614u);
    for (int x = 0; x < 64; x += 5) img.FillRect(x, 0, 2, 64, 0xFF5C3D22u);
    return img;
}

// The game over screen's clips: an angry outburst played once (fists
// raised, arms thrown down with a stamp of the right foot, a shake of the
// head) that ends in the first frame of the losing pose, and the losing pose
// it then loops (bent forward, head down, arms hanging, a slow breath).
std::vector<tools::model::ClipDef> GameOverClips() {
    using tools::model::BoneRot;
    using tools::model::KeyPose;
    const std::vector<BoneRot> hanging = {
        {"Bip01_Spine", 0.30f, 0, 0},         {"Bip01_Head", 0.50f, 0, 0},
        {"Bip01_L_UpperArm", 0.10f, 0, 0.08f}, {"Bip01_R_UpperArm", 0.10f, 0, -0.08f},
        {"Bip01_L_Forearm", -0.25f, 0, 0},     {"Bip01_R_Forearm", -0.25f, 0, 0},
        {"Bip01_L_Calf", 0.10f, 0, 0},         {"Bip01_R_Calf", 0.10f, 0, 0}};
    const std::vector<BoneRot> breath = {
        {"Bip01_Spine", 0.36f, 0, 0},         {"Bip01_Head", 0.60f, 0.08f, 0},
        {"Bip01_L_UpperArm", 0.12f, 0, 0.10f}, {"Bip01_R_UpperArm", 0.12f, 0, -0.10f},
        {"Bip01_L_Forearm", -0.30f, 0, 0},     {"Bip01_R_Forearm", -0.30f, 0, 0},
        {"Bip01_L_Calf", 0.14f, 0, 0},         {"Bip01_R_Calf", 0.14f, 0, 0}};
    auto shake = [](float turn) -> std::vector<BoneRot> {
        return {{"Bip01_Spine", 0.30f, 0, 0},
                {"Bip01_Head", 0.35f, turn, 0},
                {"Bip01_L_UpperArm", 0.10f, 0, 0.20f},
                {"Bip01_R_UpperArm", 0.10f, 0, -0.20f}};
    };
    const std::vector<KeyPose> angry = {
        {0, 0.0f, {{"Bip01_L_UpperArm", 0, 0, 0.12f}, {"Bip01_R_UpperArm", 0, 0, -0.12f}}},
        {8, 0.0f, {{"Bip01_Spine", -0.15f, 0, 0}, {"Bip01_Head", -0.35f, 0, 0},
                   {"Bip01_L_UpperArm", -0.9f, 0, 0.35f}, {"Bip01_R_UpperArm", -0.9f, 0, -0.35f},
                   {"Bip01_L_Forearm", -1.8f, 0, 0}, {"Bip01_R_Forearm", -1.8f, 0, 0}}},
        {14, 0.0f, {{"Bip01_Spine", 0.35f, 0, 0}, {"Bip01_Head", 0.25f, 0, 0},
                    {"Bip01_L_UpperArm", 0.5f, 0, 0.3f}, {"Bip01_R_UpperArm", 0.5f, 0, -0.3f},
                    {"Bip01_L_Forearm", -0.2f, 0, 0}, {"Bip01_R_Forearm", -0.2f, 0, 0},
                    {"Bip01_R_Thigh", -0.6f, 0, 0}, {"Bip01_R_Calf", 0.9f, 0, 0}}},
        {18, -0.02f, {{"Bip01_Spine", 0.4f, 0, 0}, {"Bip01_Head", 0.3f, 0, 0},
                      {"Bip01_L_UpperArm", 0.3f, 0, 0.25f}, {"Bip01_R_UpperArm", 0.3f, 0, -0.25f},
                      {"Bip01_R_Calf", 0.1f, 0, 0}}},
        {24, 0.0f, shake(0.45f)},
        {30, 0.0f, shake(-0.45f)},
        {36, 0.0f, shake(0.3f)},
        {44, -0.01f, hanging},
    };
    const std::vector<KeyPose> lose = {{0, -0.01f, hanging}, {24, -0.015f, breath}, {48, -0.01f, hanging}};
    return {{"act\\Angry.anim", angry}, {"act\\Lose_Pose.anim", lose}};
}

bool GenModels(gendata::GenContext& ctx) {
    using namespace tools::model;
    // The bodies the match loads: levels of detail 0-4, the mirrored bodies
    // of levels 3 and 4, the keeper bodies of levels 3 and 4, and the
    // variants ("_New") the match uses for a few teams, which share their
    // base body's file; then the officials. The chief referee's close-up
    // body is "Player4.smesh" itself.
    struct Body {
        const char* name;
        BodyStyle style;
    };
    const Body bodies[] = {
        {"Player0.smesh", {0, kBodyOutfield, false}},
        {"Player1.smesh", {1, kBodyOutfield, false}},
        {"Player2.smesh", {2, kBodyOutfield, false}},
        {"Player3.smesh", {3, kBodyOutfield, false}},
        {"Player4.smesh", {4, kBodyOutfield, false}},
        {"Player3_F.smesh", {3, kBodyOutfield, true}},
        {"Player4_F.smesh", {4, kBodyOutfield, true}},
        {"Player2_New.smesh", {2, kBodyOutfield, false}},
        {"Player3_New.smesh", {3, kBodyOutfield, false}},
        {"Player4_New.smesh", {4, kBodyOutfield, false}},
        {"Player3_F_New.smesh", {3, kBodyOutfield, true}},
        {"Player4_F_New.smesh", {4, kBodyOutfield, true}},
        {"GK_mesh_398.smesh", {3, kBodyKeeper, false}},
        {"GK_mesh_1030.smesh", {4, kBodyKeeper, false}},
        {"GK_mesh_398_New.smesh", {3, kBodyKeeper, false}},
        {"GK_mesh_1030_New.smesh", {4, kBodyKeeper, false}},
        {"model_low_re.smesh", {2, kBodyReferee, false}},
        {"model_low_as_re.smesh", {2, kBodyLinesman, false}},
        {"refee_line_high_mesh.smesh", {4, kBodyLinesman, false}},
    };
    for (const Body& b : bodies) ctx.res.Add(b.name, PlayerSmesh("player_kit.gtx", b.style));
    // Clips: one file per row of the clip table.
    for (const ClipDef& clip : Clips()) {
        std::vector<uint8_t> bytes = ClipAnim(clip);
        if (bytes.empty()) {
            std::printf("gen_models: clip %s is empty\n", clip.file.c_str());
            return false;
        }
        ctx.res.Add(clip.file, bytes);
    }
    // The separately stored mirrored clips, each made from the clip it
    // mirrors (numbers sharing a file write it once).
    for (const MirroredClip& m : MirroredClips()) {
        if (FindClip(m.file) || ctx.res.Has(m.file)) continue;
        const std::vector<std::string>& files = PlayerClipFiles();
        const ClipDef* source = m.source >= 0 && m.source < (int)files.size() ? FindClip(files[m.source]) : nullptr;
        if (!source) {
            std::printf("gen_models: no clip %d to mirror into %s\n", m.source, m.file.c_str());
            return false;
        }
        ctx.res.Add(m.file, ClipAnim(MirrorClip(*source, m.file)));
    }
    // The referee's clips.
    for (const ClipDef& clip : RefereeClips()) ctx.res.Add(clip.file, ClipAnim(clip));
    // The game over screen's clips.
    for (const ClipDef& clip : GameOverClips()) ctx.res.Add(clip.file, ClipAnim(clip));
    // One ball under the low- and high-detail names of every ball type.
    const std::vector<uint8_t> ball = BallMesh(kBallMeshRadius, "football_01.gtx");
    for (const char* name : {"football_152_01-05.mesh", "football_360_01-05.mesh", "football_152_06-12.mesh",
                             "football_360_06-12.mesh", "football_184_13.mesh", "football_384_13.mesh",
                             "football_184_14-17.mesh", "football_392_14-17.mesh"})
        ctx.res.Add(name, ball);
    // The goal frame, also where the stadium loads it.
    const std::vector<uint8_t> cage = GoalFrameMesh("Cage.gtx");
    ctx.res.Add("Cage.mesh", cage);
    ctx.res.Add("stadium\\Cage.mesh", cage);
    // The hair patches of the match (the developer viewer loads "hair_1.mesh"
    // too and finds "16.pvr" in its texture manager by the subset's name);
    // the viewer's two PVRTC textures.
    for (int i = 0; i < 3; ++i) ctx.res.Add("hair_" + std::to_string(i) + ".mesh", HairMesh(i, "16.gtx"));
    const std::vector<uint8_t> kit = tools::WritePvr(PlayerKitImage(), false, false);
    const std::vector<uint8_t> hair = tools::WritePvr(HairImage(), false, false);
    if (kit.empty() || hair.empty()) {
        std::printf("gen_models: cannot encode the viewer textures\n");
        return false;
    }
    ctx.res.Add("pvr\\Player.pvr", kit);
    ctx.res.Add("pvr\\16.pvr", hair);
    return true;
}

gendata::StepRegistrar reg("models", 300, GenModels);

}  // namespace
