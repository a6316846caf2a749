// Sound archive index on a hostile "sound.pack": the scan of the local
// headers, the name rules of the lookups, and reads and seeks through the
// windows of the entries found.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/murv/src/CZipReader.h"
#include "engine/murv/src/FileSystemInterface.h"

namespace {

std::string g_dir;
std::string g_pack;

void RemoveScratch()
{
    std::remove(g_pack.c_str());
    rmdir(g_dir.c_str());
}

bool SetUpScratch()
{
    // The archive is written and opened a dozen times for every input: in
    // memory (/dev/shm) where there is such a folder.
    const char* base = std::getenv("TOLVANE_TEST_TMP");
    if (access("/dev/shm", W_OK | X_OK) == 0)
        base = "/dev/shm";
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/fuzz_soundpack_XXXXXX";
    char* dir = mkdtemp(&tmpl[0]);
    if (!dir) return false;
    g_dir = dir;
    g_pack = g_dir + "/sound.pack";
    std::atexit(RemoveScratch);
    return true;
}

void ReadThrough(murv::FileSystemInterface* fs, const char* name)
{
    murv::FileInterface* f = fs->OpenFile(name, murv::MURV_FILE_READ_BINARY);
    if (!f) return;
    unsigned char buf[512];
    int total = 0;
    int n;
    while (total < (1 << 20) && (n = f->Read(buf, 3, sizeof buf / 3)) > 0) total += n * 3;
    f->Seek(-7, murv::MURV_SEEK_END);
    f->Read(buf, 1, 16);
    f->Seek(5, murv::MURV_SEEK_CUR);
    f->Seek(-1, murv::MURV_SEEK_SET);
    f->Read(buf, 1, 16);
    (void)f->Tell();
    fs->CloseFile(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = SetUpScratch();
    if (!ready) return 0;
    FILE* f = std::fopen(g_pack.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    murv::FileSystemInterface* fs = murv::FileSystemInterface::GetInstance();
    const bool ignoreCase = size > 0 && (data[0] & 1);
    const bool ignorePaths = size > 0 && (data[0] & 2);
    if (fs->SetArchive(g_pack.c_str(), ignoreCase, ignorePaths, true) == 0) {
        static const char* const kNames[] = {"a", "kick.wav", "sfx/kick.wav", "data\\kick.wav", "", "/", "\\x",
                                             "AAAA", "GBMP"};
        for (const char* name : kNames) {
            int offset = 0, length = 0;
            (void)fs->GetArchive()->getFileInfo(name, offset, length);
            ReadThrough(fs, name);
        }
        // A name taken from the input itself.
        if (size > 30) {
            std::string name(reinterpret_cast<const char*>(data) + 30, size - 30 < 64 ? size - 30 : 64);
            ReadThrough(fs, name.c_str());
        }
    }
    murv::FileSystemInterface::DestroyInstance();
    return 0;
}
