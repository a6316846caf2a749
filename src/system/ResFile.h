// ".pak" resource archives: a sorted index of name hashes followed by one
// record per packed file (stored, zlib or LZMA, one method per archive), and
// the manager that searches the open archives in slot order.
//
// Archive layout (little-endian):
//   int32 N, int32 method,
//   N+1 index entries {uint32 hash, int32 offset} (entry N marks the end),
//   records: uint32 unpacked size, then the payload with its first and last
//   bytes exchanged.
#pragma once

#include "src/system/Stream.h"

// One index entry of an archive.
struct stResEntry {
    unsigned int hash;
    int offset;
};

// Where a record is unpacked to (ResFile.cpp).
struct ResRecordOutput;

class CResFile {
public:
    enum { METHOD_STORED = 0, METHOD_ZLIB = 1, METHOD_LZMA = 2 };
    // Largest unpacked record the reader accepts.
    static const unsigned int kMaxRecordSize = 64u * 1024u * 1024u;

    CResFile();
    virtual ~CResFile();

    // Opens an archive of the data directory; 1 on success, 0 on failure
    // (missing file, or an index that does not fit the file).
    int Open(const char* name);
    // The same in the save area.
    int OpenNewDB(const char* name);

    // The record's index entry, or null.
    stResEntry* FindRecord(const char* name);
    // The record's unpacked size as stored in the file (0 when unreadable).
    unsigned int GetRecordSize(stResEntry* entry);
    // Next entry's offset minus this entry's offset.
    int GetRecordPackedSize(stResEntry* entry);
    // False when the archive's method cannot unpack `size` bytes from the
    // record (a stored record's size must equal its payload, zlib expands at
    // most 1032 times, nothing beyond kMaxRecordSize); lets callers refuse a
    // corrupt size before allocating for it.
    bool IsRecordSizePlausible(stResEntry* entry, unsigned int size);
    // Unpacks the record into buffer. Returns 0 when exactly the record's
    // unpacked size was written (which must fit length), nonzero when the
    // record is corrupt or does not fit; the buffer content is then undefined.
    int ReadRecord(stResEntry* entry, void* buffer, unsigned int length);
    // Unpacks the record, whose unpacked size is `size`, into a buffer of its
    // own (new[], size + 1 bytes, the last one spare); null when ReadRecord
    // with a buffer of that size would fail. A packed record's buffer grows
    // with the bytes its decoder gives, so a damaged record claiming a large
    // size fails before that much memory is taken.
    unsigned char* ReadRecordToNewBuffer(stResEntry* entry, unsigned int size);
    // Unpacks every record: -1 when all of them unpack, else the number of
    // the first that does not.
    int FindDamagedRecord();
    // Frees the index and the file; returns 0.
    int Close();

    int GetRecordCount() const { return m_nCount; }
    // Index entry i (0..count-1), or null.
    stResEntry* GetRecordEntry(int i) { return (m_pIndex && i >= 0 && i < m_nCount) ? &m_pIndex[i] : nullptr; }
    int GetMethod() const { return m_nMethod; }

    // Name hash: ASCII letters folded to lower case, '/' read as '\\',
    // h = h * 31 + (signed char)c modulo 2^32.
    static unsigned int ComputeHash(const char* name);

private:
    int Unpack(stResEntry* entry, ResRecordOutput& out);
    int OpenStream(CFileStream* stream);
    bool EntryValid(const stResEntry* entry) const;

    int m_nCount;
    stResEntry* m_pIndex;
    CFileStream* m_pStream;
    int m_nMethod;
};

class CResourceManager {
public:
    enum { kSlotCount = 3 };

    CResourceManager();
    virtual ~CResourceManager();

    // Puts the archive into the first empty slot among 0..slotCount-1 unless
    // one of them already holds it.
    void AddResFile(CResFile* archive, int slotCount);
    // Clears slot 0 if it holds the archive, else slot 1 if it holds it.
    void RemoveResFile(CResFile* archive);
    // Searches slots 0..slotCount-1 in order. record receives the index entry
    // (stResEntry*) or null, archive the archive that holds it (on a miss the
    // last archive tried), size the unpacked size (0 on a miss).
    void FindRecord(const char* name, void** record, CResFile** archive, int& size, int slotCount);
    // A new memory stream (caller deletes) from slot 0 or the data directory,
    // or null when neither holds the name.
    CMemoryStream* GetResourceAsStream(const char* name);

    CResFile* GetSlot(int i) const { return (i >= 0 && i < kSlotCount) ? m_pSlots[i] : nullptr; }

private:
    CResFile* m_pSlots[kSlotCount];
};

// The game's resource manager, through which CMemoryStream(name) finds
// archive records. The game object registers its manager at start-up; null
// means no archives (names are then read from the data directory only).
CResourceManager* GetGameResourceManager();
void SetGameResourceManager(CResourceManager* manager);
