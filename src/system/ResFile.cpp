#include "src/system/ResFile.h"

#include <algorithm>
#include <vector>

#include <lzma.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

CResourceManager* g_pGameResourceManager = nullptr;

// Packed payloads larger than this are refused (a compressed record is never
// much larger than its unpacked bytes).
const unsigned int kMaxPayloadSize = CResFile::kMaxRecordSize + CResFile::kMaxRecordSize / 8 + 4096;
// Memory the LZMA decoder may use (dictionary and probability tables).
const uint64_t kLzmaMemLimit = 160ull * 1024 * 1024;
// LZMA header in front of the compressed data: filter byte, 5 property
// bytes, 8 bytes of unpacked size.
const unsigned int kLzmaHeaderSize = 14;

// Bytes of a growing record buffer at first: buffers up to this size come
// cheaply from the allocator's pools, larger ones are mapped one by one.
const unsigned int kFirstGrowingSize = 64 * 1024;

inline unsigned int GetU32LE(const unsigned char* p)
{
    return (unsigned)p[0] | ((unsigned)p[1] << 8) | ((unsigned)p[2] << 16) | ((unsigned)p[3] << 24);
}

inline void ExchangeEnds(unsigned char* data, unsigned int n)
{
    if (n >= 2) {
        unsigned char t = data[0];
        data[0] = data[n - 1];
        data[n - 1] = t;
    }
}

}  // namespace

// Where a record is unpacked to: the caller's buffer, or a buffer of the
// reader's own that starts small and doubles, up to the record's size, as
// the decoder fills it.
struct ResRecordOutput {
    unsigned char* data = nullptr;
    unsigned int capacity = 0;  // bytes the decoder may write now
    unsigned int size = 0;      // the record's unpacked size
    bool own = false;

    ResRecordOutput(unsigned char* buffer, unsigned int recordSize)
        : data(buffer), capacity(recordSize), size(recordSize)
    {
    }
    explicit ResRecordOutput(unsigned int recordSize) : size(recordSize), own(true) {}
    ~ResRecordOutput()
    {
        if (own)
            delete[] data;
    }
    ResRecordOutput(const ResRecordOutput&) = delete;
    ResRecordOutput& operator=(const ResRecordOutput&) = delete;

    // Room for the first bytes (the whole record when small or stored).
    bool Start(bool growing)
    {
        if (!own)
            return true;
        return Resize(growing && size > kFirstGrowingSize ? kFirstGrowingSize : size);
    }
    // More room; false when the record's size is reached.
    bool Grow()
    {
        if (capacity >= size)
            return false;
        return Resize(capacity > size / 2 ? size : capacity * 2);
    }
    // The buffer at exactly size + 1 bytes, handed to the caller.
    unsigned char* Release()
    {
        if (capacity != size && !Resize(size))
            return nullptr;
        unsigned char* out = data;
        data = nullptr;
        return out;
    }

private:
    bool Resize(unsigned int n)
    {
        unsigned char* bigger = new (std::nothrow) unsigned char[(size_t)n + 1];
        if (!bigger)
            return false;
        if (data)
            std::memcpy(bigger, data, std::min(n, capacity));
        delete[] data;
        data = bigger;
        capacity = n;
        return true;
    }
};

namespace {

// Inflates a zlib stream; succeeds only when it ends after exactly
// `out.size` bytes.
bool InflateZlib(const unsigned char* src, unsigned int srcLen, ResRecordOutput& out)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = const_cast<unsigned char*>(src);
    z.avail_in = srcLen;
    bool ok = false;
    for (;;) {
        const unsigned int used = (unsigned int)z.total_out;
        if (used == out.capacity && used < out.size && !out.Grow())
            break;
        unsigned char spare = 0;
        // At the record's size the stream must end without another byte:
        // one byte of room shows whether it would give more.
        const bool atEnd = used == out.size;
        z.next_out = atEnd ? &spare : out.data + used;
        z.avail_out = atEnd ? 1 : out.capacity - used;
        const int r = inflate(&z, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            ok = z.total_out == out.size;
            break;
        }
        if (r != Z_OK || z.total_out > out.size)
            break;  // corrupt, truncated (no progress), or longer than the record
    }
    inflateEnd(&z);
    return ok;
}

