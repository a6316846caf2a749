// Resource archives: round trips through the archive writer and the reader,
// name hashing, slot order, and archives that are damaged or hostile.
#include <gtest/gtest.h>
#include <ftw.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/Stream.h"
#include "tools/lib/PakWriter.h"

// The largest array that any code of this program asked for with
// new (std::nothrow) since the counter was cleared: the archive reader
// allocates its record buffers that way. Every array form is replaced so that
// allocation and release always pair.
static std::size_t g_largestNothrowArray = 0;

void* operator new[](std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    g_largestNothrowArray = std::max(g_largestNothrowArray, n);
    return std::malloc(n ? n : 1);
}

void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using Bytes = std::vector<uint8_t>;

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

void PutU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (uint8_t)(v >> (8 * i));
}

uint32_t GetU32(const Bytes& b, size_t at)
{
    return (uint32_t)b[at] | ((uint32_t)b[at + 1] << 8) | ((uint32_t)b[at + 2] << 16) | ((uint32_t)b[at + 3] << 24);
}

Bytes RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& x : b)
        x = (uint8_t)rng();
    return b;
}

// Text-like bytes that compress well.
Bytes TextBytes(size_t n, unsigned seed)
{
    static const char* words[] = {"goal ", "pass ", "keeper ", "corner ", "offside ", "\n", "striker ", "wing "};
    std::mt19937 rng(seed);
    Bytes b;
    while (b.size() < n) {
        const char* w = words[rng() % 8];
        b.insert(b.end(), w, w + std::strlen(w));
    }
    b.resize(n);
    return b;
}

// A record laid out by hand: the size field and the payload exactly as on disk.
struct RawRecord {
    std::string name;
    uint32_t sizeField;
    Bytes payloadOnDisk;
};

Bytes Assemble(int method, std::vector<RawRecord> recs)
{
    std::stable_sort(recs.begin(), recs.end(), [](const RawRecord& a, const RawRecord& b) {
        return tools::PakHash(a.name) < tools::PakHash(b.name);
    });
    const size_t n = recs.size();
    Bytes img(8 + (n + 1) * 8, 0);
    PutU32(img, 0, (uint32_t)n);
    PutU32(img, 4, (uint32_t)method);
    for (size_t i = 0; i < n; ++i) {
        PutU32(img, 8 + i * 8, tools::PakHash(recs[i].name));
        PutU32(img, 12 + i * 8, (uint32_t)img.size());
        size_t at = img.size();
        img.resize(at + 4);
        PutU32(img, at, recs[i].sizeField);
        img.insert(img.end(), recs[i].payloadOnDisk.begin(), recs[i].payloadOnDisk.end());
    }
    PutU32(img, 12 + n * 8, (uint32_t)img.size());
    return img;
}

// The payload as the writer stores it: packed, first and last bytes exchanged.
Bytes DiskPayload(const Bytes& data, int method)
{
    Bytes p = tools::PakPackPayload(data, method);
    if (p.size() >= 2)
        std::swap(p.front(), p.back());
    return p;
}

Bytes StreamBytes(CMemoryStream& s)
{
    Bytes out((size_t)s.GetLength());
    if (!out.empty()) {
        EXPECT_EQ(s.Read(out.data(), (int)out.size()), (int)out.size());
    }
    return out;
}

