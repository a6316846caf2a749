/*
 * Owns the engine objects stored by id: those still in the map die with it, while Detach hands
 * ownership to the caller.
 */
#include "engine/murv/src/HandlableContainer.h"

namespace murv {

HandlableContainer::~HandlableContainer()
{
    Clear();
}

void HandlableContainer::Add(Handlable* object)
{
    if (!object) return;
    m_map[object->GetId()] = object;
}

Handlable* HandlableContainer::Find(long long id) const
{
    Map::const_iterator it = m_map.find(id);
    return it == m_map.end() ? nullptr : it->second;
}

Handlable* HandlableContainer::Detach(long long id)
{
    Map::iterator it = m_map.find(id);
    if (it == m_map.end()) return nullptr;
    Handlable* object = it->second;
    m_map.erase(it);
    return object;
}

void HandlableContainer::Erase(long long id)
{
    // Detach gives null for an unknown id, so MurvDelete must accept null.
    MurvDelete(Detach(id));
}

void HandlableContainer::Clear()
{
    for (auto& entry : m_map) MurvDelete(entry.second);
    m_map.clear();
}

}  // namespace murv
