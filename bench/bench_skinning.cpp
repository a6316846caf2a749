// Software skinning of a full match: 22 players (23 bones on the 24-name
// rig, about 530 vertices each) posed by a clip and skinned on the CPU.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/system/Stream.h"
#include "tools/lib/PlayerModel.h"

namespace {

struct Match {
    CM3DDevice2 device{nullptr};
    std::vector<std::unique_ptr<CM3DXSkinMesh>> players;
    std::vector<CM3DXAnimationSet*> clips;
    std::vector<std::vector<uint8_t>> animBytes;
    std::vector<uint8_t> smesh = tools::model::PlayerSmesh("kit.gtx");

    Match() {
        // Each player owns his clip so that every skeleton is posed on its own.
        for (int i = 0; i < 22; ++i) {
            auto p = std::make_unique<CM3DXSkinMesh>();
            CMemoryStream s(smesh.data(), (int)smesh.size());
            M3DXVector3f v;
            float sc;
            M3DXLoadMeshHierarchyFromStream(&s, &device, nullptr, &p->m_pFrameRoot, &v, &sc);
            p->SetupBoneMatrixPointers(p->m_pFrameRoot);
            p->m_pDevice = &device;
            const tools::model::ClipDef& clip = tools::model::Clips()[1 + i % 3];
            animBytes.push_back(tools::model::ClipAnim(clip));
            CMemoryStream a(animBytes.back().data(), (int)animBytes.back().size());
            CM3DXAnimationSet** sets = nullptr;
            int n = 0;
            M3DXLoadAnimationSetFromStream(&a, "clip", sets, &n);
            clips.push_back(sets[0]);
            delete[] sets;
            CM3DXAnimationController ctl;
            ctl.RegisterAnimationSet(clips.back());
            ctl.MapAnimationSetToFrame(p->m_pFrameRoot, 0);
            // The controller must not delete the clip: unlink it.
            ctl.m_pSets->set = nullptr;
            players.push_back(std::move(p));
        }
    }
    ~Match() {
        for (CM3DXAnimationSet* c : clips) delete c;
    }
};

void BM_Skin22Players(benchmark::State& state) {
    Match m;
    int frame = 0;
    g_nCurrentLODLevel = (int)state.range(0);
    for (auto _ : state) {
        for (size_t i = 0; i < m.players.size(); ++i) {
            m.clips[i]->SetTime((frame + (int)i * 3) * 1024 % (m.clips[i]->m_nPeriod + 1));
            m.players[i]->SkinAll();
        }
        ++frame;
        benchmark::ClobberMemory();
    }
    g_nCurrentLODLevel = 2;
}
// Argument: detail level (2 also skins the normals).
BENCHMARK(BM_Skin22Players)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
