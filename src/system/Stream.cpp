/*
 * Reads and writes bytes and little- or big-endian integers over two kinds of storage: files
 * opened through the C library and buffers in memory. File names are joined to a root directory
 * and checked before fopen, and the file stream passes its calls on to the raw file it holds. A
 * memory stream made from a name is filled once, from a resource archive or else from a plain
 * file, and then works on its buffer alone. Reads past the end give zeros in both kinds. A tally
 * of owned buffer bytes is raised when a buffer is taken and lowered in Close, so the length must
 * not change in between.
 */
#include "src/system/Stream.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <new>

#include "src/system/MemoryTally.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"

namespace {

// Paths are built in a buffer of this size: root plus name stay below it.
const int kPathBufferSize = 256;

// Goes through unsigned short so that the top bit becomes the sign: bytes 0x34, 0x12 give 0x1234,
// and 0xFF, 0xFF give -1.
inline short Short(unsigned lo, unsigned hi) { return (short)(unsigned short)(lo | (hi << 8)); }
inline unsigned short UShort(unsigned lo, unsigned hi) { return (unsigned short)(lo | (hi << 8)); }
inline unsigned int UInt(unsigned b0, unsigned b1, unsigned b2, unsigned b3)
{
    // The operands are unsigned, so shifting a byte of 0x80 or more by 24 does not run into a sign
    // bit.
    return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

inline void PutLE(unsigned char* out, unsigned int v, int n)
{
    // Takes the lowest byte first: 0x1234 with n = 2 is stored as 0x34, 0x12. Bits above the n
    // bytes are dropped.
    for (int i = 0; i < n; ++i)
        out[i] = (unsigned char)(v >> (8 * i));
}

inline void PutBE(unsigned char* out, unsigned int v, int n)
{
    // Same bytes in the opposite order: for n = 2 the shifts are 8 and then 0, so 0x1234 is stored
    // as 0x12, 0x34.
    for (int i = 0; i < n; ++i)
        out[i] = (unsigned char)(v >> (8 * (n - 1 - i)));
}

// True when the name could leave its root: an absolute name or a ".." part
// (parts separated by '/' or '\\').
bool NameEscapesRoot(const char* name)
{
    if (name[0] == '/')
        return true;
    const char* part = name;
    // The loop has no end condition because the terminator must also close a part; this is how
    // "a/.." is caught. Only a part of exactly two dots counts, so "a..b" and "..." pass.
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - part == 2 && part[0] == '.' && part[1] == '.')
                return true;
            if (*p == '\0')
                break;
            part = p + 1;
        }
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// CRawFile

CRawFile::~CRawFile()
{
    Close();
}

// The first matching test wins, so write combined with read/write gives "wb". That mode empties an
// existing file, while "rb+" needs the file to exist already.
const char* CRawFile::ModeFromFlags(int flags)
{
    if (flags & STREAM_WRITE)
        return "wb";
    if (flags & STREAM_READWRITE)
        return "rb+";
    if (flags & STREAM_APPEND)
        return "ab";
    return "rb";
}

int CRawFile::BuildPath(char* out, int size, const char* root, const char* name)
{
    if (!out || size <= 0)
        return 0;
    // Emptied first, so a caller that ignores the result finds an empty string and not old bytes.
    out[0] = '\0';
    if (!root || !name || name[0] == '\0' || NameEscapesRoot(name))
        return 0;
    // No separator is put between the two, so root must bring its own trailing slash.
    int n = std::snprintf(out, (size_t)size, "%s%s", root, name);
    // snprintf returns the length the whole path needs without its terminator, so n == size is
    // already too long: a 256-byte buffer takes at most 255 characters. A cut path is erased so
    // that it cannot name some other file.
    if (n < 0 || n >= size) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int CRawFile::OpenUnder(const char* root, const char* name, int flags)
{
    // Closes before the name is checked, so a refused name also leaves the object closed and not
    // on its earlier file.
    Close();
    char path[kPathBufferSize];
    if (!BuildPath(path, sizeof(path), root, name))
        return 0;
    m_pFile = std::fopen(path, ModeFromFlags(flags));
    return m_pFile != nullptr ? 1 : 0;
}

int CRawFile::Open(const char* name, int flags)
{
    return OpenUnder(g_moudlePath, name, flags);
}

int CRawFile::OpenMacOtherPath(const char* name, int flags)
{
    return OpenUnder(g_saveDataPath, name, flags);
}

namespace {
// While the save area's copy of the database cannot be used, reading it
// reads the install's archive instead.
std::string g_newDbCopyName, g_newDbInstallName;
}  // namespace

void CRawFile::ReadNewDBFromInstall(const char* copyName, const char* installName)
{
    // The strings are copied, so the caller's need not outlive the call. An empty copy name is
    // what switches the redirection off in OpenNewDB.
    g_newDbCopyName = copyName ? copyName : "";
    g_newDbInstallName = installName ? installName : "";
}

int CRawFile::OpenNewDB(const char* name, int flags)
{
    // Redirects only when the flags are exactly STREAM_READ and the name matches in full; every
    // other open, writing included, still goes to the save area.
    if (flags == STREAM_READ && name && !g_newDbCopyName.empty() && g_newDbCopyName == name)
        return OpenUnder(g_moudlePath, g_newDbInstallName.c_str(), flags);
    return OpenUnder(g_saveDataPath, name, flags);
}

unsigned CRawFile::Read(void* dst, unsigned n)
{
    if (!m_pFile || !dst || n == 0)
        return 0;
    // An element size of 1 makes fread count bytes, so a short read reports how many arrived.
    return (unsigned)std::fread(dst, 1, n, m_pFile);
}

unsigned CRawFile::Write(const void* src, unsigned n)
{
    if (!m_pFile || !src || n == 0)
        return 0;
    return (unsigned)std::fwrite(src, 1, n, m_pFile);
}

int CRawFile::GetPosition()
{
    if (!m_pFile)
        return 0;
    long pos = std::ftell(m_pFile);
    if (pos < 0)
        return 0;
    return pos > INT_MAX ? INT_MAX : (int)pos;
}

int CRawFile::GetLength()
{
    if (!m_pFile)
        return 0;
    // The length is found by seeking to the end, so the current position is kept and restored for
    // the caller's next read or write.
    long cur = std::ftell(m_pFile);
    if (cur < 0 || std::fseek(m_pFile, 0, SEEK_END) != 0)
        return 0;
    long end = std::ftell(m_pFile);
    std::fseek(m_pFile, cur, SEEK_SET);
    if (end < 0)
        return 0;
    // Lengths beyond the int range are reported as INT_MAX instead of wrapping to a negative
    // number.
    return end > INT_MAX ? INT_MAX : (int)end;
}

int CRawFile::Seek(int offset, int origin)
{
    if (!m_pFile)
        return 0;
    int whence;
    switch (origin) {
    case 0: whence = SEEK_SET; break;
    case 1: whence = SEEK_CUR; break;
    case 2: whence = SEEK_END; break;
    default: return 0;
    }
    return std::fseek(m_pFile, offset, whence) == 0 ? 1 : 0;
}

int CRawFile::Close()
{
    if (!m_pFile)
        return 0;
    int r = std::fclose(m_pFile);
    // Cleared so that a second Close, such as the one from the destructor, does nothing and
    // returns 0. Otherwise the result is that of fclose, which is nonzero when flushing buffered
    // data fails.
    m_pFile = nullptr;
    return r;
}

// ---------------------------------------------------------------------------
// CFileStream

CFileStream::~CFileStream()
{
    Close();
}

int CFileStream::Open(const char* name, int flags)
{
    // Stored before the open is tried, so the flags describe the last attempt even if it failed.
    m_nFlags = flags;
    return m_file.Open(name, flags);
}

int CFileStream::OpenMacOtherPath(const char* name, int flags)
{
    m_nFlags = flags;
    return m_file.OpenMacOtherPath(name, flags);
}

int CFileStream::OpenNewDB(const char* name, int flags)
{
    m_nFlags = flags;
    return m_file.OpenNewDB(name, flags);
}

int CFileStream::GetLength() { return m_file.GetLength(); }
int CFileStream::GetPosition() { return m_file.GetPosition(); }
int CFileStream::SetPosition(int pos) { return m_file.Seek(pos, 0); }
int CFileStream::Skip(int n) { return m_file.Seek(n, 1); }
bool CFileStream::IsReadOnly() { return m_nFlags == STREAM_READ; }

int CFileStream::Read(void* dst, int n)
{
    if (!dst || n <= 0)
        return 0;
    unsigned got = m_file.Read(dst, (unsigned)n);
    // Clears the part the file could not fill: asking for 10 bytes with 4 left returns 4 and
    // zeroes dst[4] to dst[9].
    if ((int)got < n)
        std::memset((unsigned char*)dst + got, 0, (size_t)(n - (int)got));
    return (int)got;
}

signed char CFileStream::ReadByte()
{
    unsigned char b[1] = {0};
    m_file.Read(b, 1);
    return (signed char)b[0];
}

unsigned char CFileStream::ReadUByte()
{
    unsigned char b[1] = {0};
    m_file.Read(b, 1);
    return b[0];
}

short CFileStream::ReadShortLE()
{
    // The zeros stand in for bytes the file no longer has: with only 0x34 left the result is
    // 0x0034. The other typed readers here rely on the same start values.
    unsigned char b[2] = {0, 0};
    m_file.Read(b, 2);
    return Short(b[0], b[1]);
}

unsigned short CFileStream::ReadUShortLE()
{
    unsigned char b[2] = {0, 0};
    m_file.Read(b, 2);
    return UShort(b[0], b[1]);
}

int CFileStream::ReadIntLE()
{
    return (int)ReadUIntLE();
}

unsigned int CFileStream::ReadUIntLE()
{
    unsigned char b[4] = {0, 0, 0, 0};
    m_file.Read(b, 4);
    return UInt(b[0], b[1], b[2], b[3]);
}

short CFileStream::ReadShortBE()
{
    unsigned char b[2] = {0, 0};
    m_file.Read(b, 2);
    // The first byte in the file is the high one, so the arguments are swapped for the
    // little-endian helper.
    return Short(b[1], b[0]);
}

unsigned short CFileStream::ReadUShortBE()
{
    unsigned char b[2] = {0, 0};
    m_file.Read(b, 2);
    return UShort(b[1], b[0]);
}

int CFileStream::ReadIntBE()
{
    return (int)ReadUIntBE();
}

unsigned int CFileStream::ReadUIntBE()
{
    unsigned char b[4] = {0, 0, 0, 0};
    m_file.Read(b, 4);
    return UInt(b[3], b[2], b[1], b[0]);
}

int CFileStream::Write(const void* src, int n)
{
    if (!src || n <= 0)
        return 0;
    return (int)m_file.Write(src, (unsigned)n);
}

int CFileStream::WriteByte(int v)
{
    unsigned char b[1] = {(unsigned char)v};
    return (int)m_file.Write(b, 1);
}

int CFileStream::WriteShortLE(int v)
{
    unsigned char b[2];
    PutLE(b, (unsigned)v, 2);
    return (int)m_file.Write(b, 2);
}

int CFileStream::WriteIntLE(int v)
{
    unsigned char b[4];
    PutLE(b, (unsigned)v, 4);
    return (int)m_file.Write(b, 4);
}

int CFileStream::WriteShortBE(int v)
{
    unsigned char b[2];
    PutBE(b, (unsigned)v, 2);
    return (int)m_file.Write(b, 2);
}

int CFileStream::WriteIntBE(int v)
{
    unsigned char b[4];
    PutBE(b, (unsigned)v, 4);
    return (int)m_file.Write(b, 4);
}

int CFileStream::Close()
{
    return m_file.Close();
}

// ---------------------------------------------------------------------------
// CMemoryStream

CMemoryStream::CMemoryStream(void* buffer, int length)
    : m_pBuffer((unsigned char*)buffer), m_pPos((unsigned char*)buffer),
      m_nLength(buffer && length > 0 ? length : 0), m_bOwnBuffer(false)
{
}

// A size of zero or less, or a failed allocation, leaves an empty stream without a buffer. The
// bytes of a new buffer are not initialised.
CMemoryStream::CMemoryStream(int size)
    : m_pBuffer(nullptr), m_pPos(nullptr), m_nLength(0), m_bOwnBuffer(false)
{
    if (size <= 0)
        return;
    m_pBuffer = new (std::nothrow) unsigned char[(size_t)size];
    if (!m_pBuffer)
        return;
    m_pPos = m_pBuffer;
    m_nLength = size;
    m_bOwnBuffer = true;
    memtally::Add(memtally::kArchiveRecords, m_nLength);
}

CMemoryStream::CMemoryStream(const char* name)
    : m_pBuffer(nullptr), m_pPos(nullptr), m_nLength(0), m_bOwnBuffer(false)
{
    LoadByName(name);
}

// Called from the constructor while the members are still empty, so nothing has to be released
// before they are set. Each early return leaves the stream empty, and m_name is set only together
// with a loaded buffer.
void CMemoryStream::LoadByName(const char* name)
{
    if (!name)
        return;

    CResourceManager* manager = GetGameResourceManager();
    if (manager) {
        void* record = nullptr;
        CResFile* archive = nullptr;
        int size = 0;
        manager->FindRecord(name, &record, &archive, size, 2);
        if (record && archive) {
            // A record that cannot be unpacked gives an empty stream, never
            // partly written data and never the plain file.
            if (size < 0 || !archive->IsRecordSizePlausible((stResEntry*)record, (unsigned)size))
                return;
            // One byte more than needed so an empty record still has a buffer.
            unsigned char* buf = archive->ReadRecordToNewBuffer((stResEntry*)record, (unsigned)size);
            // From here the stream owns the buffer, and Close releases it with delete[].
            if (!buf)
                return;
            m_pBuffer = buf;
            m_pPos = buf;
            m_nLength = size;
            m_bOwnBuffer = true;
            m_name = name;
            memtally::Add(memtally::kArchiveRecords, m_nLength);
            return;
        }
    }

    CFileStream file;
    if (!file.Open(name, STREAM_READ))
        return;
    int length = file.GetLength();
    if (length <= 0)
        return;
    unsigned char* buf = new (std::nothrow) unsigned char[(size_t)length];
    if (!buf)
        return;
    int got = file.Read(buf, length);
    file.Close();
    if (got <= 0) {
        delete[] buf;
        return;
    }
    m_pBuffer = buf;
    m_pPos = buf;
    // The count really read becomes the length, so a short read does not expose the uninitialised
    // rest of the buffer.
    m_nLength = got;
    m_bOwnBuffer = true;
    m_name = name;
    memtally::Add(memtally::kArchiveRecords, m_nLength);
}

CMemoryStream::~CMemoryStream()
{
    Close();
}

int CMemoryStream::GetLength() { return m_nLength; }

int CMemoryStream::GetPosition()
{
    return m_pBuffer ? (int)(m_pPos - m_pBuffer) : 0;
}

// The position just past the last byte is valid: with length 10, 10 returns 1, while 12 moves to
// 10 and returns 0. Without a buffer, 0 is the only position that succeeds.
int CMemoryStream::SetPosition(int pos)
{
    if (!m_pBuffer)
        return pos == 0 ? 1 : 0;
    if (pos < 0) {
        m_pPos = m_pBuffer;
        return 0;
    }
    if (pos > m_nLength) {
        m_pPos = m_pBuffer + m_nLength;
        return 0;
    }
    m_pPos = m_pBuffer + pos;
    return 1;
}

int CMemoryStream::Skip(int n)
{
    // Added in 64 bits because position plus n may not fit an int; the sum is then clamped so that
    // the cast keeps its sign and SetPosition can choose the nearer end.
    long long target = (long long)GetPosition() + n;
    if (target < INT_MIN)
        target = INT_MIN;
    if (target > INT_MAX)
        target = INT_MAX;
    return SetPosition((int)target);
}

bool CMemoryStream::IsReadOnly() { return false; }

int CMemoryStream::Read(void* dst, int n)
{
    if (!dst || n <= 0)
        return 0;
    int avail = Remaining();
    int count = n < avail ? n : avail;
    if (count > 0) {
        std::memcpy(dst, m_pPos, (size_t)count);
        m_pPos += count;
    }
    if (count < n)
        std::memset((unsigned char*)dst + count, 0, (size_t)(n - count));
    return count;
}

// Sets all n bytes of out, which is why callers leave their arrays uninitialised. A value cut off
// by the end still uses up what is left: with 3 bytes remaining, a 4-byte read gets those 3 and a
// zero, and the position is then at the end.
void CMemoryStream::ReadSmall(unsigned char* out, int n)
{
    int avail = Remaining();
    int count = n < avail ? n : avail;
    for (int i = 0; i < count; ++i)
        out[i] = m_pPos[i];
    for (int i = count; i < n; ++i)
        out[i] = 0;
    if (count > 0)
        m_pPos += count;
}

signed char CMemoryStream::ReadByte()
{
    if (Remaining() >= 1)
        return (signed char)*m_pPos++;
    return 0;
}

unsigned char CMemoryStream::ReadUByte()
{
    if (Remaining() >= 1)
        return *m_pPos++;
    return 0;
}

short CMemoryStream::ReadShortLE()
{
    unsigned char b[2];
    ReadSmall(b, 2);
    return Short(b[0], b[1]);
}

unsigned short CMemoryStream::ReadUShortLE()
{
    unsigned char b[2];
    ReadSmall(b, 2);
    return UShort(b[0], b[1]);
}

int CMemoryStream::ReadIntLE()
{
    return (int)ReadUIntLE();
}

unsigned int CMemoryStream::ReadUIntLE()
{
    unsigned char b[4];
    ReadSmall(b, 4);
    return UInt(b[0], b[1], b[2], b[3]);
}

short CMemoryStream::ReadShortBE()
{
    unsigned char b[2];
    ReadSmall(b, 2);
    return Short(b[1], b[0]);
}

unsigned short CMemoryStream::ReadUShortBE()
{
    unsigned char b[2];
    ReadSmall(b, 2);
    return UShort(b[1], b[0]);
}

int CMemoryStream::ReadIntBE()
{
    return (int)ReadUIntBE();
}

unsigned int CMemoryStream::ReadUIntBE()
{
    unsigned char b[4];
    ReadSmall(b, 4);
    return UInt(b[3], b[2], b[1], b[0]);
}

int CMemoryStream::Write(const void* src, int n)
{
    if (!src || n <= 0)
        return 0;
    // The buffer does not grow: writing 5 bytes with 3 left stores 3 and returns 3. The typed
    // writers go through here, so they too can store part of a value.
    int avail = Remaining();
    int count = n < avail ? n : avail;
    if (count > 0) {
        // memmove, because src may point into this same buffer, which GetBuffer hands out.
        std::memmove(m_pPos, src, (size_t)count);
        m_pPos += count;
    }
    return count;
}

int CMemoryStream::WriteByte(int v)
{
    unsigned char b[1] = {(unsigned char)v};
    return Write(b, 1);
}

int CMemoryStream::WriteShortLE(int v)
{
    unsigned char b[2];
    PutLE(b, (unsigned)v, 2);
    return Write(b, 2);
}

int CMemoryStream::WriteIntLE(int v)
{
    unsigned char b[4];
    PutLE(b, (unsigned)v, 4);
    return Write(b, 4);
}

int CMemoryStream::WriteShortBE(int v)
{
    unsigned char b[2];
    PutBE(b, (unsigned)v, 2);
    return Write(b, 2);
}

int CMemoryStream::WriteIntBE(int v)
{
    unsigned char b[4];
    PutBE(b, (unsigned)v, 4);
    return Write(b, 4);
}

int CMemoryStream::Close()
{
    // Only an owned buffer is freed and taken off the tally, and this must come before m_nLength
    // is cleared, as the same amount that was added has to be removed. A wrapped buffer is just
    // let go. Clearing the flag makes a repeated Close harmless; m_name is kept, so GetName still
    // answers afterwards.
    if (m_bOwnBuffer) {
        delete[] m_pBuffer;
        memtally::Remove(memtally::kArchiveRecords, m_nLength);
    }
    m_pBuffer = nullptr;
    m_pPos = nullptr;
    m_nLength = 0;
    m_bOwnBuffer = false;
    return 0;
}
