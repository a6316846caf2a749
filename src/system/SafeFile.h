// Crash-safe writing of save-area files.
//
// A save file is never rewritten in place: the new bytes go to "<path>.tmp",
// are flushed to the disk, and the temporary file is renamed over the old
// one. A crash or a kill at any moment leaves either the old file or the new
// one, never a mix of the two.
#pragma once

#include <cstddef>
#include <string>

namespace SafeFile {

// Writes len bytes to path through "<path>.tmp", fsync and rename.
// Returns true when the new file is in place; on failure the old file is
// untouched and the temporary file removed.
bool WriteWhole(const char* path, const void* data, size_t len);

// Copies the file at path into "<path>.tmp", lets patch overwrite some of
// its bytes (patch returns false to abandon), then fsyncs and renames it over
// path. Suited to files too large to hold in memory but rewritten in parts.
// A missing source file is treated as empty.
bool RewriteWith(const char* path, bool (*patch)(int fd, void* ctx), void* ctx);

// For patch callbacks: writes len bytes at offset of fd (counted by the
// test hook below). Returns true when every byte was written.
bool WritePatch(int fd, long offset, const void* data, size_t len);

// Keeps a damaged file for the user: renames path to "<path>.bad", or to
// "<path>.bad.N" with the lowest free N when earlier kept files exist (they
// are never replaced), and prints one line naming both and the reason.
// Returns true when the file was moved aside (or there was none); false when
// it could not be (the rename failed, or kMaxKept + 1 copies are kept).
bool KeepDamaged(const char* path, const char* reason);
enum { kMaxKept = 99 };
// The name the nth kept copy of path takes: "<path>.bad" for 0, else
// "<path>.bad.<n>".
std::string KeptName(const char* path, int n);

// Test hook: when set, the Nth write(2) issued by this module (counting from
// 1 over the life of the process) aborts the process with SIGKILL first.
// Read from TOLVANE_TEST_KILL_AT_WRITE at the first write.
void SetKillAtWrite(long n);

}  // namespace SafeFile
