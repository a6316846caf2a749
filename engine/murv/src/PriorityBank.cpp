/*
 * Keeps an ordered member list per bank and decides whether a new emitter gets in, possibly at the
 * cost of one already there. AddEmitter asks CanAddEmitter first, then appends or evicts; since
 * members are appended at the back and erased in place, the front one is the oldest. Update sweeps
 * out emitters that have stopped. The lists hold plain pointers that Update dereferences, so an
 * emitter has to be out of its bank before it is destroyed.
 */
#include "engine/murv/src/PriorityBank.h"

#include <cstdio>

#include "engine/murv/src/EmitterObj.h"
#include "engine/murv/src/MurvLog.h"

namespace murv {

PriorityBankManager::PriorityBankManager(int count)
{
    for (int i = 0; i < count; ++i) m_banks.push_back(PriorityBank());
    m_count = (int)m_banks.size();
}

int PriorityBankManager::SetPriorityBank(int bank, int minimumPriority, int maximumEmitters,
                                         PriorityBankBehavior behaviour)
{
    if (!Exists(bank)) return 0;
    PriorityBank& b = m_banks[bank];
    b.minimumPriority = minimumPriority;
    b.maximumEmitters = maximumEmitters;
    b.behaviour = behaviour;
    if (maximumEmitters > 0) b.members.reserve(maximumEmitters < kMaxReserve ? maximumEmitters : kMaxReserve);
    return 1;
}

int PriorityBankManager::AddPriorityBank(int minimumPriority, int maximumEmitters, PriorityBankBehavior behaviour)
{
    const size_t before = m_banks.size();
    m_banks.push_back(PriorityBank());
    // An unchanged size means no bank was added; the caller gets -1 rather than the index of an
    // older bank.
    if (m_banks.size() == before) return -1;
    // Has to come before SetPriorityBank, whose Exists test reads m_count.
    m_count = (int)m_banks.size();
    SetPriorityBank(m_count - 1, minimumPriority, maximumEmitters, behaviour);
    return m_count - 1;
}

int PriorityBankManager::CanAddEmitter(int bank, int priority) const
{
    if (!Exists(bank)) return 0;
    const PriorityBank& b = m_banks[bank];
    if (priority < b.minimumPriority) return 0;
    // The widening keeps the comparison signed; against a size_t, a negative maximum would turn
    // into a huge one.
    if ((long long)b.members.size() < b.maximumEmitters) return 1;
    switch (b.behaviour) {
    case PRIORITY_BANK_REPLACE_OLDEST: return 1;
    case PRIORITY_BANK_REPLACE_LOWER:
        for (const PriorityBankElement& e : b.members) {
            if (e.priority < priority) return 1;
        }
        return 0;
    case PRIORITY_BANK_REPLACE_LOWER_OR_EQUAL:
        for (const PriorityBankElement& e : b.members) {
            if (e.priority <= priority) return 1;
        }
        return 0;
    default: return 0;
    }
}

int PriorityBankManager::AddEmitter(int bank, EmitterObj* emitter)
{
    if (!emitter || !Exists(bank)) return 0;
    if (emitter->IsInBank()) {
        std::printf("[MURV W%d] Failed to add emitter to bank %d, emitter already in a bank\n",
                    (int)MURV_LOG_WARNING, bank);
        return 0;
    }
    // The priority is copied into the member, so a later change of the emitter's own does not
    // affect who gets replaced.
    const int priority = emitter->GetPriority();
    if (!CanAddEmitter(bank, priority)) return 0;
    PriorityBank& b = m_banks[bank];
    if (b.behaviour == PRIORITY_BANK_REFUSE || (long long)b.members.size() < b.maximumEmitters) {
        b.members.push_back({emitter, priority});
        return 1;
    }
    int chosen = -1;
    if (b.behaviour == PRIORITY_BANK_REPLACE_OLDEST) {
        chosen = b.members.empty() ? -1 : 0;
    } else {
        const bool equalToo = b.behaviour == PRIORITY_BANK_REPLACE_LOWER_OR_EQUAL;
        for (int i = 0; i < (int)b.members.size(); ++i) {
            const int p = b.members[i].priority;
            if (!(p < priority || (equalToo && p == priority))) continue;
            // The strict comparison keeps the oldest among equals: with priorities 5, 3, 3 and a
            // newcomer of 4, index 1 goes.
            if (chosen < 0 || p < b.members[chosen].priority) chosen = i;
        }
    }
    if (chosen < 0) return 0;
    EmitterObj* replaced = b.members[chosen].emitter;
    if (replaced) {
        replaced->SetInBank(false);
        replaced->StopRequest(0.0f);
    }
    b.members.erase(b.members.begin() + chosen);
    b.members.push_back({emitter, priority});
    return 1;
}

int PriorityBankManager::RemoveEmitter(int bank, EmitterObj* emitter)
{
    if (!Exists(bank) || !emitter) return 0;
    auto& members = m_banks[bank].members;
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it->emitter == emitter) {
            members.erase(it);
            return 1;
        }
    }
    return 0;
}

void PriorityBankManager::Update()
{
    for (PriorityBank& b : m_banks) {
        for (auto it = b.members.begin(); it != b.members.end();) {
            if (!it->emitter || !it->emitter->IsPlaying()) {
                // Clearing the mark lets AddEmitter accept the emitter again later.
                if (it->emitter) it->emitter->SetInBank(false);
                // erase returns the element after the removed one, so the iterator is advanced by
                // hand only when nothing was erased.
                it = b.members.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace murv