// Decodes the LZMA payload (header included) into exactly `out.size` bytes.
bool DecodeLzma(const unsigned char* src, unsigned int srcLen, ResRecordOutput& out)
{
    const unsigned int size = out.size;
    if (srcLen <= kLzmaHeaderSize - 1)
        return false;
    if (src[0] > 1)
        return false;
    if (size == 0)
        return true;

    lzma_filter filters[2];
    filters[0].id = LZMA_FILTER_LZMA1;
    filters[0].options = nullptr;
    filters[1].id = LZMA_VLI_UNKNOWN;
    filters[1].options = nullptr;
    if (lzma_properties_decode(&filters[0], nullptr, src + 1, 5) != LZMA_OK)
        return false;
    lzma_options_lzma* opt = (lzma_options_lzma*)filters[0].options;
    // Matches never reach further back than the output written so far, so a
    // dictionary the size of the output decodes the same data; this keeps a
    // huge dictionary size in the header from costing memory.
    uint32_t needed = size < 4096 ? 4096 : size;
    if (opt->dict_size > needed)
        opt->dict_size = needed;

    bool ok = false;
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_decoder_memusage(filters) <= kLzmaMemLimit && lzma_raw_decoder(&strm, filters) == LZMA_OK) {
        strm.next_in = src + kLzmaHeaderSize;
        strm.avail_in = srcLen - kLzmaHeaderSize;
        strm.next_out = out.data;
        strm.avail_out = out.capacity;
        lzma_action action = LZMA_RUN;
        for (;;) {
            lzma_ret r = lzma_code(&strm, action);
            if (strm.total_out == size) {
                // The record's size is the output limit: anything beyond it
                // (an end marker, say) is not needed.
                ok = (r == LZMA_OK || r == LZMA_STREAM_END);
                break;
            }
            if (r != LZMA_OK)
                break;  // end marker before the full size, or corrupt data
            if (strm.avail_out == 0) {
                // A growing buffer is full: more room, and go on.
                if (!out.Grow())
                    break;
                strm.next_out = out.data + strm.total_out;
                strm.avail_out = out.capacity - (unsigned int)strm.total_out;
                continue;
            }
            if (action == LZMA_FINISH)
                break;
            // Out of input with output still missing: one more call makes the
            // decoder report the truncation.
            if (strm.avail_in == 0)
                action = LZMA_FINISH;
        }
    }
    lzma_end(&strm);
    std::free(opt);
    return ok;
}

}  // namespace

CResourceManager* GetGameResourceManager()
{
    return g_pGameResourceManager;
}

void SetGameResourceManager(CResourceManager* manager)
{
    g_pGameResourceManager = manager;
}

// ---------------------------------------------------------------------------
// CResFile

CResFile::CResFile() : m_nCount(0), m_pIndex(nullptr), m_pStream(nullptr), m_nMethod(0) {}

CResFile::~CResFile()
{
    Close();
}

int CResFile::Open(const char* name)
{
    Close();
    CFileStream* stream = new CFileStream();
    if (!stream->Open(name, STREAM_READ)) {
        delete stream;
        return 0;
    }
    return OpenStream(stream);
}

int CResFile::OpenNewDB(const char* name)
{
    Close();
    CFileStream* stream = new CFileStream();
    if (!stream->OpenNewDB(name, STREAM_READ)) {
        delete stream;
        return 0;
    }
    return OpenStream(stream);
}

// Reads and checks the index: it must fit the file, the offsets must rise by
// at least the 4-byte size field per record, start after the index and end
// inside the file. Takes ownership of the stream.
int CResFile::OpenStream(CFileStream* stream)
{
    int64_t fileLength = stream->GetLength();
    if (fileLength < 8) {
        delete stream;
        return 0;
    }
    int count = stream->ReadIntLE();
    int method = stream->ReadIntLE();
    int64_t indexBytes = ((int64_t)count + 1) * 8;
    if (count < 0 || indexBytes > fileLength - 8) {
        delete stream;
        return 0;
    }

    stResEntry* index = new (std::nothrow) stResEntry[(size_t)count + 1];
    unsigned char* raw = new (std::nothrow) unsigned char[(size_t)indexBytes];
    bool ok = index && raw && stream->Read(raw, (int)indexBytes) == (int)indexBytes;
    if (ok) {
        for (int i = 0; i <= count; ++i) {
            index[i].hash = GetU32LE(raw + (size_t)i * 8);
            index[i].offset = (int)GetU32LE(raw + (size_t)i * 8 + 4);
        }
        int64_t prev = 8 + indexBytes;
        if (index[0].offset < prev)
            ok = false;
        for (int i = 1; ok && i <= count; ++i) {
            if ((int64_t)index[i].offset - index[i - 1].offset < 4)
                ok = false;
        }
        if (ok && index[count].offset > fileLength)
            ok = false;
    }
    delete[] raw;
    if (!ok) {
        delete[] index;
        delete stream;
        return 0;
    }

    m_nCount = count;
    m_nMethod = method;
    m_pIndex = index;
    m_pStream = stream;
    return 1;
}

