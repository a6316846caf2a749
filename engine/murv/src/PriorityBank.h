// Priority banks: how many emitters of a bank may play at once and what a
// full bank does with a newcomer.
#pragma once

#include <climits>
#include <vector>

#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/Mutex.h"

namespace murv {

class EmitterObj;

enum PriorityBankBehavior {
    PRIORITY_BANK_REPLACE_OLDEST = 0,
    PRIORITY_BANK_REPLACE_LOWER = 1,
    PRIORITY_BANK_REPLACE_LOWER_OR_EQUAL = 2,
    PRIORITY_BANK_REFUSE = 3,
};

struct PriorityBankElement {
    EmitterObj* emitter;
    int priority;
};

struct PriorityBank {
    int minimumPriority = INT_MIN + 1;
    int maximumEmitters = INT_MAX;
    PriorityBankBehavior behaviour = PRIORITY_BANK_REFUSE;
    std::vector<PriorityBankElement, SAllocator<PriorityBankElement>> members;
};

class PriorityBankManager {
public:
    explicit PriorityBankManager(int count);

    int SetPriorityBank(int bank, int minimumPriority, int maximumEmitters, PriorityBankBehavior behaviour);
    int AddPriorityBank(int minimumPriority, int maximumEmitters, PriorityBankBehavior behaviour);
    int CanAddEmitter(int bank, int priority) const;
    int AddEmitter(int bank, EmitterObj* emitter);
    int RemoveEmitter(int bank, EmitterObj* emitter);
    // Drops members that no longer play.
    void Update();

    int GetBankCount() const { return m_count; }
    const PriorityBank* GetBank(int bank) const { return Exists(bank) ? &m_banks[bank] : nullptr; }

private:
    bool Exists(int bank) const { return bank >= 0 && bank < m_count; }
    // Room is reserved for at most this many members up front.
    enum { kMaxReserve = 256 };

    int m_count = 0;
    std::vector<PriorityBank, SAllocator<PriorityBank>> m_banks;
    Mutex m_mutex;  // the engine runs on one thread and does not take it
};

}  // namespace murv
