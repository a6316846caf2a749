// Crash-safe access to the fixed-size save file.
//
// The save file is large (16.9 MB) and changed a few hundred bytes at a
// time, so it is patched in place, and every patch goes through a small
// journal first:
//   1. the changed byte ranges are written to the journal file with a
//      checksum, and the journal is flushed to the disk;
//   2. the ranges are written into the save file, which is flushed;
//   3. the journal is removed.
// At the next start a whole journal is replayed (the patch is completed)
// and a torn one is removed (the save file was not touched yet), so a kill
// at any moment leaves the old content or the new one, never a mixture.
// A file made whole (the first start, the conversion of an older file) is
// written to a temporary file that is flushed and renamed over the old one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace SaveFileIO {

// A run of bytes to put at an offset of the file.
struct Range {
    long offset;
    std::vector<uint8_t> bytes;
};

// Reads exactly n bytes at offset; false when the file does not open or is
// shorter.
bool ReadAt(const std::string& path, long offset, void* buf, size_t n);

// Length of the file, -1 when it does not exist or cannot be examined.
long FileLength(const std::string& path);

// Writes the ranges into the file at path through the journal at
// journalPath. Only bytes that differ from the file's are journalled and
// written. The file must exist with exactly fileLength bytes and every range
// must lie inside it. A journal an earlier write left behind (one that
// failed while patching the file) is applied first; when it cannot be,
// nothing is written. Returns false on any failure: the file is then
// unchanged, unless the failure came while the file was being patched, in
// which case the journal stays (JournalPending) and the next write or start
// completes the patch.
bool WriteRanges(const std::string& path, const std::string& journalPath, long fileLength,
                 const std::vector<Range>& ranges);

// Outcome of RecoverJournal.
enum Recovery { kNoJournal = 0, kReplayed = 1, kDiscarded = 2, kFailed = 3 };

// Completes or drops an interrupted patch: a whole journal that fits a file
// of fileLength bytes is replayed and removed; a torn or foreign one is
// removed. kFailed when a whole journal could not be applied (it is kept).
Recovery RecoverJournal(const std::string& path, const std::string& journalPath, long fileLength);

// Whether a journal waits beside the file.
bool JournalPending(const std::string& journalPath);

// Checksums of the parts of a file, kept in a side file. A part's entry
// holds the hash of its bytes (0: not known, the part is not checked) and,
// while a write that changes the part is under way, the hash of its new
// bytes: the part is sound when it matches either.
struct SumEntry {
    uint64_t current = 0;
    uint64_t pending = 0;
};
// FNV-1a of the bytes; never 0.
uint64_t PartHash(const uint8_t* p, size_t n);
// False when the side file is missing, damaged or holds another count.
bool ReadSums(const std::string& sumPath, size_t count, std::vector<SumEntry>& sums);
// Writes the side file whole through tmpPath (flushed and renamed).
bool WriteSums(const std::string& sumPath, const std::string& tmpPath, const std::vector<SumEntry>& sums);

// A whole new file written next to its final name.
class CTempFile {
public:
    CTempFile() : m_fd(-1) {}
    ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    // Creates (truncates) tmpPath with length zero bytes.
    bool Create(const std::string& tmpPath, long length);
    bool WriteAt(long offset, const void* data, size_t n);
    // Flushes the file, renames it over path and flushes the folder.
    // On failure the temporary file is removed.
    bool Commit(const std::string& path);
    // Closes and removes the temporary file.
    void Abandon();

private:
    int m_fd;
    std::string m_tmp;
};

// Test hook: every write, flush, truncation, rename and removal made by
// this module is one step, counted from 1 after the call. At step n the
// process is killed with SIGKILL; a write killed this way first writes half
// of its bytes (a torn write). 0 switches the hook off.
void SetKillAtStep(long n);
// Test hook: step n fails as a full disk would make it fail (a write first
// writes half of its bytes); 0 switches it off. Restarts the step count.
void SetFailAtStep(long n);
// Steps counted since the last SetKillAtStep or SetFailAtStep.
long StepCount();

}  // namespace SaveFileIO
