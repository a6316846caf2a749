/*
 * Patches a fixed-length file through a journal and replaces whole files through a temporary one.
 * WriteRanges first lets RecoverJournal finish any older patch, reduces the ranges to the bytes
 * that differ, makes the journal durable, and only then hands the ranges to ApplyRanges, which
 * recovery uses as well. CTempFile goes through Create, WriteAt and Commit, and WriteSums is built
 * on it. The Counted helpers share one global step counter, so that a test can kill the process or
 * fail an operation at a chosen step.
 */
#include "src/game/modes/store/SaveFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace SaveFileIO {

namespace {

// Step numbers at which the hooks act, 0 meaning off. The steps are counted even with both hooks
// off, so a test can read StepCount after a full run and then repeat the run once for each step.
long g_killAt = 0;
long g_failAt = 0;
long g_steps = 0;

// Counts one step; true when the process is to die at it.
bool Step()
{
    // Fails compares the same counter without advancing it, so each operation must call Step
    // exactly once, and before Fails.
    ++g_steps;
    return g_killAt > 0 && g_steps == g_killAt;
}

// True (errno EIO) when the step just counted is to fail.
bool Fails()
{
    if (g_failAt > 0 && g_steps == g_failAt) {
        errno = EIO;
        return true;
    }
    return false;
}

// SIGKILL cannot be caught, so no destructor or clean-up code runs, just as in a sudden end of the
// process.
void Die() { ::kill(::getpid(), SIGKILL); }

// Loops because pwrite may take fewer bytes than asked; an interrupted call is repeated. A result
// of 0 counts as failure, since otherwise the loop might never end.
bool PwriteAll(int fd, const uint8_t* p, size_t n, long offset)
{
    while (n > 0) {
        ssize_t w = ::pwrite(fd, p, n, (off_t)offset);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= (size_t)w;
        offset += (long)w;
    }
    return true;
}

// One counted write; killed at its step after half of the bytes.
bool CountedWrite(int fd, const void* data, size_t n, long offset)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (Step()) {
        PwriteAll(fd, p, n / 2, offset);
        Die();
    }
    if (Fails()) {
        PwriteAll(fd, p, n / 2, offset);
        // Set again because the half write may have changed errno since Fails set it.
        errno = EIO;
        return false;
    }
    return PwriteAll(fd, p, n, offset);
}

bool CountedSync(int fd)
{
    if (Step())
        Die();
    if (Fails())
        return false;
    return ::fsync(fd) == 0;
}

