// The checks of the data a match needs: the data directory, the main
// archive and the key-frame table in it. They use no GL, so the headless
// programs run them too.
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "src/game/CoreData.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"

namespace CoreData {

namespace {

const char kMainArchive[] = "res.pak";
const char kKeyFrameFile[] = "KeyFrameInfo.dat";
const char kLead[] = "Tolvane2011 cannot start: ";
const char kWhereSet[] = " (TOLVANE_DATA_DIR sets the data directory)";

// The line of a problem with the data directory itself.
std::string DirectoryProblem(const char* what)
{
    return std::string(kLead) + "the data directory " + g_moudlePath + " " + what + kWhereSet;
}

std::string CheckArchive()
{
    const std::string path = std::string(g_moudlePath) + kMainArchive;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return FileProblem(kMainArchive, "is missing");
    if (!S_ISREG(st.st_mode))
        return FileProblem(kMainArchive, "is not a file");
    if (st.st_size == 0)
        return FileProblem(kMainArchive, "is empty");
    if (::access(path.c_str(), R_OK) != 0)
        return FileProblem(kMainArchive, std::string("cannot be read: ") + std::strerror(errno));

    CResFile archive;
    if (!archive.Open(kMainArchive))
        return FileProblem(kMainArchive, "is damaged: its index does not fit the file");
    const int count = archive.GetRecordCount();
    if (count <= 0) {
        archive.Close();
        return FileProblem(kMainArchive, "is damaged: it holds no records");
    }
    const int method = archive.GetMethod();
    if (method != CResFile::METHOD_STORED && method != CResFile::METHOD_ZLIB && method != CResFile::METHOD_LZMA) {
        archive.Close();
        return FileProblem(kMainArchive, "is damaged: unknown packing method " + std::to_string(method));
    }
    // A sample of records, from the start to the end of the file, must
    // unpack: a cut or overwritten archive fails here rather than in the
    // middle of a screen.
    const int sample[3] = {0, count / 2, count - 1};
    for (int i : sample) {
        stResEntry* entry = archive.GetRecordEntry(i);
        const unsigned size = archive.GetRecordSize(entry);
        bool ok = archive.IsRecordSizePlausible(entry, size);
        if (ok) {
            std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[size ? size : 1]);
            ok = buffer && archive.ReadRecord(entry, buffer.get(), size) == 0;
        }
        if (!ok) {
            archive.Close();
            return FileProblem(kMainArchive, "is damaged: record " + std::to_string(i + 1) + " of " +
                           std::to_string(count) + " does not unpack");
        }
    }
    archive.Close();
    return std::string();
}

// The key-frame table as the main archive holds it: empty when it is sound.
std::string CheckKeyFrameRecord()
{
    CResFile archive;
    if (!archive.Open(kMainArchive))
        return "cannot be read";
    stResEntry* entry = archive.FindRecord(kKeyFrameFile);
    if (!entry) {
        archive.Close();
        return "is missing";
    }
    const unsigned size = archive.GetRecordSize(entry);
    std::vector<uint8_t> bytes;
    bool ok = archive.IsRecordSizePlausible(entry, size);
    if (ok) {
        bytes.resize(size ? size : 1);
        ok = archive.ReadRecord(entry, bytes.data(), size) == 0;
        bytes.resize(size);
    }
    archive.Close();
    if (!ok)
        return "does not unpack";
    return CheckKeyFrameInfo(bytes.data(), bytes.size());
}

}  // namespace

std::string FileProblem(const std::string& file, const std::string& what)
{
    return kLead + file + " in the data directory " + g_moudlePath + " " + what + kWhereSet;
}

std::string CheckMatchData()
{
    // The root ends with '/', which would make a plain file read as missing.
    std::string dir = g_moudlePath;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0)
        return DirectoryProblem("is missing");
    if (!S_ISDIR(st.st_mode))
        return DirectoryProblem("is not a directory");
    std::string problem = CheckArchive();
    if (!problem.empty())
        return problem;
    // Without a sound key-frame table no kick can be played: a match would
    // wait for ever for its kick-off.
    const std::string keyFrames = CheckKeyFrameRecord();
    if (!keyFrames.empty())
        return FileProblem(std::string(kMainArchive) + " (KeyFrameInfo.dat)", keyFrames);
    return std::string();
}

}  // namespace CoreData
