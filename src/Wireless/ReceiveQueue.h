// The multiplayer receive queue: a fixed pool of 256 message records of
// 8,192 bytes and a list of 256 nodes kept in ascending package-index order.
// Every message the peer sends passes through it on its way to the manager.
//
// The pool and the list belong to one manager (not to the process), so that
// two managers, host and client, can run side by side in one test program.
// The owner guards both with one lock; this file does no locking itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

enum { kMPDataCount = 256, kMPDataBufferSize = 8192 };

// One received message.
struct MPData {
    uint16_t size = kMPDataBufferSize;  // bytes stored (below 8,192)
    uint16_t key = 0;                   // set to 0 when taken; not used further
    std::unique_ptr<uint8_t[]> buffer;  // 8,192 bytes, allocated once
    uint8_t inUse = 0;

    // Takes the record: size and key set, size bytes copied from src.
    void Init(unsigned short size, unsigned short key, const unsigned char* src);
};

// The record pool.
class CMPDataPool {
public:
    // Allocates the 256 records with their buffers (InitMPData); returns 1.
    int InitMPData();
    // Frees every record and its buffer (ReleaseMPData).
    void ReleaseMPData();
    bool IsInitialized() const { return m_bInit; }
    // The first free record in array order, taken with Init; null when all
    // 256 are in use, when size is not below 8,192, or before InitMPData.
    MPData* GetMPData(unsigned short size, unsigned short key, const unsigned char* src);
    void Free(MPData* data);
    int InUseCount() const;

private:
    std::array<MPData, kMPDataCount> m_Records;
    bool m_bInit = false;
};

template <typename T>
struct CLiteNodeT {
    uint32_t key = 0;
    T* data = nullptr;
    CLiteNodeT* next = nullptr;
    CLiteNodeT* prev = nullptr;
    uint8_t inUse = 0;
};

// The ordered list of waiting messages. Keys are unsigned 32-bit package
// indices; the list holds no two nodes of one key.
template <typename T>
class CLiteListT {
public:
    explicit CLiteListT(CMPDataPool* pool) : m_pPool(pool) {}

    // Puts data in key order. A key below the last removed one is dropped
    // unless acceptLate; an equal key is dropped, or with acceptLate replaces
    // the waiting record. With no free node the record is dropped. A dropped
    // record goes back to the pool. Returns what became of the record.
    enum { kKept = 0, kDroppedLate = 1, kDroppedDuplicate = 2, kDroppedNoNode = 3 };
    int Insert(unsigned int key, T* data, bool acceptLate);
    // Frees the head and its record; the last removed key becomes its key.
    void RemoveHead();
    void DelNode(CLiteNodeT<T>* node);
    void DelData(T* data);

    CLiteNodeT<T>* Head() const { return m_pHead; }
    int Count() const { return m_nCount; }
    unsigned int LastRemovedKey() const { return m_uLastRemovedKey; }
    void SetLastRemovedKey(unsigned int key) { m_uLastRemovedKey = key; }

private:
    CMPDataPool* m_pPool;
    CLiteNodeT<T>* m_pHead = nullptr;
    CLiteNodeT<T>* m_pTail = nullptr;
    int m_nCount = 0;
    unsigned int m_uLastRemovedKey = 0;
    std::array<CLiteNodeT<T>, kMPDataCount> m_Nodes;
};

extern template class CLiteListT<MPData>;
