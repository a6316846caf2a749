// Fixed-length blocks of records in a ruler's or career's record: always N
// records of T written raw in one Write (the list's records, then empty
// records up to N), and read back as all N records, empty ones included;
// the owner drops the empty ones where it needs to.
//
// Each record type used this way names its empty record in a
// specialization of EmptyBlockRecord.
#pragma once

#include <type_traits>
#include <vector>

#include "src/game/modes/rulers/RulerRecords.h"
#include "src/system/Stream.h"

template <class T>
struct EmptyBlockRecord;

// A season's player statistics rows: player 0xFFFF, score 550, all else 0.
template <>
struct EmptyBlockRecord<PlayerGoalAssist> {
    static PlayerGoalAssist Get()
    {
        return PlayerGoalAssist();  // the new-row values are the empty record's
    }
};

// Writes N records: the list's (at most N of them), then empty ones.
template <int N, class T>
void SaveVectorWithMaxLength(CStream& stream, const std::vector<T>& list)
{
    static_assert(std::is_trivially_copyable<T>::value, "records are copied byte for byte");
    std::vector<T> block(list.begin(), list.begin() + (long)(list.size() < (size_t)N ? list.size() : (size_t)N));
    block.resize((size_t)N, EmptyBlockRecord<T>::Get());
    stream.Write(block.data(), (int)(sizeof(T) * (size_t)N));
}

// Reads N records and appends all of them. Returns false when the stream
// held fewer bytes (the missing bytes read as zero).
template <int N, class T>
bool LoadVectorWithMaxLength(CStream& stream, std::vector<T>& list)
{
    static_assert(std::is_trivially_copyable<T>::value, "records are copied byte for byte");
    std::vector<T> block((size_t)N);
    const int want = (int)(sizeof(T) * (size_t)N);
    const bool whole = stream.Read(block.data(), want) == want;
    list.insert(list.end(), block.begin(), block.end());
    return whole;
}