// Scratch data directory and save area, and a game resource manager.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memcpy(m_savedData, g_moudlePath, sizeof(m_savedData));
        std::memcpy(m_savedSave, g_saveDataPath, sizeof(m_savedSave));
        const char* base = std::getenv("TOLVANE_TEST_TMP");
        std::string tmpl = std::string(base && base[0] ? base : "/tmp") + "/archives-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        m_dir = buf.data();
        ASSERT_EQ(::mkdir((m_dir + "/data").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((m_dir + "/save").c_str(), 0755), 0);
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s/data/", m_dir.c_str());
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%s/save/KX_", m_dir.c_str());
        SetGameResourceManager(&m_manager);
    }
    void TearDown() override
    {
        SetGameResourceManager(nullptr);
        m_archives.clear();
        std::memcpy(g_moudlePath, m_savedData, sizeof(m_savedData));
        std::memcpy(g_saveDataPath, m_savedSave, sizeof(m_savedSave));
        if (!m_dir.empty())
            nftw(m_dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

    std::string DataPath(const std::string& name) const { return m_dir + "/data/" + name; }
    std::string SavePath(const std::string& name) const { return m_dir + "/save/KX_" + name; }

    static void WriteFile(const std::string& path, const Bytes& bytes)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        if (!bytes.empty()) {
            ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        std::fclose(f);
    }

    // Opens a data-directory archive (slot 0 when added); null on failure.
    CResFile* OpenData(const std::string& name)
    {
        std::unique_ptr<CResFile> a(new CResFile());
        if (!a->Open(name.c_str()))
            return nullptr;
        m_archives.push_back(std::move(a));
        return m_archives.back().get();
    }
    CResFile* OpenSave(const std::string& name)
    {
        std::unique_ptr<CResFile> a(new CResFile());
        if (!a->OpenNewDB(name.c_str()))
            return nullptr;
        m_archives.push_back(std::move(a));
        return m_archives.back().get();
    }
    // Writes the image as "res.pak" and installs it in slot 0.
    CResFile* InstallRes(const Bytes& image)
    {
        WriteFile(DataPath("res.pak"), image);
        CResFile* a = OpenData("res.pak");
        if (a)
            m_manager.AddResFile(a, 1);
        return a;
    }

    std::string m_dir;
    CResourceManager m_manager;
    std::vector<std::unique_ptr<CResFile>> m_archives;

private:
    char m_savedData[512];
    char m_savedSave[512];
};

}  // namespace

TEST(ArchiveHash, ExamplesAndWriterAgree)
{
    const struct {
        const char* name;
        uint32_t hash;
    } cases[] = {
        {"abc", 96354u}, {"ABC", 96354u}, {"a/b", 96167u}, {"a\\b", 96167u}, {"\xE9", 4294967273u}, {"", 0u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CResFile::ComputeHash(c.name), c.hash) << c.name;
        EXPECT_EQ(tools::PakHash(c.name), c.hash) << c.name;
    }
    EXPECT_EQ(CResFile::ComputeHash("Data\\Foo.BIN"), CResFile::ComputeHash("data/foo.bin"));
    // Long names and high bytes hash the same in the reader and the writer.
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        std::string name;
        size_t len = 1 + rng() % 127;
        for (size_t k = 0; k < len; ++k)
            name += (char)(1 + rng() % 255);
        ASSERT_EQ(CResFile::ComputeHash(name.c_str()), tools::PakHash(name));
    }
}

class ArchiveRoundTrip : public ArchiveTest, public ::testing::WithParamInterface<int> {};

TEST_P(ArchiveRoundTrip, ManyRecordsReadBackIdentical)
{
    const int method = GetParam();
    tools::PakWriter w;
    std::vector<std::pair<std::string, Bytes>> files = {
        {"empty.bin", {}},
        {"one.bin", {0x42}},
        {"two.bin", {1, 2}},
        {"Data\\Foo.BIN", TextBytes(3000, 1)},
        {"text\\lang_en.lang", TextBytes(100000, 2)},
        {"textures\\noise.gtx", RandomBytes(70000, 3)},
    };
    for (int i = 0; i < 300; ++i)
        files.push_back({"act\\anim_" + std::to_string(i) + ".anim", TextBytes(1 + (size_t)i * 7, 10 + i)});
    for (const auto& f : files)
        w.Add(f.first, f.second);
    // Re-adding under a name that differs in case and slash replaces.
    w.Add("DATA/foo.bin", TextBytes(2500, 99));
    files[3].second = TextBytes(2500, 99);
    EXPECT_EQ(w.Count(), files.size());
    EXPECT_TRUE(w.Has("data/FOO.bin"));
    EXPECT_FALSE(w.Has("data/foo.bi"));

    Bytes image = w.Build(method);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(GetU32(image, 0), files.size());
    EXPECT_EQ(GetU32(image, 4), (uint32_t)method);
    CResFile* a = InstallRes(image);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetRecordCount(), (int)files.size());

    for (const auto& f : files) {
        SCOPED_TRACE(f.first);
        CMemoryStream s(f.first.c_str());
        EXPECT_EQ(s.GetLength(), (int)f.second.size());
        EXPECT_TRUE(StreamBytes(s) == f.second);
        stResEntry* e = a->FindRecord(f.first.c_str());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(a->GetRecordSize(e), f.second.size());
        if (method == 0) {
            EXPECT_EQ(a->GetRecordPackedSize(e), 4 + (int)f.second.size());
        }
    }

    // Case and slash direction do not matter.
    for (const char* alias : {"data/foo.bin", "DATA\\FOO.BIN", "TEXT/LANG_EN.LANG"}) {
        CMemoryStream s(alias);
        EXPECT_GT(s.GetLength(), 0) << alias;
    }
    EXPECT_EQ(a->FindRecord("not\\there.bin"), nullptr);

    // A buffer smaller than the record is refused.
    stResEntry* e = a->FindRecord("text\\lang_en.lang");
    Bytes small(50000);
    EXPECT_NE(a->ReadRecord(e, small.data(), (unsigned)small.size()), 0);
}

