/*
 * Keeps textures in a singly linked list whose order is the order of adding. An entry with a name
 * and no texture is pending; LoadEntry builds its texture and frees the name, after which lookups
 * go by the texture's own name. Loading and destroying textures makes GL calls, so both need the
 * context.
 */
#include "engine/m3d/M3DTextureManager.h"

#include <cstring>
#include <strings.h>

#include "engine/m3d/M3DTexture2.h"

namespace {
const int kNameBuffer = 256;
}

CM3DTextureManager::CM3DTextureManager() : m_pHead(nullptr) {}

CM3DTextureManager::~CM3DTextureManager() {
    Entry* e = m_pHead;
    while (e) {
        Entry* next = e->next;
        delete e->texture;
        delete[] e->name;
        delete e;
        e = next;
    }
    m_pHead = nullptr;
}

void CM3DTextureManager::OnLoadedTexture(char*) {}

// Walks to the end, so indices and loading order follow the order of adding.
void CM3DTextureManager::Append(Entry* e) {
    e->next = nullptr;
    if (!m_pHead) {
        m_pHead = e;
        return;
    }
    Entry* t = m_pHead;
    while (t->next) t = t->next;
    t->next = e;
}

void CM3DTextureManager::AddTextureToManager(const char* name) {
    Entry* e = new Entry;
    e->name = new char[kNameBuffer];
    // The zero fill supplies the terminator that strncpy leaves out when the name is cut at 255
    // characters.
    std::memset(e->name, 0, kNameBuffer);
    if (name) std::strncpy(e->name, name, kNameBuffer - 1);
    e->texture = nullptr;
    Append(e);
}

void CM3DTextureManager::Attach(CM3DTexture2* tex) {
    Entry* e = new Entry;
    e->name = nullptr;
    e->texture = tex;
    Append(e);
}

// Unlinks the entry without deleting the texture. A texture that is not in the list changes
// nothing.
void CM3DTextureManager::Detach(CM3DTexture2* tex) {
    Entry* prev = nullptr;
    for (Entry* e = m_pHead; e; prev = e, e = e->next) {
        if (e->texture != tex) continue;
        if (prev) prev->next = e->next;
        else m_pHead = e->next;
        delete[] e->name;
        delete e;
        return;
    }
}

void CM3DTextureManager::AddTextureManager(CM3DTextureManager* other) {
    // Merging a manager with itself would append to the list being walked and never reach its end.
    if (!other || other == this) return;
    for (Entry* e = other->m_pHead; e; e = e->next) {
        Attach(e->texture);
        // Cleared so that the other manager's destructor does not delete the texture as well.
        e->texture = nullptr;
    }
}

void CM3DTextureManager::LoadEntry(Entry* e) {
    e->texture = new CM3DTexture2(e->name, false, 0x2703, 0x2601, MIPMAP_GL, false);
    // The hook runs while the name is still allocated; an override that needs it later must copy
    // it.
    OnLoadedTexture(e->name);
    delete[] e->name;
    e->name = nullptr;
}

void CM3DTextureManager::LoadTextureManager() {
    for (Entry* e = m_pHead; e; e = e->next)
        if (!e->texture && e->name) LoadEntry(e);
}

int CM3DTextureManager::LoadTextureManagerStep() {
    // An entry with a name and no texture yet is pending.
    for (Entry* e = m_pHead; e; e = e->next) {
        if (e->name && !e->texture) {
            LoadEntry(e);
            return 1;
        }
    }
    return 0;
}

CM3DTexture2* CM3DTextureManager::GetTextureFromName(const char* name) {
    if (!name) return nullptr;
    size_t n = std::strlen(name);
    if (n == 0) return nullptr;
    // The query "Hero.pvr" compares five characters, "Hero.", and so finds "hero.gtx". A query
    // under three characters is compared whole, as a prefix.
    size_t cmp = n >= 3 ? n - 3 : n;
    for (Entry* e = m_pHead; e; e = e->next) {
        if (!e->texture) continue;
        if (strncasecmp(e->texture->GetName(), name, cmp) == 0) return e->texture;
    }
    return nullptr;
}

// Pending entries count as well, so an index stays the same after loading but gives null until
// then.
CM3DTexture2* CM3DTextureManager::GetTextureFromIndex(int i) {
    if (i < 0) return nullptr;
    for (Entry* e = m_pHead; e; e = e->next, --i)
        if (i == 0) return e->texture;
    return nullptr;
}

int CM3DTextureManager::GetTextureCount() {
    int n = 0;
    for (Entry* e = m_pHead; e; e = e->next) ++n;
    return n;
}
