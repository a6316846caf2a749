/*
 * Finds a handle's engine through the shared variable and rejects an engine whose number differs
 * from the one stored in the handle.
 */
#include "engine/murv/src/Handle.h"

#include "engine/murv/src/MurvEngineInternal.h"

namespace murv {

unsigned int Handle::CurrentEngineGeneration(MurvEngineInternal** engine)
{
    return (engine && *engine) ? (*engine)->GetGeneration() : 0;
}

MurvEngineInternal* Handle::Engine() const
{
    MurvEngineInternal* engine = m_engine ? *m_engine : nullptr;
    if (!engine || engine->GetGeneration() != m_engineGeneration) return nullptr;
    return engine;
}

}  // namespace murv
