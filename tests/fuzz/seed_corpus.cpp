// tolvane_fuzz_seeds: fills one seed folder per fuzz target from a generated
// data directory, so that fuzzing starts from files the game really reads.
//   tolvane_fuzz_seeds --data DIR --out DIR
// Every record of "res.pak" is unpacked and sorted by its content (the
// archive keeps name hashes only): M3DF meshes, hierarchies and clips, PVR
// textures, sprite layouts, glyph tables, language tables and ".gtx" images.
// The archive target gets small archives packed from real records, the
// touch-layout target the touch file, and the replay-store target stores
// written by the store itself. Each folder is emptied first.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/render/ASprite.h"
#include "engine/render/GLFont.h"
#include "engine/render/Image.h"
#include "src/game/ReplaySave.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/LangWriter.h"
#include "tools/lib/MrvnWriter.h"
#include "tools/lib/PakWriter.h"
#include "tools/lib/SoundPackWriter.h"
#include "tools/lib/WavWriter.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Seeds beyond this size slow every mutation down more than they help.
const size_t kMaxSeed = 256 * 1024;

// Targets run with a smaller input bound (MAX_LEN in tests/fuzz/CMakeLists.txt,
// the same numbers): a seed beyond it would only be cut short, so such a
// target gets the seeds that fit, and small files of its kind made here.
size_t SeedLimit(const std::string& target)
{
    static const std::map<std::string, size_t> kLimits = {
        {"fuzz_archive", 8192}, {"fuzz_bsprite", 8192}, {"fuzz_crowd_palette", 8192},    {"fuzz_database", 24576}, {"fuzz_gtx", 8192},
        {"fuzz_lang", 8192},    {"fuzz_matchdata", 16384}, {"fuzz_pvr", 4352},
    };
    const auto it = kLimits.find(target);
    return it == kLimits.end() ? kMaxSeed : it->second;
}

uint32_t Le32(const uint8_t* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// A language table: a text count, then that many texts of 8-bit bytes (or
// 16-bit units) each ended by a 0 and padded to a multiple of 4, filling the
// record exactly.
bool IsLangTable(const Bytes& b, bool wide)
{
    if (b.size() < 8)
        return false;
    const uint32_t count = Le32(b.data());
    if (count == 0 || count > 100000)
        return false;
    size_t pos = 4;
    const size_t unit = wide ? 2 : 1;
    for (uint32_t i = 0; i < count; ++i) {
        for (;;) {
            if (pos + unit > b.size())
                return false;
            const bool end = wide ? (b[pos] | b[pos + 1]) == 0 : b[pos] == 0;
            pos += unit;
            if (end)
                break;
        }
        pos = (pos + 3) & ~(size_t)3;
    }
    return pos == b.size();
}

std::string Classify(const Bytes& b)
{
    if (b.size() >= 36 && std::memcmp(b.data(), "M3DF", 4) == 0) {
        const uint32_t tag = Le32(b.data() + 32);
        if (tag == 2 || tag == 3)
            return "fuzz_m3d_anim";
        // A hierarchy is told from a single mesh by the mesh reader refusing
        // it; the reader's line about the refusal is not wanted here.
        CM3DDevice2 dev(nullptr);
        CMemoryStream s((void*)b.data(), (int)b.size());
        CM3DXMesh mesh;
        std::fflush(stdout);
        const int saved = dup(STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            close(null);
        }
        const bool single = M3DXLoadMeshFromStream(&s, &dev, nullptr, &mesh, true) == 0;
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, STDOUT_FILENO);
            close(saved);
        }
        return single ? "fuzz_m3d_mesh" : "fuzz_m3d_smesh";
    }
    if (b.size() >= 52 && Le32(b.data() + 44) == 0x21525650)  // "PVR!"
        return "fuzz_pvr";
    if (b.size() >= 2 && (b[0] | (b[1] << 8)) >= 0x03DE && (b[0] | (b[1] << 8)) <= 0x03DF) {
        ASprite s((const char*)b.data(), b.size(), 0);
        if (!s.IsNull())
            return "fuzz_bsprite";
    }
    if (b.size() >= 4 && b.size() == 4 + 2 * (size_t)(b[0] | (b[1] << 8)) + 256)
        return "fuzz_glyphtable";
    if (IsLangTable(b, false) || IsLangTable(b, true))
        return "fuzz_lang";
    GtxTexture tex;
    if (ParseGtxTexture(b.data(), b.size(), false, &tex))
        return "fuzz_gtx";
    return "";
}

