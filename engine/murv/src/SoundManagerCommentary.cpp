// Match commentary: one piece at a time as the current stream (goal calls
// cut in, everything else waits for silence), sequences of pieces played one
// after another, and the lookup of player surnames and team names in the
// compiled-in name tables. Commentary plays in the voice group via PlaySFX.
#include <cstdio>
#include <cstring>

#include "engine/murv/src/MurvSound.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundNameTables.h"
#include "engine/murv/src/SoundTables.h"

static_assert(sizeof(CSoundManager::NameKey) == kNameKeySize, "a lookup key is one table row");

namespace {

enum {
    kKeyBufferSize = 32,   // a searched name keeps at most 31 characters
    kScoreSoundBase = 380,
    kMaxScoreNumber = 40,
    kSpecialVariantKeyRowA = 40,  // the 9th and 10th team keys map their
    kSpecialVariantKeyRowB = 45,  // variants 0 and 1 to their rows 1 and 2
};

bool IsGoalCall(int id) { return id >= CSoundManager::kStreamGoalFirst && id <= CSoundManager::kStreamGoalLast; }

// Ids that stop an old, silent stream before they start.
bool StopsSilentStream(int id)
{
    return id == CSoundManager::kStreamEnd || id == CSoundManager::kStreamFirstGoal || IsGoalCall(id) ||
           id == CSoundManager::kStreamHalfTime;
}

// Copies name into buf without spaces, dots and hyphens, lower-casing
// A-Z. False when nothing is left or when more than kKeyBufferSize - 1
// characters would be kept (no table key is that long).
bool SqueezeName(const char* name, char (&buf)[kKeyBufferSize])
{
    std::memset(buf, 0, sizeof buf);
    int n = 0;
    for (const char* p = name; *p; ++p) {
        const char c = *p;
        if (c == ' ' || c == '.' || c == '-')
            continue;
        if (n >= kKeyBufferSize - 1)
            return false;
        buf[n++] = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    }
    return n > 0;
}

// KX_strcmp against a table row, which holds at most 16 bytes.
int CompareRow(const char* name, const CSoundManager::NameKey& row)
{
    char key[sizeof(CSoundManager::NameKey) + 1];
    std::memcpy(key, row, sizeof row);
    key[sizeof row] = 0;
    return CSoundManager::KX_strcmp(name, key);
}

}  // namespace

// --- Streams ---------------------------------------------------------------------

void CSoundManager::PlayStream(int id, signed char)
{
    MutableCtx().OnSoundRequest("stream", &id, 1);
    const ISoundContext& ctx = Ctx();
    if (ctx.HasAIManager() && ctx.GetControlMode() == 2 && ctx.GetCvCUpdateRatio() > 1)
        return;
    if (id < 0 || id > kSndPhraseLast)
        return;
    if (IsBlockedSoundId(id)) {
        std::printf("Init could not access %s.ogg\n", SoundFileName(id));
        return;
    }
    const bool inSequence = m_bConcatActive && m_nConcatIndex >= 0 && m_nConcatIndex < (int)m_vConcat.size();
    const int sequenceItem = inSequence ? m_vConcat[(size_t)m_nConcatIndex] : -1;
    if (m_bConcatActive && id != sequenceItem && id != kStreamFirstGoal && !IsGoalCall(id))
        return;

    if (m_nCurStream >= 0 && isPlaying(m_nCurStream)) {
        bool cut = false;
        if (id != m_nCurStream) {
            if (IsGoalCall(id))
                cut = !IsGoalCall(m_nCurStream);
            else
                cut = id == kStreamFirstGoal;
        }
        if (!cut) {
            // A refused piece that leaves the sequence behind switches the
            // sequence off.
            if (m_bConcatActive && m_nCurStream != sequenceItem)
                m_bConcatActive = false;
            return;
        }
        StopStream(0);
    } else if (StopsSilentStream(id)) {
        StopStream(0);
    }
    m_nCurStream = id;
    PlaySFX((unsigned)id, 0, 0);
}

void CSoundManager::StopStream(signed char)
{
    if (m_nCurStream >= 0)
        StopSFX(m_nCurStream);
    m_nCurStream = -1;
}

bool CSoundManager::isPlayingCurrentStream() { return m_pSound && m_nCurStream >= 0 && isPlaying(m_nCurStream); }

// --- Sequences ----------------------------------------------------------------------

void CSoundManager::PlayConcat(std::vector<int> ids, bool music)
{
    if (ids.empty())
        return;
    MutableCtx().OnSoundRequest("sequence", ids.data(), (int)ids.size());
    if (m_bConcatActive && ids[0] != kStreamFirstGoal)
        return;
    m_vConcat = std::move(ids);
    m_bConcatActive = true;
    m_bConcatMusic = music;
    m_nConcatIndex = 0;
    if (!music) {
        PlayStream(m_vConcat[0], 0);
    } else {
        m_nConcatIndex = MutableCtx().Random((int)m_vConcat.size() - 1);
        if (m_nConcatIndex < 0 || m_nConcatIndex >= (int)m_vConcat.size())
            m_nConcatIndex = 0;
        PlayMusic((unsigned)m_vConcat[(size_t)m_nConcatIndex], false);
    }
}

void CSoundManager::UpdateConcat()
{
    if (!m_bConcatActive)
        return;
    const int count = (int)m_vConcat.size();
    if (m_nConcatIndex < 0 || m_nConcatIndex >= count) {
        EndConcat();
        return;
    }
    const int item = m_vConcat[(size_t)m_nConcatIndex];
    if (isPlaying(item))
        return;
    if (m_bConcatMusic) {
        // The track is started again whenever it ends.
        PlayMusic((unsigned)item, false);
        m_nCurMusicId = -1;
        return;
    }
    if (m_nConcatIndex < count - 1) {
        ++m_nConcatIndex;
        PlayStream(m_vConcat[(size_t)m_nConcatIndex], 0);
    } else {
        EndConcat();
    }
}

