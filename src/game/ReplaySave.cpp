/*
 * Keeps up to 32 replay records in one save-area file. Reads open m_file, seek, read and close it
 * again within the call. Writes fill a small patch on the stack and pass it with a matching
 * callback to Rewrite, which has the callback applied to a copy of the file. SaveStartUpCheck
 * creates or repairs the store; while the file is missing, the write calls fail and the read calls
 * give 0.
 */
#include "src/game/ReplaySave.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <algorithm>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "src/system/Paths.h"
#include "src/system/SafeFile.h"

const char TMP_ReplayFile[] = "REPLAY_UPLOAD.REC";

namespace {

// Four zero bytes already make a complete empty store: Damage accepts a length of 4 when no slot
// is marked.
const unsigned char kEmptyMap[4] = {0, 0, 0, 0};

// Low byte first whatever the byte order of the host, to match ReadUIntLE: 0x105 is stored as 05
// 01 00 00.
void PutU32LE(unsigned char* p, unsigned v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

bool PatchMap(int fd, unsigned map)
{
    unsigned char word[4];
    PutU32LE(word, map);
    return SafeFile::WritePatch(fd, 0, word, sizeof(word));
}

// A new record in a slot, and the slot's map bit.
struct SlotPatch {
    long offset;
    const void* data;
    unsigned len;
    // The complete new map word, not just the bit of this slot, since PatchMap overwrites all four
    // bytes.
    unsigned map;
};

bool WriteSlot(int fd, void* ctx)
{
    const SlotPatch* p = static_cast<const SlotPatch*>(ctx);
    if (p->len > 0) {
        if (!SafeFile::WritePatch(fd, p->offset, p->data, p->len))
            return false;
    } else {
        // An empty record still makes the file reach the slot, so that the
        // store never marks a slot that lies beyond its end.
        struct stat st;
        if (::fstat(fd, &st) != 0)
            return false;
        // ftruncate would also shorten a longer file and lose the later slots, so it runs only
        // when the file ends before this slot. An empty record in slot 2 of a 4-byte store makes
        // the file 36 + 2 * 334449 = 668934 bytes long.
        if (st.st_size < p->offset && ::ftruncate(fd, p->offset) != 0)
            return false;
    }
    // The map comes last: when the record cannot be written, the slot is not marked.
    return PatchMap(fd, p->map);
}

bool WriteMapOnly(int fd, void* ctx) { return PatchMap(fd, *static_cast<const unsigned*>(ctx)); }

struct LevelPatch {
    long offset;
    unsigned char level;
};

bool WriteLevel(int fd, void* ctx)
{
    const LevelPatch* p = static_cast<const LevelPatch*>(ctx);
    return SafeFile::WritePatch(fd, p->offset, &p->level, 1);
}

}  // namespace

CReplaySave::CReplaySave(const char* name) : m_pszName(name) {}

CReplaySave::~CReplaySave()
{
    m_file.Close();
    m_uploadFile.Close();
}

void CReplaySave::Initialize() {}

int CReplaySave::IsFileExist(const char* name)
{
    CFileStream f;
    if (!f.OpenMacOtherPath(name, STREAM_READ))
        return 0;
    f.Close();
    return 1;
}

const char* CReplaySave::Damage(long length, unsigned map)
{
    if (length < 4)
        return "shorter than its slot map";
    if (length > FullLength())
        return "longer than 32 replays";
    // A used slot may begin exactly at the end of the file, which is how an empty record leaves
    // it. Slot 1 begins at 334485, so that length passes and 334484 does not.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if ((map & (1u << slot)) && SlotOffset(slot) > length)
            return "a used replay slot lies beyond its end";
    return nullptr;
}

bool CReplaySave::FilePath(char* out, int size) const
{
    return CRawFile::BuildPath(out, size, g_saveDataPath, m_pszName) != 0;
}

// The callback casts ctx back without a check, so each must get its own type: SlotPatch for
// WriteSlot, LevelPatch for WriteLevel and unsigned for WriteMapOnly.
bool CReplaySave::Rewrite(bool (*patch)(int fd, void* ctx), void* ctx)
{
    char path[600];
    if (!FilePath(path, sizeof(path)) || !IsFileExist(m_pszName))
        return false;
    return SafeFile::RewriteWith(path, patch, ctx);
}

int CReplaySave::SaveStartUpCheck()
{
    char path[600];
    // The upload file does not affect the result: a failure to create it is printed and the check
    // goes on to the store.
    if (!IsFileExist(TMP_ReplayFile)) {
        if (!CRawFile::BuildPath(path, sizeof(path), g_saveDataPath, TMP_ReplayFile) ||
            !SafeFile::WriteWhole(path, kEmptyMap, sizeof(kEmptyMap)))
            printf("cannot create %s\n", TMP_ReplayFile);
    }
    if (!FilePath(path, sizeof(path))) {
        printf("cannot create the replay file\n");
        return 0;
    }
    // A save cut short leaves its copy behind; the store itself is whole.
    std::remove((std::string(path) + ".tmp").c_str());

    if (IsFileExist(m_pszName)) {
        long length = -1;
        unsigned map = 0;
        if (m_file.OpenMacOtherPath(m_pszName, STREAM_READ)) {
            length = m_file.GetLength();
            map = m_file.ReadUIntLE();
            m_file.Close();
        }
        // A length still at -1 means the file exists but could not be opened again. It is then
        // left alone instead of being replaced by an empty store.
        const char* damage = length < 0 ? nullptr : Damage(length, map);
        if (!damage)
            return 0;
        // The replays that are whole stay in the store: only the slots the
        // file does not reach are dropped, and bytes past the last slot cut.
        std::vector<unsigned char> intact;
        // With map 7 and a length of 500000, slots 0 and 1 begin at 36 and 334485 and are kept;
        // slot 2 begins at 668934 and is dropped, so keep becomes 3.
        unsigned keep = 0;
        if (length >= 4) {
            for (int slot = 0; slot < kSlotCount; ++slot)
                if ((map & (1u << slot)) && SlotOffset(slot) <= length)
                    keep |= 1u << slot;
            intact.resize((size_t)std::min(length, FullLength()));
            if (!m_file.OpenMacOtherPath(m_pszName, STREAM_READ))
                intact.clear();
            else {
                if (m_file.Read(intact.data(), (int)intact.size()) != (int)intact.size())
                    intact.clear();
                m_file.Close();
            }
        }
        // The damaged file itself is kept for rescue before the repaired or
        // fresh store takes the name.
        if (!SafeFile::KeepDamaged(path, damage))
            return 0;
        // The buffer is empty when the file was shorter than its map or could not be read again in
        // full. That case, and a failed write here, go on to the fresh store below.
        if (!intact.empty()) {
            // The reduced map replaces the old one in the buffer before it is written, so the new
            // store marks no slot beyond its end.
            PutU32LE(intact.data(), keep);
            if (SafeFile::WriteWhole(path, intact.data(), intact.size())) {
                int kept = 0;
                // m & (m - 1) clears the lowest set bit, so the loop runs once per kept slot:
                // binary 1011 takes three rounds.
                for (unsigned m = keep; m; m &= m - 1)
                    ++kept;
                printf("%s: %d whole replays kept\n", m_pszName, kept);
                return 1;
            }
        }
    }
    if (!SafeFile::WriteWhole(path, kEmptyMap, sizeof(kEmptyMap))) {
        printf("cannot create the replay file\n");
        return 0;
    }
    return 1;
}

unsigned CReplaySave::GetSaveMap()
{
    if (!m_file.OpenMacOtherPath(m_pszName, STREAM_READ))
        return 0;
    m_file.SetPosition(0);
    // A file shorter than the map word reads the missing bytes as 0.
    unsigned map = m_file.ReadUIntLE();
    m_file.Close();
    return map;
}

int CReplaySave::GetReplayCount()
{
    unsigned map = GetSaveMap();
    int n = 0;
    for (; map; map &= map - 1)
        ++n;
    return n;
}

int CReplaySave::GetReplayLevel(int slot)
{
    if (!ValidSlot(slot) || !m_file.OpenMacOtherPath(m_pszName, STREAM_READ))
        return 0;
    unsigned char level = 0;
    if (m_file.SetPosition(kLevelOffset + slot))
        level = m_file.ReadUByte();
    m_file.Close();
    return level;
}

void CReplaySave::SetReplayLevel(int slot, unsigned char level)
{
    if (!ValidSlot(slot))
        return;
    // The level of slot 5 is byte 9 of the file. Neither the map nor the used state of the slot
    // plays a part.
    LevelPatch patch = {kLevelOffset + slot, level};
    if (!Rewrite(WriteLevel, &patch))
        printf("writing the level of replay slot %d failed\n", slot);
}

int CReplaySave::SaveReplay(int slot, void* data, unsigned len)
{
    if (!ValidSlot(slot))
        return -1;
    // A longer record is cut to the slot size so that it cannot run into the next slot. Null data
    // is stored as an empty record by the length 0 set below.
    len = Cap(len);
    if (!IsFileExist(m_pszName)) {
        printf("cannot open the replay file for writing\n");
        return -1;
    }
    // The record and the map bit reach the disk together, in one rename.
    SlotPatch patch = {SlotOffset(slot), data, data ? len : 0u, GetSaveMap() | (1u << slot)};
    if (!Rewrite(WriteSlot, &patch)) {
        printf("writing replay slot %d failed\n", slot);
        return -1;
    }
    return slot;
}

int CReplaySave::SaveReplay(void* data, unsigned len)
{
    // The lowest clear bit wins: with map binary 1011 the record goes to slot 2.
    unsigned map = GetSaveMap();
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (!(map & (1u << slot)))
            return SaveReplay(slot, data, len);
    return -1;
}

int CReplaySave::GetReplay(int slot, void* buffer, unsigned len)
{
    if (!ValidSlot(slot) || !buffer)
        return 0;
    // GetSaveMap opens and closes the shared m_file itself, so it has to run before this method
    // opens that stream.
    if (!(GetSaveMap() & (1u << slot)))
        return 0;
    if (!m_file.OpenMacOtherPath(m_pszName, STREAM_READ))
        return 0;
    len = Cap(len);
    // A slot cut short by the end of the file reads its missing bytes as 0.
    if (m_file.SetPosition((int)SlotOffset(slot)))
        m_file.Read(buffer, (int)len);
    else
        std::memset(buffer, 0, len);
    m_file.Close();
    return 1;
}

void CReplaySave::DeleteReplay(int slot)
{
    if (!ValidSlot(slot))
        return;
    // Only the map bit is cleared. The record and its level byte stay in the file, and the next
    // save may take the slot.
    unsigned map = GetSaveMap() & ~(1u << slot);
    if (!Rewrite(WriteMapOnly, &map))
        printf("deleting replay slot %d failed\n", slot);
}

void CReplaySave::SaveUploadReplay(void*, unsigned) {}

int CReplaySave::GetReplayInfo(int, void*, unsigned) { return 0; }
