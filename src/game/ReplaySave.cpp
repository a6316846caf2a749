#include "src/game/ReplaySave.h"

#include <cstdio>
#include <cstring>

const char TMP_ReplayFile[] = "REPLAY_UPLOAD.REC";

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

int CReplaySave::SaveStartUpCheck()
{
    if (!IsFileExist(TMP_ReplayFile)) {
        if (m_uploadFile.OpenMacOtherPath(TMP_ReplayFile, STREAM_WRITE)) {
            m_uploadFile.WriteIntLE(0);
            m_uploadFile.Close();
        } else {
            printf("cannot create %s\n", TMP_ReplayFile);
        }
    }
    if (!IsFileExist(m_pszName)) {
        if (!m_file.OpenMacOtherPath(m_pszName, STREAM_WRITE)) {
            printf("cannot create the replay file\n");
            return 0;
        }
        m_file.WriteIntLE(0);  // empty slot map
        m_file.Close();
        return 1;
    }
    if (m_file.OpenMacOtherPath(m_pszName, STREAM_READ)) {
        int length = m_file.GetLength();
        unsigned map = m_file.ReadUIntLE();
        m_file.Close();
        (void)length;
        (void)map;
    }
    return 0;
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
    if (!ValidSlot(slot) || !m_file.OpenMacOtherPath(m_pszName, STREAM_READWRITE))
        return;
    if (m_file.SetPosition(kLevelOffset + slot))
        m_file.WriteByte(level);
    m_file.Close();
}

int CReplaySave::WriteMap(unsigned map)
{
    // Moving to the start also flushes what was written before.
    if (!m_file.SetPosition(0))
        return 0;
    return m_file.WriteIntLE((int)map) == 4;
}

int CReplaySave::SaveReplay(int slot, void* data, unsigned len)
{
    if (!ValidSlot(slot))
        return -1;
    len = Cap(len);
    unsigned map = GetSaveMap();
    if (!m_file.OpenMacOtherPath(m_pszName, STREAM_READWRITE)) {
        printf("cannot open the replay file for writing\n");
        return -1;
    }
    // The record first, the map bit after it: a failed write leaves the slot
    // as it was in the map.
    bool ok = m_file.SetPosition((int)SlotOffset(slot)) != 0;
    if (ok && len > 0)
        ok = m_file.Write(data, (int)len) == (int)len;
    if (ok)
        ok = WriteMap(map | (1u << slot)) != 0;
    if (m_file.Close() != 0)
        ok = false;
    if (!ok) {
        printf("writing replay slot %d failed\n", slot);
        return -1;
    }
    return slot;
}

int CReplaySave::SaveReplay(void* data, unsigned len)
{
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
    unsigned map = GetSaveMap();
    if (!m_file.OpenMacOtherPath(m_pszName, STREAM_READWRITE))
        return;
    WriteMap(map & ~(1u << slot));
    m_file.Close();
}

void CReplaySave::SaveUploadReplay(void*, unsigned) {}

int CReplaySave::GetReplayInfo(int, void*, unsigned) { return 0; }