TEST_P(ArchiveRoundTrip, OneRecordAndEmptyArchive)
{
    const int method = GetParam();
    tools::PakWriter one;
    one.Add("menu_2011\\font_11", TextBytes(500, 5));
    WriteFile(DataPath("one.pak"), one.Build(method));
    CResFile* a = OpenData("one.pak");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a->FindRecord("MENU_2011/FONT_11"), nullptr);
    EXPECT_EQ(a->FindRecord("menu_2011\\font_14"), nullptr);
    EXPECT_EQ(a->FindRecord(""), nullptr);

    tools::PakWriter none;
    Bytes empty = none.Build(method);
    EXPECT_EQ(empty.size(), 16u);
    CResFile* b = InstallRes(empty);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetRecordCount(), 0);
    EXPECT_EQ(b->FindRecord(""), nullptr);
    EXPECT_EQ(b->FindRecord("anything"), nullptr);
    WriteFile(DataPath("loose.txt"), {'h', 'i'});
    CMemoryStream s("loose.txt");  // falls through to the plain file
    EXPECT_EQ(StreamBytes(s), (Bytes{'h', 'i'}));
}

INSTANTIATE_TEST_SUITE_P(Methods, ArchiveRoundTrip, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 0 ? "Stored" : i.param == 1 ? "Zlib" : "Lzma");
                         });

// Stored payloads keep their first and last bytes exchanged on disk; records
// of 0 or 1 byte have nothing to exchange.
TEST_F(ArchiveTest, StoredRecordsExchangeFirstAndLastByte)
{
    Bytes image = Assemble(0, {
                                  {"four", 4, {0x58, 0x62, 0x63, 0x59}},
                                  {"single", 1, {0x41}},
                                  {"nothing", 0, {}},
                              });
    ASSERT_NE(InstallRes(image), nullptr);
    CMemoryStream four("four");
    EXPECT_EQ(StreamBytes(four), (Bytes{0x59, 0x62, 0x63, 0x58}));
    CMemoryStream single("single");
    EXPECT_EQ(StreamBytes(single), (Bytes{0x41}));
    CMemoryStream nothing("nothing");
    EXPECT_EQ(nothing.GetLength(), 0);
}

