// Archive reading costs:
//  - a 1 MiB record loaded by name through the archive (CMemoryStream) against
//    zlib `uncompress` / liblzma decoding the same payload from memory;
//  - a name lookup in an archive of 100,000 records.
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <lzma.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "tools/lib/PakWriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The exact unpacked size, 1,048,576 bytes, which the record benchmarks check their results
// against.
const size_t kRecordSize = 1 << 20;

// Callback for nftw. A failed remove returns non-zero, which ends the walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

// Scratch data directory holding the benchmark archives; removed at exit.
struct Scratch {
    std::string dir;
    Scratch()
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array. The
        // returned pointer refers to this local array, hence the copy into dir.
        char tmpl[] = "/tmp/bench_archive-XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (!d) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        dir = d;
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s/", d);
        // Unlike the module path, this ends in the start of a file name, not in a slash.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%s/KX_", d);
    }
    // FTW_DEPTH visits the contents before their directory, which must be empty to be removed.
    // FTW_PHYS keeps the walk from following symbolic links. At most 16 directories are held open
    // at once.
    ~Scratch() { nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }
};

// The directory is made on the first call and removed when statics are destroyed, which std::exit
// also does.
Scratch& GetScratch()
{
    static Scratch s;
    return s;
}

// Game-like data: structured binary with repeats and some noise.
Bytes RecordData()
{
    // The fixed seed gives the same bytes on each call, so both packing methods work on equal data
    // and runs can be compared.
    std::mt19937 rng(1234);
    Bytes b;
    b.reserve(kRecordSize);
    while (b.size() < kRecordSize) {
        uint32_t v = rng();
        if (v % 4 == 0) {
            for (int i = 0; i < 16; ++i)
                b.push_back((uint8_t)(rng() & 0x3F));
        } else {
            // Appends the first 1 to 35 characters of the text. For v = 37, 37 % 35 + 1 = 3 gives
            // "ver".
            static const char kText[] = "vertex normal uv bone weight frame ";
            b.insert(b.end(), kText, kText + (v % (sizeof(kText) - 1)) + 1);
        }
    }
    // The last piece can run past the end, so the data is cut to the exact size.
    b.resize(kRecordSize);
    return b;
}

// One open archive of a single 1 MiB record per method, installed in slot 0.
struct BigArchive {
    CResFile file;
    CResourceManager manager;
    Bytes data;
    Bytes payload;  // packed payload before the first/last exchange
    std::string name;
    explicit BigArchive(int method)
    {
        // Called first so that the scratch directory is complete before this object is. Statics
        // are destroyed in reverse order, so the archive goes before its directory is removed.
        GetScratch();
        data = RecordData();
        tools::PakWriter w;
        w.Add("big\\record.bin", data);
        std::string pak = "big" + std::to_string(method) + ".pak";
        std::string err;
        // The file is written by its full path but opened by its bare name, which relies on the
        // module path set by Scratch.
        if (!w.Write(GetScratch().dir + "/" + pak, method, &err) || !file.Open(pak.c_str())) {
            std::fprintf(stderr, "cannot build %s: %s\n", pak.c_str(), err.c_str());
            std::exit(1);
        }
        manager.AddResFile(&file, 1);
        // Packs the same data by the same method without the archive around it, as input for the
        // direct decoders.
        payload = tools::PakPackPayload(data, method);
        name = "big\\record.bin";
    }
};

// The first call builds both archives, whichever method is asked for, so callers fetch theirs
// before the timed loop. Any method other than 1 gets the lzma one.
BigArchive& Archive(int method)
{
    static BigArchive zlib(1);
    static BigArchive lzma(2);
    return method == 1 ? zlib : lzma;
}

void BM_ArchiveRecord(benchmark::State& state)
{
    BigArchive& a = Archive((int)state.range(0));
    // The stream below is given only a name, so the manager has to be installed before the loop.
    // It is taken out again afterwards.
    SetGameResourceManager(&a.manager);
    for (auto _ : state) {
        // Built and destroyed in each iteration, so the figure covers the whole life of a stream.
        CMemoryStream s(a.name.c_str());
        if (s.GetLength() != (int)kRecordSize)
            state.SkipWithError("record did not load");
        benchmark::DoNotOptimize(s.GetBuffer());
    }
    SetGameResourceManager(nullptr);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kRecordSize);
}
BENCHMARK(BM_ArchiveRecord)->Arg(1)->ArgName("zlib")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ArchiveRecord)->Arg(2)->ArgName("lzma")->Unit(benchmark::kMicrosecond);