class SeedWriter {
public:
    explicit SeedWriter(const std::string& root) : m_root(root) {}

    // Empties (or creates) the folder of a target.
    bool Prepare(const std::string& target)
    {
        std::error_code ec;
        fs::remove_all(m_root / target, ec);
        fs::create_directories(m_root / target, ec);
        if (ec) {
            std::fprintf(stderr, "fuzz seeds: cannot create %s: %s\n", (m_root / target).c_str(),
                         ec.message().c_str());
            return false;
        }
        return true;
    }

    // Writes one seed unless the same bytes are already there.
    bool Put(const std::string& target, const Bytes& b)
    {
        if (b.size() > SeedLimit(target))
            return true;
        const size_t h = std::hash<std::string>()(std::string(b.begin(), b.end()));
        if (!m_seen[target].insert(h).second)
            return true;
        char name[32];
        std::snprintf(name, sizeof(name), "%016zx", h);
        const fs::path path = m_root / target / name;
        FILE* f = std::fopen(path.c_str(), "wb");
        bool ok = f && (b.empty() || std::fwrite(b.data(), 1, b.size(), f) == b.size());
        if (f)
            ok = std::fclose(f) == 0 && ok;
        if (!ok) {
            std::fprintf(stderr, "fuzz seeds: cannot write %s\n", path.c_str());
            return false;
        }
        ++m_count[target];
        return true;
    }

    const std::map<std::string, int>& Counts() const { return m_count; }

private:
    fs::path m_root;
    std::map<std::string, std::set<size_t>> m_seen;
    std::map<std::string, int> m_count;
};

bool ReadFile(const fs::path& path, Bytes* out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out->clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
        out->insert(out->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// Every record of the archive, unpacked.
bool ReadRecords(std::vector<Bytes>* records)
{
    CResFile res;
    if (!res.Open("res.pak")) {
        std::fprintf(stderr, "fuzz seeds: cannot open %sres.pak\n", g_moudlePath);
        return false;
    }
    for (int i = 0; i < res.GetRecordCount(); ++i) {
        stResEntry* e = res.GetRecordEntry(i);
        const unsigned size = res.GetRecordSize(e);
        if (!res.IsRecordSizePlausible(e, size))
            continue;
        Bytes b(size);
        if (res.ReadRecord(e, b.data(), size) == 0)
            records->push_back(std::move(b));
    }
    return true;
}

// Archive seeds: the input's first byte picks the target's mode (even: the
// archive as it stands; odd: method, record count and damage count, then the
// bytes it packs itself). The archives hold the records "r0".."r2" that the
// target looks up.
bool ArchiveSeeds(SeedWriter& w, const std::vector<Bytes>& small, const fs::path& dataDir)
{
    for (int method = tools::kPakStored; method <= tools::kPakLzma; ++method) {
        for (size_t first = 0; first + 3 <= small.size() && first < 9; first += 3) {
            tools::PakWriter pak;
            Bytes plain;
            for (size_t k = 0; k < 3; ++k) {
                pak.Add("r" + std::to_string(k), small[first + k]);
                plain.insert(plain.end(), small[first + k].begin(), small[first + k].end());
            }
            Bytes image;
            std::string err;
            if (!pak.Build(method, &image, &err)) {
                std::fprintf(stderr, "fuzz seeds: %s\n", err.c_str());
                return false;
            }
            image.insert(image.begin(), 0);
            Bytes built = {1, (uint8_t)method, 2, 0};
            built.insert(built.end(), plain.begin(), plain.end());
            if (!w.Put("fuzz_archive", image) || !w.Put("fuzz_archive", built))
                return false;
        }
    }
    Bytes db;
    if (ReadFile(dataDir / "res_db.pak", &db)) {
        db.insert(db.begin(), 0);
        if (!w.Put("fuzz_archive", db))
            return false;
    }
    return true;
}

// Replay stores as the store writes them: a fresh one, and one with a
// replay in slot 0 and a level set (later slots lie far into the file).
bool ReplaySeeds(SeedWriter& w)
{
    char tmpl[] = "/tmp/fuzz_seeds-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    if (!dir) {
        std::fprintf(stderr, "fuzz seeds: cannot make a scratch folder\n");
        return false;
    }
    std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%s/KX2011_", dir);
    const fs::path file = std::string(g_saveDataPath) + "REPLAY.REC";
    bool ok = true;
    {
        CReplaySave store("REPLAY.REC");
        store.Initialize();
        store.SaveStartUpCheck();
        Bytes b;
        ok = ReadFile(file, &b) && w.Put("fuzz_replaystore", b);
        Bytes replay(900);
        for (size_t i = 0; i < replay.size(); ++i)
            replay[i] = (uint8_t)(i * 7 + 3);
        ok = ok && store.SaveReplay(0, replay.data(), (unsigned)replay.size()) == 0;
        store.SetReplayLevel(0, 3);
        ok = ok && ReadFile(file, &b) && w.Put("fuzz_replaystore", b);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!ok)
        std::fprintf(stderr, "fuzz seeds: cannot build the replay store seeds\n");
    return ok;
}

}  // namespace