// "res.pak" in slot 0 wins over "res_new_db.pak" in slot 1, which wins over
// the plain file of the data directory.
TEST_F(ArchiveTest, LookupOrderSlot0ThenSlot1ThenPlainFile)
{
    tools::PakWriter res, db;
    res.Add("shared.bin", std::string("from res"));
    res.Add("res_and_plain.bin", std::string("archived"));
    db.Add("shared.bin", std::string("from db"));
    db.Add("only_db.bin", std::string("db only"));
    WriteFile(DataPath("res.pak"), res.Build(1));
    WriteFile(SavePath("res_new_db.pak"), db.Build(2));
    WriteFile(DataPath("plain.bin"), {'p'});
    WriteFile(DataPath("res_and_plain.bin"), {'x'});
    WriteFile(DataPath("only_db.bin"), {'y'});

    CResFile* resFile = OpenData("res.pak");
    CResFile* dbFile = OpenSave("res_new_db.pak");
    ASSERT_NE(resFile, nullptr);
    ASSERT_NE(dbFile, nullptr);
    m_manager.AddResFile(resFile, 1);
    m_manager.AddResFile(dbFile, 2);
    EXPECT_EQ(m_manager.GetSlot(0), resFile);
    EXPECT_EQ(m_manager.GetSlot(1), dbFile);

    auto load = [](const char* name) {
        CMemoryStream s(name);
        Bytes b = StreamBytes(s);
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(load("shared.bin"), "from res");
    EXPECT_EQ(load("SHARED.BIN"), "from res");
    EXPECT_EQ(load("only_db.bin"), "db only");
    EXPECT_EQ(load("res_and_plain.bin"), "archived");
    EXPECT_EQ(load("plain.bin"), "p");
    EXPECT_EQ(load("missing.bin"), "");

    void* record = nullptr;
    CResFile* where = nullptr;
    int size = -1;
    m_manager.FindRecord("only_db.bin", &record, &where, size, 2);
    EXPECT_NE(record, nullptr);
    EXPECT_EQ(where, dbFile);
    EXPECT_EQ(size, 7);
    m_manager.FindRecord("only_db.bin", &record, &where, size, 1);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(where, resFile);  // the last archive tried
    EXPECT_EQ(size, 0);

    // GetResourceAsStream: slot 0, then the data directory, else null.
    std::unique_ptr<CMemoryStream> s(m_manager.GetResourceAsStream("shared.bin"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetLength(), 8);
    s.reset(m_manager.GetResourceAsStream("only_db.bin"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ReadUByte(), 'y');  // slot 1 is not searched
    s.reset(m_manager.GetResourceAsStream("plain.bin"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ReadUByte(), 'p');
    s.reset(m_manager.GetResourceAsStream("missing.bin"));
    EXPECT_EQ(s, nullptr);

    // Replacing the database archive: remove, then add again into slot 1.
    m_manager.RemoveResFile(dbFile);
    EXPECT_EQ(load("only_db.bin"), "y");
    m_manager.AddResFile(dbFile, 2);
    EXPECT_EQ(load("only_db.bin"), "db only");

    // Without a manager the plain file is all there is.
    SetGameResourceManager(nullptr);
    EXPECT_EQ(load("shared.bin"), "");
    EXPECT_EQ(load("plain.bin"), "p");
}

TEST(ResourceManager, SlotRules)
{
    CResFile a, b, c, d;
    CResourceManager m;
    m.AddResFile(&a, 0);
    m.AddResFile(&a, -1);
    EXPECT_EQ(m.GetSlot(0), nullptr);

    m.AddResFile(&a, 1);
    EXPECT_EQ(m.GetSlot(0), &a);
    m.AddResFile(&a, 2);  // already held: nothing changes
    EXPECT_EQ(m.GetSlot(1), nullptr);
    m.AddResFile(&b, 1);  // slot 0 holds another archive
    EXPECT_EQ(m.GetSlot(0), &a);
    EXPECT_EQ(m.GetSlot(1), nullptr);
    m.AddResFile(&b, 2);
    EXPECT_EQ(m.GetSlot(1), &b);
    m.AddResFile(&c, 3);
    EXPECT_EQ(m.GetSlot(2), &c);
    m.AddResFile(&d, 3);  // all full
    EXPECT_EQ(m.GetSlot(0), &a);
    EXPECT_EQ(m.GetSlot(1), &b);
    EXPECT_EQ(m.GetSlot(2), &c);

    m.RemoveResFile(&c);  // slot 2 is not searched
    EXPECT_EQ(m.GetSlot(2), &c);
    m.RemoveResFile(&b);
    EXPECT_EQ(m.GetSlot(1), nullptr);
    m.RemoveResFile(&a);
    EXPECT_EQ(m.GetSlot(0), nullptr);
    m.AddResFile(&b, 2);  // first empty slot
    EXPECT_EQ(m.GetSlot(0), &b);
}

// Archives whose index does not describe the file fail to open.
TEST_F(ArchiveTest, DamagedIndexFailsToOpen)
{
    tools::PakWriter w;
    for (int i = 0; i < 5; ++i)
        w.Add("rec" + std::to_string(i), TextBytes(40 + (size_t)i, (unsigned)i));
    const Bytes good = w.Build(0);
    const size_t endEntry = 8 + 5 * 8;
    auto setCount = [](int32_t n) { return [n](Bytes& b) { PutU32(b, 0, (uint32_t)n); }; };
    const struct {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }},
        {"7 bytes", [](Bytes& b) { b.resize(7); }},
        {"header only", [](Bytes& b) { b.resize(8); }},
        {"index cut short", [](Bytes& b) { b.resize(8 + 6 * 8 - 1); }},
        {"negative count", setCount(-1)},
        {"count -2", setCount(-2)},
        {"huge count", setCount(0x7FFFFFFF)},
        {"count whose index size wraps 32 bits", setCount(0x1FFFFFFF)},
        {"count one more than the index", setCount(6)},
        {"offsets out of order",
         [](Bytes& b) {
             uint32_t o1 = GetU32(b, 12 + 8), o2 = GetU32(b, 12 + 16);
             PutU32(b, 12 + 8, o2);
             PutU32(b, 12 + 16, o1);
         }},
        {"first offset inside the index", [](Bytes& b) { PutU32(b, 12, 16); }},
        {"negative first offset", [](Bytes& b) { PutU32(b, 12, 0xFFFFFFF0u); }},
        {"record shorter than its size field", [&](Bytes& b) { PutU32(b, 12 + 8, GetU32(b, 12) + 3); }},
        {"end entry past the file", [&](Bytes& b) { PutU32(b, endEntry + 4, (uint32_t)b.size() + 1); }},
        {"file cut inside the records", [](Bytes& b) { b.resize(b.size() - 10); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes img = good;
        c.damage(img);
        WriteFile(DataPath("bad.pak"), img);
        CResFile a;
        EXPECT_EQ(a.Open("bad.pak"), 0);
        EXPECT_EQ(a.GetRecordCount(), 0);
        EXPECT_EQ(a.FindRecord("rec1"), nullptr);
    }
    WriteFile(DataPath("good.pak"), good);
    CResFile ok;
    EXPECT_EQ(ok.Open("good.pak"), 1);
    CResFile missing;
    EXPECT_EQ(missing.Open("nope.pak"), 0);
    EXPECT_EQ(missing.OpenNewDB("nope.pak"), 0);
}

// Records that cannot be unpacked to exactly their size give empty streams
// (never partly written data, and never the plain file of the same name).
TEST_F(ArchiveTest, BadRecordsGiveEmptyStreams)
{
    const Bytes data = TextBytes(5000, 42);
    const Bytes zlib = DiskPayload(data, 1);
    const Bytes lzma = DiskPayload(data, 2);
    const uint32_t n = (uint32_t)data.size();
    auto flipMiddle = [](Bytes p) {
        for (size_t i = p.size() / 3; i < p.size() / 3 + 16 && i < p.size(); ++i)
            p[i] ^= 0x5A;
        return p;
    };
    // LZMA header bytes sit at the start of the stored payload, except byte 0
    // which was exchanged with the last byte.
    auto lzmaWith = [&](size_t at, uint8_t v) {
        Bytes p = lzma;
        (at == 0 ? p.back() : p[at]) = v;
        return p;
    };
    auto cut = [](Bytes p, size_t keep) {
        uint8_t last = p.back();
        p.resize(keep);
        if (!p.empty())
            p.back() = last;  // keep the exchanged first byte where it belongs
        return p;
    };
    const struct {
        const char* what;
        int method;
        uint32_t sizeField;
        Bytes payload;
    } cases[] = {
        {"stored size field above payload", 0, 5, {1, 2, 3, 4}},
        {"stored size field below payload", 0, 3, {1, 2, 3, 4}},
        {"zlib garbage", 1, n, flipMiddle(zlib)},
        {"zlib size field one too big", 1, n + 1, zlib},
        {"zlib size field one too small", 1, n - 1, zlib},
        {"zlib size above the cap", 1, 64u * 1024 * 1024 + 1, zlib},
        {"zlib truncated", 1, n, cut(zlib, zlib.size() / 2)},
        {"zlib empty payload", 1, n, {}},
        {"lzma garbage", 2, n, flipMiddle(lzma)},
        {"lzma filter byte 2", 2, n, lzmaWith(0, 2)},
        {"lzma bad properties byte", 2, n, lzmaWith(1, 225)},
        {"lzma payload of 13 bytes", 2, 0, cut(lzma, 13)},
        {"lzma truncated", 2, n, cut(lzma, lzma.size() / 2)},
        {"lzma size field larger than the data", 2, n + 100, lzma},
        {"lzma size above the cap", 2, 0xFFFFFFFFu, lzma},
        {"unknown method", 3, n, zlib},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_archives.clear();
        m_manager.RemoveResFile(m_manager.GetSlot(0));
        CResFile* a = InstallRes(Assemble(c.method, {{"rec.bin", c.sizeField, c.payload}}));
        ASSERT_NE(a, nullptr);
        WriteFile(DataPath("rec.bin"), {'p', 'l', 'a', 'i', 'n'});
        CMemoryStream s("rec.bin");
        EXPECT_EQ(s.GetLength(), 0);
        EXPECT_EQ(s.ReadIntLE(), 0);
        std::unique_ptr<CMemoryStream> g(m_manager.GetResourceAsStream("rec.bin"));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetLength(), 0);
    }
}

// The LZMA decoder's memory follows the record size, not the dictionary size
// the header claims; filter byte 1 is accepted.
TEST_F(ArchiveTest, LzmaHeaderVariantsThatStillDecode)
{
    const Bytes data = TextBytes(20000, 8);
    Bytes hugeDict = DiskPayload(data, 2);
    for (int i = 2; i <= 5; ++i)
        hugeDict[(size_t)i] = 0xFF;  // dictionary size 0xFFFFFFFF
    Bytes filter1 = DiskPayload(data, 2);
    filter1.back() = 1;  // the exchanged filter byte
    Bytes wrongSize = DiskPayload(data, 2);
    wrongSize[6] ^= 0x77;  // the header's own size is not used
    ASSERT_NE(InstallRes(Assemble(2, {{"huge", (uint32_t)data.size(), hugeDict},
                                      {"filter1", (uint32_t)data.size(), filter1},
                                      {"wrongsize", (uint32_t)data.size(), wrongSize}})),
              nullptr);
    for (const char* name : {"huge", "filter1", "wrongsize"}) {
        CMemoryStream s(name);
        EXPECT_TRUE(StreamBytes(s) == data) << name;
    }
}

// Records beyond the reader's first buffer (64 KB), which grows as the
// decoder fills it: they read back whole through a stream and through a
// caller's buffer of their size; damaged ones give empty streams, and a
// damaged record claiming a huge size fails without that much memory taken.
TEST_F(ArchiveTest, LargeRecordsGrowTheirBufferAndDamagedOnesFailEarly)
{
    for (int method : {1, 2}) {
        for (size_t n : {size_t(65535), size_t(65536), size_t(65537), size_t(300001)}) {
            SCOPED_TRACE(std::to_string(method) + " " + std::to_string(n));
            const Bytes data = TextBytes(n, (unsigned)n);
            const Bytes p = DiskPayload(data, method);
            Bytes cut = p;
            cut.resize(p.size() * 3 / 4);
            cut.back() = p.back();
            m_archives.clear();
            m_manager.RemoveResFile(m_manager.GetSlot(0));
            CResFile* a = InstallRes(Assemble(method, {{"whole", (uint32_t)n, p},
                                                       {"cut", (uint32_t)n, cut},
                                                       {"longer", (uint32_t)n - 1, p},
                                                       {"shorter", (uint32_t)n + 1, p}}));
            ASSERT_NE(a, nullptr);
            CMemoryStream whole("whole");
            EXPECT_TRUE(StreamBytes(whole) == data);
            Bytes exact(n);
            EXPECT_EQ(a->ReadRecord(a->FindRecord("whole"), exact.data(), (unsigned)n), 0);
            EXPECT_TRUE(exact == data);
            for (const char* name : {"cut", "shorter"}) {
                CMemoryStream s(name);
                EXPECT_EQ(s.GetLength(), 0) << name;
            }
            // A zlib stream must end at the record's size; an LZMA record
            // ends where its size says, whatever the stream holds beyond.
            CMemoryStream longer("longer");
            if (method == 1)
                EXPECT_EQ(longer.GetLength(), 0);
            else
                EXPECT_TRUE(StreamBytes(longer) == Bytes(data.begin(), data.end() - 1));
        }
    }
    // A few hundred bytes of damaged packed data claiming 60 MB.
    const Bytes small = TextBytes(3000, 5);
    for (int method : {1, 2}) {
        SCOPED_TRACE(method);
        Bytes p = DiskPayload(small, method);
        for (size_t i = p.size() / 2; i < p.size() - 1; ++i)
            p[i] ^= 0xA5;
        m_archives.clear();
        m_manager.RemoveResFile(m_manager.GetSlot(0));
        ASSERT_NE(InstallRes(Assemble(method, {{"claim", 60u << 20, p}})), nullptr);
        g_largestNothrowArray = 0;
        CMemoryStream s("claim");
        EXPECT_EQ(s.GetLength(), 0);
        EXPECT_LE(g_largestNothrowArray, (size_t)1 << 20);
    }
}