bool CountedRename(const std::string& from, const std::string& to)
{
    if (Step())
        Die();
    if (Fails())
        return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CountedUnlink(const std::string& path)
{
    if (Step())
        Die();
    if (Fails())
        return false;
    // A file that is already gone counts as removed, so a removal can be repeated.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

// Flushes the folder holding path, so that a creation, rename or removal in
// it is on the disk.
void SyncFolder(const std::string& path)
{
    // "a/b" gives the folder "a", "/b" gives "/", and a bare "b" gives ".". The flush is done as
    // far as possible: its result is not reported.
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool PreadAll(int fd, void* buf, size_t n, long offset)
{
    uint8_t* p = static_cast<uint8_t*>(buf);
    while (n > 0) {
        ssize_t r = ::pread(fd, p, n, (off_t)offset);
        if (r < 0 && errno == EINTR)
            continue;
        // A result of 0 is the end of the file, so a file too short for the request fails instead
        // of leaving part of the buffer unset.
        if (r <= 0)
            return false;
        p += r;
        n -= (size_t)r;
        offset += (long)r;
    }
    return true;
}

// Journal: "KXJ1", file length (u64), range count (u32), each range as
// offset (u32), length (u32) and its bytes, then the FNV-1a hash (u64) of
// everything before it and "END1". Little-endian.
const char kJournalMagic[4] = {'K', 'X', 'J', '1'};
const char kJournalEnd[4] = {'E', 'N', 'D', '1'};

// Both the journal and the checksum file store this hash, so changing a constant here would make
// files already on disk fail their check.
uint64_t Fnv1a(const uint8_t* p, size_t n)
{
    uint64_t h = 1469598103934665603ULL;
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ULL;
    }
    return h;
}

// Lowest byte first: 0x1234 in 4 bytes becomes 34 12 00 00. Bits above the given width are
// dropped, so the value must fit.
void PutLE(std::vector<uint8_t>& out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back((uint8_t)(v >> (8 * i)));
}

uint64_t GetLE(const uint8_t* p, int bytes)
{
    uint64_t v = 0;
    // The byte is widened to 64 bits before the shift, which reaches 56 for the last byte of a
    // u64.
    for (int i = 0; i < bytes; ++i)
        v |= (uint64_t)p[i] << (8 * i);
    return v;
}

// Parses a journal; false when it is torn, damaged or not for a file of
// fileLength bytes.
bool ParseJournal(const std::vector<uint8_t>& j, long fileLength, std::vector<Range>& ranges)
{
    // The fixed parts take 16 and 12 bytes, so a journal with one range of 10 bytes is 16 + 8 + 10
    // + 12 = 46 bytes long.
    const size_t head = 4 + 8 + 4, tail = 8 + 4;
    if (j.size() < head + tail || std::memcmp(j.data(), kJournalMagic, 4) != 0 ||
        std::memcmp(j.data() + j.size() - 4, kJournalEnd, 4) != 0)
        return false;
    const size_t body = j.size() - tail;
    if (Fnv1a(j.data(), body) != GetLE(j.data() + body, 8))
        return false;
    if ((long)GetLE(j.data() + 4, 8) != fileLength)
        return false;
    const uint32_t count = (uint32_t)GetLE(j.data() + 12, 4);
    size_t at = head;
    ranges.clear();
    for (uint32_t i = 0; i < count; ++i) {
        // The position never passes body, so this unsigned subtraction cannot wrap around.
        if (body - at < 8)
            return false;
        const uint64_t offset = GetLE(j.data() + at, 4);
        const uint64_t length = GetLE(j.data() + at + 4, 4);
        at += 8;
        // Both values were read from 4 bytes into 64-bit variables, so their sum cannot overflow.
        if (length > body - at || offset + length > (uint64_t)fileLength)
            return false;
        ranges.push_back(Range{(long)offset, std::vector<uint8_t>(j.begin() + (long)at, j.begin() + (long)(at + length))});
        at += length;
    }
    // Bytes left over after the last range also make the journal invalid.
    return at == body;
}

// Writes every range at its absolute offset and flushes once at the end. Applying the same ranges
// twice gives the same file, which is why a replay may start over after a partial one.
bool ApplyRanges(int fd, const std::vector<Range>& ranges)
{
    for (const Range& r : ranges)
        if (!CountedWrite(fd, r.bytes.data(), r.bytes.size(), r.offset))
            return false;
    return CountedSync(fd);
}

// Gaps of unchanged bytes shorter than this are written with their
// neighbours rather than starting a new range: a few larger writes cost
// less than many small ones.
const size_t kMergeGap = 4096;

}  // namespace

bool ReadAt(const std::string& path, long offset, void* buf, size_t n)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = PreadAll(fd, buf, n, offset);
    ::close(fd);
    return ok;
}

long FileLength(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return -1;
    return (long)st.st_size;
}

