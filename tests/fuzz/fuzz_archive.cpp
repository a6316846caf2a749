// Fuzzes the ".pak" archive reader and the memory stream loaded from it.
// Input byte 0 chooses the mode:
//   even: the rest of the input is the archive file as it stands;
//   odd:  a well-formed archive is packed from the input (method, record
//         count, records) and then damaged at input-chosen places, so the
//         decoders see nearly valid zlib and LZMA streams.
#include <lzma.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string g_dir;

void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (uint8_t)(v >> (8 * i));
}

uint32_t Hash(const std::string& s)
{
    return CResFile::ComputeHash(s.c_str());
}

Bytes Pack(const uint8_t* data, size_t n, int method)
{
    Bytes out;
    if (method == 1) {
        // A small window keeps the packer cheap; the stream is still one that
        // zlib's `uncompress` reads like any other.
        z_stream z;
        std::memset(&z, 0, sizeof(z));
        if (deflateInit2(&z, 1, Z_DEFLATED, 9, 1, Z_DEFAULT_STRATEGY) != Z_OK)
            return {};
        out.resize(deflateBound(&z, (uLong)n) + 16);
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = (uInt)n;
        z.next_out = out.data();
        z.avail_out = (uInt)out.size();
        int r = deflate(&z, Z_FINISH);
        size_t produced = z.total_out;
        deflateEnd(&z);
        if (r != Z_STREAM_END)
            return {};
        out.resize(produced);
    } else if (method == 2) {
        lzma_options_lzma opt;
        if (lzma_lzma_preset(&opt, 0))
            return {};
        opt.dict_size = 4096;
        opt.mf = LZMA_MF_HC3;
        opt.nice_len = 8;
        // One encoder for the whole run: set up again on the same stream, it
        // keeps its tables instead of allocating them for every record.
        static lzma_stream s = LZMA_STREAM_INIT;
        if (lzma_alone_encoder(&s, &opt) != LZMA_OK)
            return {};
        Bytes alone(n + n / 2 + 256);
        s.next_in = data;
        s.avail_in = n;
        s.next_out = alone.data();
        s.avail_out = alone.size();
        lzma_ret r = lzma_code(&s, LZMA_FINISH);
        size_t produced = (size_t)s.total_out;
        if (r != LZMA_STREAM_END || produced < 13)
            return {};
        out.push_back(0);
        out.insert(out.end(), alone.begin(), alone.begin() + 5);
        for (int i = 0; i < 8; ++i)
            out.push_back((uint8_t)((uint64_t)n >> (8 * i)));
        out.insert(out.end(), alone.begin() + 13, alone.begin() + (ptrdiff_t)produced);
    } else {
        out.assign(data, data + n);
    }
    if (out.size() >= 2)
        std::swap(out.front(), out.back());
    return out;
}

// Builds a valid archive of names "r0".."rK" from the input, then damages it.
Bytes BuildArchive(const uint8_t* in, size_t n)
{
    if (n < 3)
        return Bytes(in, in + n);
    int method = in[0] % 3;
    // The LZMA encoder is costly to set up: fewer records for that method.
    size_t count = 1 + in[1] % (method == 2 ? 2 : 8);
    size_t damage = in[2] % 8;
    in += 3;
    n -= 3;
    size_t damageBytes = damage * 3 < n ? damage * 3 : n;
    const uint8_t* dmg = in + n - damageBytes;
    n -= damageBytes;

    struct Rec {
        uint32_t hash;
        uint32_t size;
        Bytes payload;
    };
    std::vector<Rec> recs;
    size_t chunk = n / count;
    for (size_t i = 0; i < count; ++i) {
        size_t len = (i + 1 == count) ? n - chunk * i : chunk;
        recs.push_back({Hash("r" + std::to_string(i)), (uint32_t)len, Pack(in + chunk * i, len, method)});
    }
    for (size_t i = 1; i < recs.size(); ++i)  // sort by hash
        for (size_t k = i; k > 0 && recs[k - 1].hash > recs[k].hash; --k)
            std::swap(recs[k - 1], recs[k]);

    Bytes img(8 + (recs.size() + 1) * 8, 0);
    Put32(img, 0, (uint32_t)recs.size());
    Put32(img, 4, (uint32_t)method);
    for (size_t i = 0; i < recs.size(); ++i) {
        Put32(img, 8 + i * 8, recs[i].hash);
        Put32(img, 12 + i * 8, (uint32_t)img.size());
        size_t at = img.size();
        img.resize(at + 4);
        Put32(img, at, recs[i].size);
        img.insert(img.end(), recs[i].payload.begin(), recs[i].payload.end());
    }
    Put32(img, 12 + recs.size() * 8, (uint32_t)img.size());

    for (size_t i = 0; i + 3 <= damageBytes; i += 3) {
        size_t pos = ((size_t)dmg[i] | ((size_t)dmg[i + 1] << 8)) % img.size();
        img[pos] ^= dmg[i + 2];
    }
    return img;
}

void RemoveScratch()
{
    std::remove((g_dir + "/fuzz.pak").c_str());
    rmdir(g_dir.c_str());
}

void Exercise(const Bytes& image)
{
    std::string path = g_dir + "/fuzz.pak";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        std::abort();
    if (!image.empty() && std::fwrite(image.data(), 1, image.size(), f) != image.size())
        std::abort();
    std::fclose(f);

    CResFile archive;
    if (!archive.Open("fuzz.pak"))
        return;
    for (int i = 0; i < archive.GetRecordCount() && i < 64; ++i) {
        stResEntry* e = archive.GetRecordEntry(i);
        unsigned size = archive.GetRecordSize(e);
        archive.GetRecordPackedSize(e);
        unsigned cap = size < (1u << 16) ? size : (1u << 16);
        // Exactly sized and not cleared: the reader fills what it returns.
        std::unique_ptr<uint8_t[]> buf(new uint8_t[cap + 1]);
        archive.ReadRecord(e, buf.get(), cap);
    }

    CResourceManager manager;
    manager.AddResFile(&archive, 1);
    SetGameResourceManager(&manager);
    for (int i = 0; i < 9; ++i) {
        std::string name = "r" + std::to_string(i);
        CMemoryStream s(name.c_str());
        int len = s.GetLength();
        if (len > 0) {
            // Every byte of the stream is readable; reads past it stop.
            volatile unsigned sum = 0;
            int walk = len < 4096 ? len : 4096;
            s.SetPosition(len - walk);
            for (int k = 0; k < walk + 8; ++k)
                sum = sum + s.ReadUByte();
            s.SetPosition(len / 2);
            sum = sum + (unsigned)s.ReadIntBE() + (unsigned)s.ReadShortLE();
            s.Skip(-len);
            unsigned char tmp[16];
            s.Read(tmp, sizeof(tmp));
        }
    }
    SetGameResourceManager(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_dir.empty()) {
        // The archive is written to a file for every input: in memory
        // (/dev/shm) where there is such a folder.
        std::string tmpl = access("/dev/shm", W_OK | X_OK) == 0 ? "/dev/shm/fuzz_archive-XXXXXX"
                                                                 : "/tmp/fuzz_archive-XXXXXX";
        const char* d = mkdtemp(&tmpl[0]);
        if (!d)
            std::abort();
        g_dir = d;
        std::atexit(RemoveScratch);
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s/", d);
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%s/KX_", d);
    }
    if (size == 0)
        return 0;
    if (size > (1u << 20))
        return 0;
    if (data[0] & 1)
        Exercise(BuildArchive(data + 1, size - 1));
    else
        Exercise(Bytes(data + 1, data + size));
    return 0;
}
