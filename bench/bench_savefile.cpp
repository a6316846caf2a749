// The save file: a settings save and a ruler-slot save (patched in place
// through the journal, with its flushes) against a copy of the whole
// 16.9 MB file through a flushed temporary file, which is what a save would
// cost if it rewrote the file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"

namespace {

class BenchRuler : public CFriendlyRuler {
public:
    // Its record keeps no auto-save byte: the store alone switches it on.
    BenchRuler() { SetAutoSave(false); }
    void Save(CStream& s, bool) override { s.Write(record.data(), (int)record.size()); }
    void Load(CStream&, bool, bool) override {}
    std::vector<uint8_t> record = std::vector<uint8_t>(2000, 1);
};

class BenchStore : public CTournament {
public:
    void CreateTypeTournament(int type) override
    {
        if (type >= 0 && type < CL_TYPE_COUNT)
            SetCurRuler(std::make_unique<BenchRuler>());
    }
    BenchRuler* Ruler() { return static_cast<BenchRuler*>(GetCurTournament()); }
};

// A fresh save file in a scratch folder, made once.
BenchStore& Store()
{
    static std::unique_ptr<BenchStore> store;
    if (!store) {
        // The sample database, so that the images hold real records.
        setenv("TOLVANE_DATA_DIR", TOLVANE_BENCH_DATA_DIR, 0);
        InitPathRoots();
        static CResFile res, db;
        static CResourceManager manager;
        if (res.Open("res.pak") == 1 && db.Open("res_db.pak") == 1) {
            manager.AddResFile(&res, 2);
            manager.AddResFile(&db, 2);
            SetGameResourceManager(&manager);
        }
        const char* base = std::getenv("TOLVANE_BENCH_TMP");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/bench_savefile_XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back(0);
        const char* dir = mkdtemp(buf.data());
        if (!dir)
            std::abort();
        // The scratch folder goes when the benchmark ends.
        static std::string scratch;
        scratch = dir;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratch, ec);
        });
        std::snprintf(g_saveDataPath, sizeof g_saveDataPath, "%s/KX2011_", dir);
        store = std::make_unique<BenchStore>();
        store->SaveStartUpCheck();
        store->EnterTournament(CL_ENGLAND_LEAGUE);
        store->NewTournament();
        store->SaveTournament();
    }
    return *store;
}

void BM_SettingsSave(benchmark::State& state)
{
    BenchStore& store = Store();
    int v = 0;
    for (auto _ : state) {
        store.GetMainSetting().musicVolume = (signed char)(v++ & 3);
        if (!store.SaveSetting())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMillisecond);

void BM_RulerSlotSave(benchmark::State& state)
{
    BenchStore& store = Store();
    uint8_t v = 0;
    for (auto _ : state) {
        // A round's changes: a few hundred bytes of the record.
        ++v;
        for (int i = 0; i < 300; ++i)
            store.Ruler()->record[(size_t)i * 5] = v;
        if (!store.SaveTournament())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_RulerSlotSave)->Unit(benchmark::kMillisecond);

void BM_WholeFileCopy(benchmark::State& state)
{
    Store();
    const std::string path = CTournament::SaveFilePath(), tmp = path + ".copy";
    std::vector<char> buffer(64 * 1024);
    for (auto _ : state) {
        int in = ::open(path.c_str(), O_RDONLY);
        int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t n;
        while ((n = ::read(in, buffer.data(), buffer.size())) > 0)
            if (::write(out, buffer.data(), (size_t)n) != n)
                state.SkipWithError("write failed");
        ::fsync(out);
        ::close(out);
        ::close(in);
        std::rename(tmp.c_str(), (path + ".copied").c_str());
    }
    std::remove((path + ".copied").c_str());
}
BENCHMARK(BM_WholeFileCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