bool CResFile::EntryValid(const stResEntry* entry) const
{
    return m_pIndex && m_pStream && entry >= m_pIndex && entry < m_pIndex + m_nCount;
}

stResEntry* CResFile::FindRecord(const char* name)
{
    if (!m_pIndex || m_nCount <= 0 || !name)
        return nullptr;
    unsigned int h = ComputeHash(name);
    int mid = m_nCount / 2;
    if (m_pIndex[mid].hash == h)
        return &m_pIndex[mid];
    int hi = m_nCount - 1;
    int lo = 0;
    if (hi <= 0)
        return nullptr;
    for (;;) {
        if (h < m_pIndex[mid].hash)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = (lo + hi) / 2;
        if (mid < 0 || mid >= m_nCount)
            return nullptr;
        if (m_pIndex[mid].hash == h)
            return &m_pIndex[mid];
        if (lo >= hi)
            return nullptr;
    }
}

unsigned int CResFile::GetRecordSize(stResEntry* entry)
{
    if (!EntryValid(entry))
        return 0;
    if (!m_pStream->SetPosition(entry->offset))
        return 0;
    unsigned char b[4];
    if (m_pStream->Read(b, 4) != 4)
        return 0;
    return GetU32LE(b);
}

int CResFile::GetRecordPackedSize(stResEntry* entry)
{
    if (!EntryValid(entry))
        return 0;
    return entry[1].offset - entry[0].offset;
}

bool CResFile::IsRecordSizePlausible(stResEntry* entry, unsigned int size)
{
    if (!EntryValid(entry) || size > kMaxRecordSize)
        return false;
    uint64_t payload = (uint64_t)(int64_t)GetRecordPackedSize(entry) - 4;
    switch (m_nMethod) {
    case METHOD_STORED: return payload == size;
    case METHOD_ZLIB: return (uint64_t)size <= payload * 1032 + 64;
    case METHOD_LZMA: return payload >= kLzmaHeaderSize;
    default: return false;
    }
}

int CResFile::ReadRecord(stResEntry* entry, void* buffer, unsigned int length)
{
    if (!EntryValid(entry) || (!buffer && length > 0))
        return -1;
    ResRecordOutput out(static_cast<unsigned char*>(buffer), length);
    return Unpack(entry, out);
}

unsigned char* CResFile::ReadRecordToNewBuffer(stResEntry* entry, unsigned int size)
{
    if (!EntryValid(entry) || size > kMaxRecordSize)
        return nullptr;
    ResRecordOutput out(size);
    return Unpack(entry, out) == 0 ? out.Release() : nullptr;
}

int CResFile::Unpack(stResEntry* entry, ResRecordOutput& out)
{
    const unsigned int length = out.size;
    unsigned int payload = (unsigned int)(GetRecordPackedSize(entry) - 4);
    if (payload > kMaxPayloadSize)
        return -1;
    if (!m_pStream->SetPosition(entry->offset))
        return -1;
    unsigned char sizeField[4];
    if (m_pStream->Read(sizeField, 4) != 4)
        return -1;
    unsigned int size = GetU32LE(sizeField);
    if (size > length || !IsRecordSizePlausible(entry, size))
        return -1;
    // The decoders write at most the record's size (a stream giving more is
    // damaged).
    out.size = size;
    out.capacity = out.own ? 0 : size;
    if (!out.Start(m_nMethod != METHOD_STORED))
        return -1;

    switch (m_nMethod) {
    case METHOD_STORED: {
        if (payload > 0 && m_pStream->Read(out.data, (int)payload) != (int)payload)
            return -1;
        ExchangeEnds(out.data, payload);
        return 0;
    }
    case METHOD_ZLIB:
    case METHOD_LZMA: {
        unsigned char* temp = new (std::nothrow) unsigned char[(size_t)payload + 1];
        if (!temp)
            return -1;
        bool ok = payload == 0 || m_pStream->Read(temp, (int)payload) == (int)payload;
        if (ok) {
            ExchangeEnds(temp, payload);
            if (m_nMethod == METHOD_ZLIB)
                ok = InflateZlib(temp, payload, out);
            else
                ok = DecodeLzma(temp, payload, out);
        }
        delete[] temp;
        return ok ? 0 : -1;
    }
    default:
        return -1;
    }
}

