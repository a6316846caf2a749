// Id-keyed container of engine objects, walked in ascending id order (which is
// creation order, since ids are handed out by a counter and never reused).
#pragma once

#include <map>

#include "engine/murv/src/AccessController.h"
#include "engine/murv/src/Handlable.h"
#include "engine/murv/src/MurvMemory.h"

namespace murv {

struct HandleIdCompStruct {
    bool operator()(long long a, long long b) const { return a < b; }
};

class HandlableContainer {
public:
    using Map = std::map<long long, Handlable*, HandleIdCompStruct,
                         SAllocator<std::pair<const long long, Handlable*>>>;

    HandlableContainer() {}
    ~HandlableContainer();
    HandlableContainer(const HandlableContainer&) = delete;
    HandlableContainer& operator=(const HandlableContainer&) = delete;

    // The next id (starting at 1); the counter then moves on.
    long long GetFreeHandleId() { return m_nextId++; }
    // Stores the object under its id (replacing an entry of that id); null is ignored.
    void Add(Handlable* object);
    Handlable* Find(long long id) const;
    // Removes the entry and returns its object without destroying it.
    Handlable* Detach(long long id);
    // Destroys the object stored under the id and removes the entry.
    void Erase(long long id);
    // Destroys every object and empties the map.
    void Clear();

    size_t Size() const { return m_map.size(); }
    Map::iterator begin() { return m_map.begin(); }
    Map::iterator end() { return m_map.end(); }

    // A readers/writer gate for callers that share the container between
    // threads; the engine's own operations run on one thread and do not take it.
    AccessController& GetAccessController() { return m_access; }

private:
    Map m_map;
    AccessController m_access;
    long long m_nextId = 1;
};

}  // namespace murv