// One record of an archive in the data directory by its name; empty when
// the archive or the record is missing.
Bytes ReadNamedRecord(const char* archive, const char* name)
{
    CResFile res;
    Bytes b;
    if (!res.Open(archive))
        return b;
    stResEntry* e = res.FindRecord(name);
    if (!e)
        return b;
    const unsigned size = res.GetRecordSize(e);
    if (!res.IsRecordSizePlausible(e, size))
        return b;
    b.resize(size);
    if (res.ReadRecord(e, b.data(), size) != 0)
        b.clear();
    return b;
}

// Match data seeds: the input's first byte picks the file (0 "ai.bin",
// 1 "form.bin", 2 "formationtactic.bin"), the rest is the file.
bool MatchDataSeeds(SeedWriter& w)
{
    static const char* const kFiles[3] = {"ai.bin", "form.bin", "formationtactic.bin"};
    for (int kind = 0; kind < 3; ++kind) {
        const Bytes file = ReadNamedRecord("res.pak", kFiles[kind]);
        if (file.empty())
            continue;
        Bytes seed(1, (uint8_t)kind);
        seed.insert(seed.end(), file.begin(), file.end());
        if (!w.Put("fuzz_matchdata", seed))
            return false;
        // The start of the file, padded back to its length by the target
        // (first byte's top bit), for a file beyond the input bound.
        const size_t limit = SeedLimit("fuzz_matchdata") - 1;
        if (file.size() > limit) {
            Bytes head(1, (uint8_t)(kind | 0x80));
            head.insert(head.end(), file.begin(), file.begin() + (long)limit);
            if (!w.Put("fuzz_matchdata", head))
                return false;
        }
    }
    return true;
}

// Database seeds: six little-endian 16-bit lengths, then the team, rank,
// player, name, challenge team, challenge player and challenge name files.
// The files are cut to the first bytes of each so a seed stays small and the
// lengths fit their 16 bits.
bool DatabaseSeeds(SeedWriter& w)
{
    static const char* const kFiles[7] = {"db_team_MEA.bin", "TeamRank.bin", "db_player_MEA.bin", "db_name_MEA.bin",
                                          "db_team_challenge.bin", "db_player_challenge.bin",
                                          "db_name_challenge.bin"};
    for (size_t cut : {512u, 3072u}) {
        Bytes head, body;
        for (int i = 0; i < 7; ++i) {
            Bytes file = ReadNamedRecord("res_db.pak", kFiles[i]);
            if (file.size() > cut)
                file.resize(cut);
            if (i < 6) {
                head.push_back((uint8_t)(file.size() & 0xFF));
                head.push_back((uint8_t)(file.size() >> 8));
            }
            body.insert(body.end(), file.begin(), file.end());
        }
        head.insert(head.end(), body.begin(), body.end());
        if (!w.Put("fuzz_database", head))
            return false;
    }
    return true;
}

