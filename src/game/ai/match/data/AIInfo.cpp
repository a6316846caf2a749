#include "src/game/ai/match/data/AIInfo.h"

#include <cstdio>
#include <cstring>

#include "src/system/Stream.h"

namespace {

// The file is a sequence of runs of one value type; each run fills
// consecutive words starting at its first word. The runs are listed in file
// order, which is not the order of the words.
enum ValueType { kByte, kIntBE };

struct Run {
    int count;
    ValueType type;
    int firstWord;
};

const Run kRuns[] = {
    {6, kByte, 0},     {8, kIntBE, 6},    {14, kByte, 14},  {18, kIntBE, 28},
    {14, kByte, 46},   {5, kIntBE, 60},   {2, kByte, 65},   {6, kIntBE, 67},
    {7, kByte, 73},    {12, kIntBE, 80},  {3, kByte, 92},   {2, kIntBE, 95},
    {1, kIntBE, 99},   {2, kByte, 100},   {2, kIntBE, 97},  {73, kIntBE, 102},
    {3, kByte, 175},   {55, kByte, 322},  {8, kByte, 389},  {12, kByte, 377},
};

}  // namespace

CAIInfo::CAIInfo()
{
    Clear();
}

void CAIInfo::Clear()
{
    std::memset(m_AIParam, 0, sizeof m_AIParam);
    for (int k = 0; k < kSupportLinkCount; ++k) {
        m_AIParam[kSupportFirstWord + 2 * k] = kSupportUnsetX;
        m_AIParam[kSupportFirstWord + 2 * k + 1] = kSupportUnsetZ;
    }
}

bool CAIInfo::InitAIInfo()
{
    CMemoryStream stream("ai.bin");
    const bool ok = Read(stream);
    stream.Close();
    return ok;
}

bool CAIInfo::Read(CStream& stream)
{
    Clear();
    const int length = stream.GetLength();
    if (length != kAIFileSize) {
        std::printf("ai.bin: %d bytes instead of %d, AI parameters left at 0\n", length, kAIFileSize);
        return false;
    }
    // Signed bytes are sign-extended; the support links (words 178..321) are
    // not in the file and keep the unset values Clear gave them.
    for (const Run& run : kRuns)
        for (int i = 0; i < run.count; ++i)
            m_AIParam[run.firstWord + i] = run.type == kByte ? (int)stream.ReadByte() : stream.ReadIntBE();
    ClampDivisors();
    return true;
}

void CAIInfo::ClampDivisors()
{
    // The team AI divides by word 99 and by the differences of these pairs
    // (upper word, lower word); a file that makes one of them 0 is mended so
    // that the divisor becomes 1.
    static const int kPairs[][2] = {{157, 156}, {153, 158}, {155, 152}, {323, 322}};
    if (m_AIParam[99] == 0) {
        std::printf("ai.bin: word 99 is 0, set to 1\n");
        m_AIParam[99] = 1;
    }
    for (const auto& pair : kPairs)
        if (m_AIParam[pair[0]] == m_AIParam[pair[1]]) {
            std::printf("ai.bin: words %d and %d are equal, word %d raised by 1\n", pair[0], pair[1], pair[0]);
            m_AIParam[pair[0]] = m_AIParam[pair[1]] + 1;
        }
}