// A successful call with k changed ranges takes k + 4 counted steps: journal write, journal flush,
// k writes, file flush, journal removal. Two ranges make 6. Each range is compared with the file
// on disk and not with the ranges before it, so ranges in one call must not overlap.
bool WriteRanges(const std::string& path, const std::string& journalPath, long fileLength,
                 const std::vector<Range>& ranges)
{
    // A patch that an earlier write left half applied is completed first:
    // its journal is the only whole copy of what it changes, and this write
    // would replace it.
    if (RecoverJournal(path, journalPath, fileLength) == kFailed)
        return false;
    int fd = ::open(path.c_str(), O_RDWR);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || (long)st.st_size != fileLength) {
        ::close(fd);
        return false;
    }
    // Keep only the bytes that change.
    std::vector<Range> changed;
    for (const Range& r : ranges) {
        // Written as a subtraction so that offset plus size cannot overflow.
        if (r.offset < 0 || (long)r.bytes.size() > fileLength - r.offset) {
            ::close(fd);
            return false;
        }
        std::vector<uint8_t> old(r.bytes.size());
        if (!PreadAll(fd, old.data(), old.size(), r.offset)) {
            ::close(fd);
            return false;
        }
        size_t i = 0;
        const size_t n = old.size();
        while (i < n) {
            while (i < n && old[i] == r.bytes[i])
                ++i;
            if (i == n)
                break;
            // Extends the run from the first differing byte until kMergeGap equal bytes follow
            // each other. If only bytes 10 and 100 differ, one range covers 10 to 100. If only 10
            // and 5000 differ, the scan stops inside the gap and two ranges of one byte result.
            size_t end = i + 1, same = 0;
            for (; end < n; ++end) {
                same = old[end] == r.bytes[end] ? same + 1 : 0;
                if (same >= kMergeGap)
                    break;
            }
            // Drops the equal bytes at the end of the run. Byte i differs, so the range keeps at
            // least one byte.
            while (end > i && old[end - 1] == r.bytes[end - 1])
                --end;
            changed.push_back(Range{r.offset + (long)i, std::vector<uint8_t>(r.bytes.begin() + (long)i, r.bytes.begin() + (long)end)});
            i = end;
        }
    }
    // With nothing to change, no journal is written and the call succeeds.
    if (changed.empty()) {
        ::close(fd);
        return true;
    }

    std::vector<uint8_t> j(kJournalMagic, kJournalMagic + 4);
    PutLE(j, (uint64_t)fileLength, 8);
    PutLE(j, changed.size(), 4);
    for (const Range& r : changed) {
        PutLE(j, (uint64_t)r.offset, 4);
        PutLE(j, r.bytes.size(), 4);
        j.insert(j.end(), r.bytes.begin(), r.bytes.end());
    }
    // The hash is computed before PutLE appends it, so it covers exactly the bytes ahead of it.
    PutLE(j, Fnv1a(j.data(), j.size()), 8);
    j.insert(j.end(), kJournalEnd, kJournalEnd + 4);

    int jfd = ::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (jfd < 0) {
        ::close(fd);
        return false;
    }
    bool ok = CountedWrite(jfd, j.data(), j.size(), 0) && CountedSync(jfd);
    // close comes first in the expression so that it runs even after a failed write.
    ok = (::close(jfd) == 0) && ok;
    if (!ok) {
        ::unlink(journalPath.c_str());
        ::close(fd);
        return false;
    }
    // The journal's folder entry must be on the disk before the file is touched, or a crash during
    // the patch could leave no journal to replay.
    SyncFolder(journalPath);
    // From here the journal holds the new content: a failure leaves it for
    // the next start to complete.
    ok = ApplyRanges(fd, changed);
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        return false;
    // The file is already complete here, and a journal that stays would only write the same bytes
    // again.
    if (!CountedUnlink(journalPath))
        return false;
    SyncFolder(journalPath);
    return true;
}

Recovery RecoverJournal(const std::string& path, const std::string& journalPath, long fileLength)
{
    int jfd = ::open(journalPath.c_str(), O_RDONLY);
    if (jfd < 0)
        return kNoJournal;
    std::vector<uint8_t> j;
    struct stat st;
    // An empty file, one of 2^28 bytes or more, or one that cannot be read leaves j empty;
    // ParseJournal then refuses it and the journal is dropped.
    if (::fstat(jfd, &st) == 0 && st.st_size > 0 && st.st_size < (1L << 28)) {
        j.resize((size_t)st.st_size);
        if (!PreadAll(jfd, j.data(), j.size(), 0))
            j.clear();
    }
    ::close(jfd);
    std::vector<Range> ranges;
    if (!ParseJournal(j, fileLength, ranges) || FileLength(path) != fileLength) {
        CountedUnlink(journalPath);
        SyncFolder(journalPath);
        return kDiscarded;
    }
    int fd = ::open(path.c_str(), O_RDWR);
    if (fd < 0)
        return kFailed;
    bool ok = ApplyRanges(fd, ranges);
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        return kFailed;
    // A failed removal is ignored, since replaying the journal again changes nothing.
    CountedUnlink(journalPath);
    SyncFolder(journalPath);
    return kReplayed;
}