void CSoundManager::EndConcat()
{
    m_vConcat.clear();
    m_nConcatIndex = -1;
    m_bConcatActive = false;
    m_bConcatMusic = false;
}

void CSoundManager::Play2Sounds(int first, int second)
{
    if (!m_bPairFirstPlayed) {
        PlaySFX((unsigned)first, 0, 0);
        m_bPairFirstPlayed = true;
        return;
    }
    if (m_nPairDelay > 0)
        --m_nPairDelay;
    if (m_nPairDelay == 0 && !m_bPairSecondPlayed) {
        PlaySFX((unsigned)second, 0, 0);
        m_bPairSecondPlayed = true;
    }
}

void CSoundManager::Clear2Sounds()
{
    m_bPairFirstPlayed = false;
    m_bPairSecondPlayed = false;
    m_nPairDelay = kPairDelayCalls;
}

// --- Name lookup ----------------------------------------------------------------------

int CSoundManager::FindScoreSound(int n, int low)
{
    if (n < 0 || n > kMaxScoreNumber)
        return -1;
    return kScoreSoundBase + 2 * n + (low ? 1 : 0);
}

bool CSoundManager::IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int CSoundManager::KX_strcmp(const char* name, const char* key)
{
    size_t i = 0;
    while (name[i] == key[i]) {
        if (name[i] == 0)
            return 0;
        ++i;
    }
    if (name[i] == 0 && key[i] == '.')
        return 0;
    return (int)(unsigned char)name[i] - (int)(unsigned char)key[i];
}

int CSoundManager::BinarySearchIn(const NameKey* table, int rows, const char* key, int count)
{
    if (!table || !key)
        return -1;
    if (count > rows)
        count = rows;
    if (count <= 0)
        return -1;
    int lo = 0, hi = count - 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int c = CompareRow(key, table[mid]);
        if (c > 0)
            lo = mid + 1;
        else if (c < 0)
            hi = mid - 1;
        else
            hi = mid;
    }
    return CompareRow(key, table[lo]) == 0 ? lo : -1;
}

int CSoundManager::BinarySearch(const char* key, int count, bool teams)
{
    return teams ? BinarySearchIn(kcTeamNameList, kTeamNameListRows, key, count)
                 : BinarySearchIn(kcNameList, kNameListRows, key, count);
}

int CSoundManager::FindSoundIndexIn(const NameKey* table, int rows, const char* name, int& variants)
{
    if (!name || !IsLetter(name[0]))
        return -1;
    char buf[kKeyBufferSize];
    if (!SqueezeName(name, buf))
        return -1;

    // A trailing non-letter (a digit, an apostrophe) is cut, and so is a
    // non-letter before the last character, with everything after it.
    const size_t len = std::strlen(buf);
    const bool lastIsLetter = IsLetter(buf[len - 1]);
    const bool beforeLastIsLetter = len < 2 || IsLetter(buf[len - 2]);
    if (!lastIsLetter)
        buf[len - 1] = 0;
    if (!beforeLastIsLetter)
        buf[len - 2] = 0;

    // A name with other non-letters inside (an apostrophe, an accented
    // letter) is searched as its initial plus the part after the last of
    // them, then as that part alone.
    const char* tail = nullptr;
    for (const char* p = buf; *p; ++p)
        if (!IsLetter(*p))
            tail = p + 1;
    char first[kKeyBufferSize] = {};
    if (!tail) {
        std::memcpy(first, buf, sizeof first);
    } else {
        first[0] = buf[0];
        std::snprintf(first + 1, sizeof first - 1, "%s", tail);
    }
    int row = BinarySearchIn(table, rows, first, rows);
    if (row < 0 && tail)
        row = BinarySearchIn(table, rows, tail, rows);
    if (row < 0)
        return -1;
    variants += 1;
    if (row + 1 < rows && CompareRow(first, table[row + 1]) == 0)
        variants += 1;
    if (row + 2 < rows && CompareRow(first, table[row + 2]) == 0)
        variants += 1;
    return row;
}

int CSoundManager::FindSoundIndex(const char* name, int& variants)
{
    return FindSoundIndexIn(kcNameList, kNameListRows, name, variants);
}

int CSoundManager::FindTeamSoundIn(const NameKey* table, int rows, const char* name, int variant)
{
    if (!name || !IsLetter(name[0]) || variant < 0 || variant >= kTeamVariants)
        return -1;
    char buf[kKeyBufferSize];
    if (!SqueezeName(name, buf))
        return -1;
    const int row = BinarySearchIn(table, rows, buf, rows);
    if (row < 0)
        return -1;
    int result = row + variant;
    if ((row == kSpecialVariantKeyRowA || row == kSpecialVariantKeyRowB) && (variant == 0 || variant == 1))
        result = row + variant + 1;
    return result < rows ? result : -1;
}

int CSoundManager::FindTeamSound(const char* name, int variant)
{
    return FindTeamSoundIn(kcTeamNameList, kTeamNameListRows, name, variant);
}

const char* SurnameOfPlayerName(const char* name)
{
    if (!name)
        return "";
    const char* surname = name;
    for (const char* p = name; *p; ++p)
        if (p[0] == '.' && p[1] == ' ')
            surname = p + 2;
    return surname;
}