// Sound seeds: WAVs written by the project's own writer (16-bit PCM mono and
// stereo, IMA ADPCM mono and stereo), and sound archives holding them, one
// of them with data descriptors.
bool SoundSeeds(SeedWriter& w)
{
    std::vector<int16_t> tone(2205);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = (int16_t)((i * 977) % 20000 - 10000);
    std::vector<int16_t> stereo;
    for (int16_t v : tone) {
        stereo.push_back(v);
        stereo.push_back((int16_t)-v);
    }
    const Bytes wavs[] = {
        tools::MakePcm16Wav(tone, 1, 22050),
        tools::MakePcm16Wav(stereo, 2, 22050),
        tools::MakeImaWav(tone, 1, 22050, 256),
        tools::MakeImaWav(stereo, 2, 22050, 512),
    };
    for (const Bytes& b : wavs)
        if (!w.Put("fuzz_wav", b))
            return false;
    for (bool descriptor : {false, true}) {
        tools::SoundPackWriter pack;
        pack.AddStored("sfx/kick.wav", wavs[0], descriptor);
        pack.AddStored("music/crowd.wav", wavs[3], descriptor);
        if (!w.Put("fuzz_soundpack", pack.Build()))
            return false;
    }
    return true;
}

// Compressed music seeds: a short stereo tone written by our WAV writer and
// encoded by Debian's encoders when they are installed (oggenc, mpcenc); the
// targets' folders stay empty otherwise.
bool CodecSeeds(SeedWriter& w)
{
    char tmpl[] = "/tmp/fuzz_codec_seeds-XXXXXX";
    char* dir = mkdtemp(tmpl);
    if (!dir)
        return true;
    const std::string base = dir;
    std::vector<int16_t> samples;
    for (int i = 0; i < 44100 / 5; ++i) {
        const int16_t v = (int16_t)(((i * 631) % 16000) - 8000);
        samples.push_back(v);
        samples.push_back((int16_t)(v / 2));
    }
    const std::string wav = base + "/tone.wav";
    bool ok = tools::WriteWavFile(wav, tools::MakePcm16Wav(samples, 2, 44100));
    struct Codec {
        const char* target;
        std::string cmd;
        std::string out;
    };
    const Codec codecs[] = {
        {"fuzz_ogg", "oggenc -Q -q 0 -o '" + base + "/tone.ogg' '" + wav + "'", base + "/tone.ogg"},
        {"fuzz_mpc", "mpcenc --silent --overwrite '" + wav + "' '" + base + "/tone.mpc'", base + "/tone.mpc"},
    };
    for (const Codec& c : codecs) {
        Bytes b;
        if (ok && std::system((c.cmd + " >/dev/null 2>&1").c_str()) == 0 && ReadFile(c.out, &b))
            ok = w.Put(c.target, b);
        std::remove(c.out.c_str());
    }
    std::remove(wav.c_str());
    rmdir(base.c_str());
    return ok;
}

// Interactive-music seeds written by the project's own writer: PCM mono with
// two states, cues, a rule and random groups; IMA ADPCM stereo with pre-roll
// and tail elements.
bool MrvnSeeds(SeedWriter& w)
{
    std::vector<int16_t> mono, stereo;
    for (int i = 0; i < 600; ++i) {
        mono.push_back((int16_t)((i * 613) % 16000 - 8000));
        stereo.push_back(mono.back());
        stereo.push_back((int16_t)(-mono.back() / 2));
    }
    tools::MrvnRule fade;
    fade.fadeIn = 0.01f;
    fade.fadeInEnd = 0.01f;
    fade.fadeOut = 0.02f;
    tools::MrvnRule atExit = fade;
    atExit.sync = 6;
    atExit.kind = 1;
    for (int format : {(int)tools::MrvnWriter::kFormatPcm, (int)tools::MrvnWriter::kFormatImaAdpcm}) {
        const bool ima = format == tools::MrvnWriter::kFormatImaAdpcm;
        tools::MrvnWriter m(format, ima ? 2 : 1, 22050, ima ? 128 : 0);
        const std::vector<int16_t>& s = ima ? stereo : mono;
        m.AddSegment(s, {50, 400});
        m.AddSegment(std::vector<int16_t>(s.begin(), s.begin() + (long)s.size() / 2), {20});
        m.AddSegment(s, {0, 100, 200, 300});
        m.AddPlaylist(0, 2);
        m.AddGroup(0, 0, 0, 2);
        m.AddGroup(0, 1, 1, 1, 5);
        m.AddElement(0, 0, 0, 1, 0, 2);
        m.AddElement(0, 1, 1, 0, 1, 1, 2);
        m.AddElement(0, 1, 2, 1, 0, 1, 1);
        m.AddPlaylist(1, -1);
        m.AddGroup(1, 1, -1);
        m.AddElement(1, 0, 2, 0, 1, -1, 3);
        m.AddElement(1, 0, 0);
        m.AddState("calm", 0);
        m.AddState("busy", 1);
        m.SetTransition(0, 1, m.AddRule(fade), true);
        m.SetTransition(1, 0, m.AddRule(atExit));
        if (!w.Put("fuzz_mrvn", m.Build()))
            return false;
    }
    return true;
}

