// Replay store: the user's saved replays in one save-area file, "REPLAY.REC":
// a 4-byte slot map (bit n = slot n used), 32 level bytes (the user's rating
// of each replay) and 32 fixed-size slots of one half-match replay record
// each. Every operation opens the file, reads or writes, and closes it again.
//
// The file is never changed in place: every write copies it to a temporary
// file, patches the copy, flushes it to the disk and renames it over the
// old one (src/system/SafeFile.h). A crash or a kill at any moment leaves
// either the store as it was or the store with the whole change, never a
// slot that is half one replay and half another.
#pragma once

#include "src/system/Stream.h"

// Name of the replay-upload file, created at start-up.
extern const char TMP_ReplayFile[];

class CReplaySave {
public:
    enum {
        kSlotCount = 32,
        kSlotSize = 334449,    // one saved replay record
        kLevelOffset = 4,
        kDataOffset = 36,
    };

    // The name is not copied: it must stay valid for the object's life.
    explicit CReplaySave(const char* name);
    ~CReplaySave();

    void Initialize();
    // Creates the replay file and the upload file when missing; 1 when the
    // replay file was created or rewritten, else 0. A damaged replay file
    // (see Damage) is first kept as "<name>.bad" (or "<name>.bad.N" beside
    // earlier ones) with one printed line; then the store is written again
    // with the replays the file still holds whole (their slots start within
    // it), or fresh and empty when it is shorter than its map. A temporary
    // file left by a save that was cut short is removed.
    int SaveStartUpCheck();
    // 1 when the save-area file opens for reading, else 0.
    int IsFileExist(const char* name);

    unsigned GetSaveMap();
    int GetReplayCount();
    // Slots outside 0-31 are refused: the level reads 0, a write does nothing.
    int GetReplayLevel(int slot);
    void SetReplayLevel(int slot, unsigned char level);
    // Writes len bytes (at most one slot) into the slot, then marks the slot
    // used. Returns the slot, or -1 when the slot is out of range or the
    // file cannot be written (the slot map then stays as it was).
    int SaveReplay(int slot, void* data, unsigned len);
    // Stores into the lowest free slot; -1 when all are used or on failure.
    int SaveReplay(void* data, unsigned len);
    // 1 and up to len bytes of the slot in buffer when the slot is used and
    // buffer is not null; else 0 and buffer untouched.
    int GetReplay(int slot, void* buffer, unsigned len);
    void DeleteReplay(int slot);
    void SaveUploadReplay(void* data, unsigned len);
    int GetReplayInfo(int slot, void* buffer, unsigned len);

    // Byte offset of a slot's record in the file.
    static long SlotOffset(int slot) { return (long)kDataOffset + (long)slot * kSlotSize; }
    // Length of a store whose 32 slots are all written whole.
    static long FullLength() { return SlotOffset(kSlotCount); }

    // Why a replay file of this length and slot map cannot be a store this
    // class wrote, or null when it can: shorter than the slot map, longer
    // than 32 slots, or a used slot that begins beyond the end of the file.
    static const char* Damage(long length, unsigned map);

private:
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    static unsigned Cap(unsigned len) { return len > (unsigned)kSlotSize ? (unsigned)kSlotSize : len; }
    // Full path of the replay file in the save area; false when it does not
    // fit.
    bool FilePath(char* out, int size) const;
    // Copies the replay file, lets patch change the copy and puts the copy
    // in place; false (the file unchanged) when the file is missing or any
    // step fails.
    bool Rewrite(bool (*patch)(int fd, void* ctx), void* ctx);

    CFileStream m_file;
    CFileStream m_uploadFile;
    const char* m_pszName;
};