CTempFile::~CTempFile() { Abandon(); }

bool CTempFile::Create(const std::string& tmpPath, long length)
{
    Abandon();
    m_tmp = tmpPath;
    m_fd = ::open(tmpPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (m_fd < 0)
        return false;
    if (Step())
        Die();
    // Growing the emptied file with ftruncate makes it read as zeros wherever WriteAt writes
    // nothing.
    if (Fails() || ::ftruncate(m_fd, (off_t)length) != 0) {
        Abandon();
        return false;
    }
    return true;
}

bool CTempFile::WriteAt(long offset, const void* data, size_t n)
{
    return m_fd >= 0 && CountedWrite(m_fd, data, n, offset);
}

bool CTempFile::Commit(const std::string& path)
{
    if (m_fd < 0)
        return false;
    // The content must be flushed before the rename, or after a crash the final name could point
    // to a file whose bytes never reached the disk.
    bool ok = CountedSync(m_fd);
    ok = (::close(m_fd) == 0) && ok;
    m_fd = -1;
    if (ok)
        ok = CountedRename(m_tmp, path);
    if (!ok) {
        ::unlink(m_tmp.c_str());
        m_tmp.clear();
        return false;
    }
    m_tmp.clear();
    SyncFolder(path);
    return true;
}

// After a successful Commit both members are already cleared, so the call from the destructor then
// does nothing.
void CTempFile::Abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tmp.empty()) {
        ::unlink(m_tmp.c_str());
        m_tmp.clear();
    }
}

bool JournalPending(const std::string& journalPath) { return FileLength(journalPath) >= 0; }

uint64_t PartHash(const uint8_t* p, size_t n)
{
    const uint64_t h = Fnv1a(p, n);
    // 0 is reserved in SumEntry for an unknown hash, so a real hash of 0 is stored as 1.
    return h == 0 ? 1 : h;
}

// Checksum file: "KXS1", entry count (u32), each entry as current and
// pending (u64 each), then the FNV-1a hash (u64) of everything before it.
// Little-endian.
bool ReadSums(const std::string& sumPath, size_t count, std::vector<SumEntry>& sums)
{
    // Three entries make 4 + 4 + 48 + 8 = 64 bytes. The file must have exactly this length.
    const size_t size = 4 + 4 + 16 * count + 8;
    std::vector<uint8_t> b(size);
    if (FileLength(sumPath) != (long)size || !ReadAt(sumPath, 0, b.data(), size))
        return false;
    if (std::memcmp(b.data(), "KXS1", 4) != 0 || GetLE(b.data() + 4, 4) != count ||
        Fnv1a(b.data(), size - 8) != GetLE(b.data() + size - 8, 8))
        return false;
    // sums is changed only after all checks have passed, so a false answer leaves the caller's
    // list as it was.
    sums.assign(count, SumEntry());
    for (size_t i = 0; i < count; ++i) {
        sums[i].current = GetLE(b.data() + 8 + 16 * i, 8);
        sums[i].pending = GetLE(b.data() + 16 + 16 * i, 8);
    }
    return true;
}

bool WriteSums(const std::string& sumPath, const std::string& tmpPath, const std::vector<SumEntry>& sums)
{
    std::vector<uint8_t> b = {'K', 'X', 'S', '1'};
    PutLE(b, sums.size(), 4);
    for (const SumEntry& e : sums) {
        PutLE(b, e.current, 8);
        PutLE(b, e.pending, 8);
    }
    PutLE(b, Fnv1a(b.data(), b.size()), 8);
    CTempFile tmp;
    // The chain stops at the first failure, and the destructor of tmp then removes what is left of
    // the temporary file.
    return tmp.Create(tmpPath, (long)b.size()) && tmp.WriteAt(0, b.data(), b.size()) && tmp.Commit(sumPath);
}

void SetKillAtStep(long n)
{
    g_killAt = n;
    g_steps = 0;
}

void SetFailAtStep(long n)
{
    g_failAt = n;
    g_steps = 0;
}

long StepCount() { return g_steps; }

}  // namespace SaveFileIO
