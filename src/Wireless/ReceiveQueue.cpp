/*
 * Holds received messages until the owner takes them from the head in key order. GetMPData copies
 * a message into a free pool record, Insert links the record into the list or gives it back to the
 * pool, and RemoveHead frees it after use. Records and nodes are reused through their inUse flags,
 * so no message needs an allocation after InitMPData. Insert takes over the record whatever its
 * result.
 */
#include "src/Wireless/ReceiveQueue.h"

#include <cstring>

void MPData::Init(unsigned short n, unsigned short k, const unsigned char* src)
{
    inUse = 1;
    size = n;
    key = k;
    if (n && src)
        std::memcpy(buffer.get(), src, n);
}

int CMPDataPool::InitMPData()
{
    for (MPData& d : m_Records) {
        // A repeated call keeps the buffers but marks the records free, so none may still be in
        // use.
        if (!d.buffer)
            d.buffer = std::make_unique<uint8_t[]>(kMPDataBufferSize);
        d.size = kMPDataBufferSize;
        d.key = 0;
        d.inUse = 0;
    }
    m_bInit = true;
    return 1;
}

void CMPDataPool::ReleaseMPData()
{
    for (MPData& d : m_Records) {
        d.buffer.reset();
        d.inUse = 0;
    }
    m_bInit = false;
}

MPData* CMPDataPool::GetMPData(unsigned short size, unsigned short key, const unsigned char* src)
{
    // "iDataSize < 8192": the buffer is 8,192 bytes.
    if (!m_bInit || size >= kMPDataBufferSize)
        return nullptr;
    for (MPData& d : m_Records) {
        if (!d.inUse) {
            d.Init(size, key, src);
            return &d;
        }
    }
    return nullptr;
}

void CMPDataPool::Free(MPData* data)
{
    if (data)
        data->inUse = 0;
}

int CMPDataPool::InUseCount() const
{
    int n = 0;
    for (const MPData& d : m_Records)
        n += d.inUse ? 1 : 0;
    return n;
}

template <typename T>
void CLiteListT<T>::DelData(T* data)
{
    m_pPool->Free(data);
}

// Leaves the neighbours and the count alone; the caller unlinks the node first.
template <typename T>
void CLiteListT<T>::DelNode(CLiteNodeT<T>* node)
{
    if (!node)
        return;
    DelData(node->data);
    node->data = nullptr;
    node->next = node->prev = nullptr;
    node->inUse = 0;
}

template <typename T>
int CLiteListT<T>::Insert(unsigned int key, T* data, bool acceptLate)
{
    if (!data)
        return kKept;
    // After key 10 was removed, key 9 is dropped here.
    if (key < m_uLastRemovedKey && !acceptLate) {
        DelData(data);  // a late message
        return kDroppedLate;
    }
    CLiteNodeT<T>* node = nullptr;
    for (CLiteNodeT<T>& n : m_Nodes) {
        if (!n.inUse) {
            node = &n;
            break;
        }
    }
    if (!node) {
        DelData(data);
        return kDroppedNoNode;
    }
    node->inUse = 1;
    node->key = key;
    node->data = data;
    node->next = node->prev = nullptr;
    if (!m_pHead) {
        m_pHead = m_pTail = node;
        ++m_nCount;
        return kKept;
    }
    CLiteNodeT<T>* at = m_pHead;
    // Stops at the first key not below the new one: for 8 among 5, 7 and 9 that is 9, and the new
    // node goes before it.
    while (at && at->key < key)
        at = at->next;
    if (at && at->key == key) {
        // The new node is given back, as the waiting one keeps its place.
        node->data = nullptr;
        node->inUse = 0;
        if (acceptLate) {
            DelData(at->data);
            at->data = data;
            return kKept;
        }
        DelData(data);  // a duplicate
        return kDroppedDuplicate;
    }
    if (at) {
        node->next = at;
        node->prev = at->prev;
        if (at->prev)
            at->prev->next = node;
        else
            m_pHead = node;
        at->prev = node;
    } else {
        node->prev = m_pTail;
        m_pTail->next = node;
        m_pTail = node;
    }
    ++m_nCount;
    return kKept;
}

template <typename T>
void CLiteListT<T>::RemoveHead()
{
    CLiteNodeT<T>* head = m_pHead;
    if (!head)
        return;
    m_uLastRemovedKey = head->key;
    // Read before DelNode clears the links.
    m_pHead = head->next;
    if (m_pHead)
        m_pHead->prev = nullptr;
    else
        m_pTail = nullptr;
    DelNode(head);
    --m_nCount;
}

template class CLiteListT<MPData>;