// The same payload decoded from memory into a buffer allocated once.
void BM_DirectZlib(benchmark::State& state)
{
    BigArchive& a = Archive(1);
    Bytes out(kRecordSize);
    for (auto _ : state) {
        // uncompress reads the buffer's capacity from len and writes the decoded size back, so it
        // is set anew each time.
        uLongf len = out.size();
        if (uncompress(out.data(), &len, a.payload.data(), a.payload.size()) != Z_OK || len != kRecordSize)
            state.SkipWithError("uncompress failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kRecordSize);
}
BENCHMARK(BM_DirectZlib)->Unit(benchmark::kMicrosecond);

// Decodes the payload as a raw LZMA1 stream. Bytes 1 to 5 hold the filter properties and the
// compressed data starts at byte 14; the other leading bytes are skipped. The decoder is set up in
// each iteration, so that cost is counted too.
void BM_DirectLzma(benchmark::State& state)
{
    BigArchive& a = Archive(2);
    Bytes out(kRecordSize);
    for (auto _ : state) {
        // The LZMA_VLI_UNKNOWN entry ends the filter list. The options of the first entry are
        // allocated by lzma_properties_decode.
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_stream strm = LZMA_STREAM_INIT;
        if (lzma_properties_decode(&filters[0], nullptr, a.payload.data() + 1, 5) != LZMA_OK ||
            lzma_raw_decoder(&strm, filters) != LZMA_OK) {
            state.SkipWithError("lzma init failed");
            break;
        }
        strm.next_in = a.payload.data() + 14;
        strm.avail_in = a.payload.size() - 14;
        strm.next_out = out.data();
        strm.avail_out = out.size();
        // One call is enough because all the input and room for the whole record are supplied.
        // LZMA_OK is accepted as well as the end mark, so the output count decides whether the
        // decode was complete.
        lzma_ret r = lzma_code(&strm, LZMA_RUN);
        if ((r != LZMA_OK && r != LZMA_STREAM_END) || strm.total_out != kRecordSize)
            state.SkipWithError("lzma failed");
        lzma_end(&strm);
        // lzma_end releases the decoder but not the filter options, which came from malloc as no
        // allocator was given.
        std::free(filters[0].options);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)kRecordSize);
}
BENCHMARK(BM_DirectLzma)->Unit(benchmark::kMicrosecond);

// Lookup of a name in an archive of 100,000 records.
struct LargeIndex {
    CResFile file;
    std::vector<std::string> names;
    LargeIndex()
    {
        GetScratch();
        tools::PakWriter w;
        const uint8_t byte = 7;
        for (int i = 0; i < 100000; ++i) {
            names.push_back("act\\player_" + std::to_string(i) + ".anim");
            // One stored byte per record keeps the payload small, so the archive is mostly index.
            w.Add(names.back(), Bytes(1, byte));
        }
        std::string err;
        if (!w.Write(GetScratch().dir + "/large.pak", tools::kPakStored, &err) || !file.Open("large.pak")) {
            std::fprintf(stderr, "cannot build large.pak: %s\n", err.c_str());
            std::exit(1);
        }
        // Visit the names in a scattered order so lookups do not share cache lines.
        std::mt19937 rng(5);
        // Fisher-Yates shuffle: each position from the last down to 1 swaps with one at or below
        // it. Stopping at 1 also keeps the unsigned counter from wrapping.
        for (size_t i = names.size() - 1; i > 0; --i)
            std::swap(names[i], names[rng() % (i + 1)]);
    }
};

void BM_LookupIn100k(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the archive is built once.
    static LargeIndex idx;
    size_t i = 0;
    for (auto _ : state) {
        stResEntry* e = idx.file.FindRecord(idx.names[i].c_str());
        if (!e)
            state.SkipWithError("name not found");
        benchmark::DoNotOptimize(e);
        // Starts over after the last name, so any number of iterations stays in range.
        if (++i == idx.names.size())
            i = 0;
    }
}
BENCHMARK(BM_LookupIn100k);

}  // namespace

BENCHMARK_MAIN();
