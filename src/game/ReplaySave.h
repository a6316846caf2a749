// Replay store: the user's saved replays in one save-area file, "REPLAY.REC":
// a 4-byte slot map (bit n = slot n used), 32 level bytes (the user's rating
// of each replay) and 32 fixed-size slots of one half-match replay record
// each. Every operation opens the file, reads or writes, and closes it again.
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
    // replay file was created, else 0.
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

private:
    static bool ValidSlot(int slot) { return slot >= 0 && slot < kSlotCount; }
    static unsigned Cap(unsigned len) { return len > (unsigned)kSlotSize ? (unsigned)kSlotSize : len; }
    // Writes the map word at position 0 of the open file; 1 on success.
    int WriteMap(unsigned map);

    CFileStream m_file;
    CFileStream m_uploadFile;
    const char* m_pszName;
};