int CResFile::Close()
{
    delete[] m_pIndex;
    m_pIndex = nullptr;
    delete m_pStream;
    m_pStream = nullptr;
    m_nCount = 0;
    return 0;
}

unsigned int CResFile::ComputeHash(const char* name)
{
    if (!name)
        return 0;
    unsigned int h = 0;
    for (const unsigned char* p = (const unsigned char*)name; *p; ++p) {
        unsigned char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = (unsigned char)(c - 'A' + 'a');
        if (c == '/')
            c = '\\';
        h = h * 31u + (unsigned int)(int)(signed char)c;
    }
    return h;
}

// ---------------------------------------------------------------------------
// CResourceManager

CResourceManager::CResourceManager()
{
    for (int i = 0; i < kSlotCount; ++i)
        m_pSlots[i] = nullptr;
}

CResourceManager::~CResourceManager()
{
    if (g_pGameResourceManager == this)
        g_pGameResourceManager = nullptr;
}

void CResourceManager::AddResFile(CResFile* archive, int slotCount)
{
    if (!archive || slotCount <= 0)
        return;
    if (slotCount > kSlotCount)
        slotCount = kSlotCount;
    for (int i = 0; i < slotCount; ++i) {
        if (m_pSlots[i] == archive)
            return;
    }
    for (int i = 0; i < slotCount; ++i) {
        if (!m_pSlots[i]) {
            m_pSlots[i] = archive;
            return;
        }
    }
}

void CResourceManager::RemoveResFile(CResFile* archive)
{
    if (m_pSlots[0] == archive)
        m_pSlots[0] = nullptr;
    else if (m_pSlots[1] == archive)
        m_pSlots[1] = nullptr;
}

void CResourceManager::FindRecord(const char* name, void** record, CResFile** archive, int& size, int slotCount)
{
    if (record)
        *record = nullptr;
    if (archive)
        *archive = nullptr;
    size = 0;
    if (slotCount > kSlotCount)
        slotCount = kSlotCount;
    for (int i = 0; i < slotCount; ++i) {
        CResFile* res = m_pSlots[i];
        if (!res)
            continue;
        if (archive)
            *archive = res;
        stResEntry* entry = res->FindRecord(name);
        if (entry) {
            if (record)
                *record = entry;
            size = (int)res->GetRecordSize(entry);
            return;
        }
    }
}

CMemoryStream* CResourceManager::GetResourceAsStream(const char* name)
{
    CResFile* res = m_pSlots[0];
    stResEntry* entry = res ? res->FindRecord(name) : nullptr;
    if (entry) {
        unsigned int size = res->GetRecordSize(entry);
        if (res->IsRecordSizePlausible(entry, size)) {
            CMemoryStream* stream = new CMemoryStream((int)size);
            if (stream->GetLength() == (int)size &&
                res->ReadRecord(entry, stream->GetBuffer(), size) == 0)
                return stream;
            delete stream;
        }
        // A record that cannot be unpacked gives an empty stream.
        return new CMemoryStream((void*)nullptr, 0);
    }

    CFileStream file;
    if (!file.Open(name, STREAM_READ))
        return nullptr;
    int length = file.GetLength();
    CMemoryStream* stream = new CMemoryStream(length > 0 ? length : 0);
    if (stream->GetLength() > 0) {
        int got = file.Read(stream->GetBuffer(), stream->GetLength());
        if (got != stream->GetLength()) {
            delete stream;
            return new CMemoryStream((void*)nullptr, 0);
        }
    }
    return stream;
}

int CResFile::FindDamagedRecord()
{
    std::vector<unsigned char> buffer;
    for (int i = 0; i < m_nCount; ++i) {
        stResEntry* entry = GetRecordEntry(i);
        const unsigned size = GetRecordSize(entry);
        if (!IsRecordSizePlausible(entry, size))
            return i;
        buffer.resize(size ? size : 1);
        if (ReadRecord(entry, buffer.data(), size) != 0)
            return i;
    }
    return -1;
}