// Small pictures in every ".gtx" pixel format and a paletted one with two
// palettes, two small ".pvr" files, and small language tables in both widths
// that still reach the texts the reader treats apart (ids up to 1785): the
// data directory's own files of these kinds are mostly beyond their targets'
// input bound.
bool SmallFileSeeds(SeedWriter& w)
{
    tools::RgbaImage img(16, 12);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.Set(x, y, (uint32_t)((x * 16) << 16 | (y * 20) << 8 | (x ^ y) * 15) | ((x + y) % 3 ? 0xFF000000u : 0));
    for (int f = tools::kGtxAlpha8; f <= tools::kGtxPalette8; ++f)
        for (bool bottomUp : {false, true})
            if (!w.Put("fuzz_gtx", tools::WriteGtx(img, (tools::GtxFormat)f, bottomUp)))
                return false;
    std::vector<uint16_t> palettes(512);
    for (size_t i = 0; i < palettes.size(); ++i)
        palettes[i] = (uint16_t)(i * 97);
    std::vector<uint8_t> indices(16 * 8);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = (uint8_t)(i * 7);
    if (!w.Put("fuzz_gtx", tools::WriteGtxIndexed(16, 8, palettes, indices)))
        return false;
    tools::RgbaImage square(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            square.Set(x, y, (uint32_t)((x * 16) << 16 | (y * 16) << 8) | (x < 8 ? 0xFF000000u : 0x80000000u));
    for (bool twoBpp : {false, true})
        if (!w.Put("fuzz_pvr", tools::WritePvr(square, twoBpp, twoBpp)))
            return false;

    std::vector<std::string> narrow;
    std::vector<std::vector<uint16_t>> wide;
    for (int i = 0; i < 1800; ++i) {
        narrow.push_back(std::string((size_t)(1 + i % 3), (char)('a' + i % 26)));
        wide.push_back(std::vector<uint16_t>(1, (uint16_t)(1 + i % 90)));
    }
    narrow[261] = "v 1.0.0.0";  // the version line the reader patches
    Bytes lang8, lang16;
    if (!tools::BuildLang8(narrow, &lang8) || !tools::BuildLang16(wide, &lang16))
        return false;
    return w.Put("fuzz_lang", lang8) && w.Put("fuzz_lang", lang16);
}

// Seeds of targets whose inputs are no file of the data directory: small
// well-formed inputs of each target's own layout, so that fuzzing starts
// past the first checks.
Bytes Text(const std::string& t) { return Bytes(t.begin(), t.end()); }

bool LayoutSeeds(SeedWriter& w)
{
    // Crowd palette: the paletted pictures the stadium reads.
    for (const char* name : {"Audience_Palette.gtx", "giantscreen.gtx"}) {
        const Bytes b = ReadNamedRecord("res.pak", name);
        if (!b.empty() && !w.Put("fuzz_crowd_palette", b))
            return false;
    }
    // The stadium's own pictures are 256 pixels square, beyond the target's
    // input bound: small square ones with every index in use and one or two
    // palettes reach the same painting and mip levels.
    for (int side : {16, 32, 64}) {
        std::vector<uint16_t> palettes((size_t)(side == 32 ? 512 : 256));
        for (size_t i = 0; i < palettes.size(); ++i)
            palettes[i] = (uint16_t)(i * 131);
        std::vector<uint8_t> indices((size_t)side * side);
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = (uint8_t)(i * 7);
        if (!w.Put("fuzz_crowd_palette", tools::WriteGtxIndexed(side, side, palettes, indices)))
            return false;
    }
    // Replay records: patches (3-byte offset, value) onto an empty record; an
    // empty list, and a ring of three frames with a goal net and a period.
    {
        const uint32_t ring = 861, count = ring + 321004, net = ring + 804;
        auto patch = [](Bytes& b, uint32_t at, uint8_t v) {
            b.insert(b.end(), {(uint8_t)at, (uint8_t)(at >> 8), (uint8_t)(at >> 16), v});
        };
        Bytes frames;
        patch(frames, count, 3);
        patch(frames, net + 8, 1);  // kind of the net panel
        patch(frames, net + 4, 2);  // rows
        patch(frames, net + 0, 3);  // columns
        patch(frames, 752, 2);      // period
        if (!w.Put("fuzz_replay_record", {}) || !w.Put("fuzz_replay_record", frames))
            return false;
    }
    // Multiplayer pictures: people at rest, and people in varied actions.
    {
        Bytes rest(964, 0), moving(964, 0);
        for (size_t i = 0; i < 22; ++i)
            moving[i * 36 + 10] = (uint8_t)(i * 7 % 30);  // player actions
        for (size_t i = 0; i < 4; ++i)
            moving[804 + i * 36 + 10] = (uint8_t)(i * 5);  // officials' actions
        if (!w.Put("fuzz_remote_frame", rest) || !w.Put("fuzz_remote_frame", moving))
            return false;
    }
    // HTTP answers: a seed byte and a limit byte, then the answer.
    for (const char* answer : {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
                               "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
                               "HTTP/1.0 404 Not Found\r\n\r\n"}) {
        Bytes b = {7, 4};
        const Bytes t = Text(answer);
        b.insert(b.end(), t.begin(), t.end());
        if (!w.Put("fuzz_http_answer", b))
            return false;
    }
    // Request protocol answers: marker, function, "r", status, data tokens.
    for (const char* answer : {"f|1|r|0|12|abc|", "g|3|r|1|", "f|2|r|0|QUJD|7|x|"})
        if (!w.Put("fuzz_request_answer", Text(answer)))
            return false;
    // Configuration answers and files.
    for (const char* answer : {"f|0|r|0|url1|http://127.0.0.1/a|url2|http://127.0.0.1/b|",
                               "server: http://127.0.0.1/\nversion: 1.1.0\n"})
        if (!w.Put("fuzz_server_config", Text(answer)))
            return false;
    // News feed.
    if (!w.Put("fuzz_rss_feed",
               Text("<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>News</title>"
                    "<item><title>One</title><description>&lt;b&gt;bold&lt;/b&gt; text</description>"
                    "<pubDate>Mon, 14 Dec 2026 10:00:00 GMT</pubDate></item></channel></rss>")))
        return false;
    // Bit-packed messages: an order byte, then the bits of fourteen fields.
    {
        Bytes b(1, 0);
        for (int i = 0; i < 24; ++i)
            b.push_back((uint8_t)(i * 37 + 11));
        if (!w.Put("fuzz_mp_bitpack", b))
            return false;
    }
    // Lobby messages (state, sides, then length-in-words messages) and
    // datagrams (length bytes, then the bytes).
    for (uint8_t state = 0; state < 7; ++state) {
        Bytes b = {(uint8_t)(state | (state & 1) << 3), 4, 2, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
        if (!w.Put("fuzz_mp_lobby_messages", b))
            return false;
    }
    {
        Bytes b;
        for (int k = 0; k < 3; ++k) {
            b.push_back(1);
            b.push_back((uint8_t)(8 + k));
            for (int i = 0; i < 23; ++i)
                b.push_back((uint8_t)(k == 0 && i < 4 ? 0 : i));
        }
        if (!w.Put("fuzz_mp_queue_frames", b))
            return false;
    }
    // Competition records: the layout byte, then a record of zeros.
    for (uint8_t mode : {0, 1, 2})
        if (!w.Put("fuzz_ruler_record", Bytes{mode, 19, 0, 0, 0, 3, 0, 12, 2, 1}))
            return false;
    if (!w.Put("fuzz_ruler_record", Bytes(1 + 2400, 0)))
        return false;
    // Save files: the mode byte, then the start of an image (current and
    // older version words), or a journal.
    for (uint8_t mode : {0, 1, 2, 3}) {
        Bytes b = {mode, 2, 0, 0, (uint8_t)(mode == 2 ? 1 : 2)};
        b.resize(64, 0);
        if (!w.Put("fuzz_savefile", b))
            return false;
    }
    // Changes to the whole save (mode 4): a part (header 0, challenge image
    // 1, base image 2, copies 3-22, ruler slots 23-42), an offset of three
    // bytes, the checksums kept (0) or removed (1), then the bytes laid
    // over: the career's, the league's and the cup's slot and copy, the
    // images and the settings, changed and unchanged.
    for (uint8_t part : {0, 1, 2, 3 + 2, 3 + 6, 3 + 18, 23 + 2, 23 + 6, 23 + 18})
        for (uint8_t flags : {0, 1})
            for (uint8_t at : {0, 4, 40}) {
                Bytes b = {4, part, 0, 0, at, flags};
                for (int i = 0; i < 8; ++i)
                    b.push_back((uint8_t)(i * 37 + at));
                if (!w.Put("fuzz_savefile", b))
                    return false;
            }
    // Login files: three length-prefixed fields.
    {
        Bytes b = {3, 0, 0, 0, 4, 0, 0, 0, 'r', 'e', 's', 'u', 3, 0, 0, 0, 'a', 'b', 'c', 1, 0, 0, 0, '1'};
        if (!w.Put("fuzz_zorvu_login", b) || !w.Put("fuzz_zorvu_login", Bytes{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
            return false;
    }
    return true;
}

int main(int argc, char** argv)
{
    std::string dataDir, outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            dataDir.clear();
            break;
        }
    }
    if (dataDir.empty() || outDir.empty()) {
        std::fprintf(stderr, "usage: tolvane_fuzz_seeds --data DIR --out DIR\n");
        return 2;
    }
    if (dataDir.back() != '/')
        dataDir += '/';
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", dataDir.c_str());

    static const char* const kTargets[] = {
        "fuzz_archive", "fuzz_bsprite", "fuzz_glyphtable", "fuzz_gtx", "fuzz_lang", "fuzz_m3d_anim",
        "fuzz_m3d_mesh", "fuzz_m3d_smesh", "fuzz_pvr", "fuzz_replaystore", "fuzz_touchlayout",
        "fuzz_matchdata", "fuzz_database", "fuzz_wav", "fuzz_soundpack", "fuzz_ogg", "fuzz_mpc",
        "fuzz_keyframes",
        "fuzz_mrvn",
        "fuzz_crowd_palette", "fuzz_replay_record", "fuzz_remote_frame", "fuzz_http_answer",
        "fuzz_request_answer", "fuzz_server_config", "fuzz_rss_feed", "fuzz_mp_bitpack",
        "fuzz_mp_lobby_messages", "fuzz_mp_queue_frames", "fuzz_ruler_record", "fuzz_savefile",
        "fuzz_zorvu_login",
    };
    SeedWriter w(outDir);
    for (const char* t : kTargets)
        if (!w.Prepare(t))
            return 1;

    std::vector<Bytes> records;
    if (!ReadRecords(&records))
        return 1;
    std::vector<Bytes> small;
    int unsorted = 0;
    for (const Bytes& b : records) {
        const std::string target = Classify(b);
        if (target.empty())
            ++unsorted;
        else if (!w.Put(target, b))
            return 1;
        if (b.size() <= 4096)
            small.push_back(b);
    }

    Bytes touch;
    if (!ReadFile(fs::path(dataDir) / "touch_320_480.db", &touch)) {
        std::fprintf(stderr, "fuzz seeds: cannot read %stouch_320_480.db\n", dataDir.c_str());
        return 1;
    }
    if (!w.Put("fuzz_touchlayout", touch) || !ArchiveSeeds(w, small, dataDir) || !ReplaySeeds(w) ||
        !MatchDataSeeds(w) || !DatabaseSeeds(w) || !SoundSeeds(w) || !CodecSeeds(w) ||
        !w.Put("fuzz_keyframes", ReadNamedRecord("res.pak", "KeyFrameInfo.dat")))
        return 1;
    if (!MrvnSeeds(w) || !LayoutSeeds(w) || !SmallFileSeeds(w))
        return 1;

    std::printf("fuzz seeds: %zu records (%d of no fuzzed kind) into %s:", records.size(), unsorted,
                outDir.c_str());
    for (const char* t : kTargets) {
        auto it = w.Counts().find(t);
        std::printf(" %s %d", t + 5, it == w.Counts().end() ? 0 : it->second);
    }
    std::printf("\n");
    return 0;
}
