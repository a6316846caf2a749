// The sound table: the archive file name (without ".wav") of every sound id
// 0..5048, and the fixed id ranges the whole game relies on.
#pragma once

enum {
    kSoundIdCount = 5049,
    kSoundNameSize = 56,  // bytes of a row, zero-padded

    // Ranges of ids (first and last of each).
    kSndMusicFirst = 0, kSndMusicLast = 7,
    kSndMatchFxFirst = 8, kSndMatchFxLast = 28,
    kSndBusyToQuiet = 29,
    kSndCrowdAmbFirst = 30, kSndCrowdAmbLast = 47,
    kSndCrowdBoo = 48,
    kSndCrowdBusyLoop = 49,
    kSndClubChantFirst = 50, kSndClubChantLast = 68,
    kSndCrowdQuietLoop = 78,
    kSndQuietToBusy = 81,
    kSndVuvuzela = 84,
    kSndMinuteFirst = 85, kSndMinuteLast = 325,
    kSndDistanceFirst = 326, kSndDistanceLast = 371,
    kSndMenuFirst = 372, kSndMenuLast = 379,
    kSndScoreFirst = 380, kSndScoreLast = 461,
    kSndSurnameFirst = 462, kSndSurnameLast = 2873,
    kSndPositionFirst = 2874, kSndPositionLast = 2903,
    kSndStadiumFirst = 2904, kSndStadiumLast = 2918,
    kSndTeamFirst = 2919, kSndTeamLast = 4748,
    kSndPhraseFirst = 4749, kSndPhraseLast = 5048,
};

// Row i: the file name of sound id i.
extern const char kcSFXFiles[kSoundIdCount][kSoundNameSize];

// The words spoken in the phrase recording of id (kSndPhraseFirst..
// kSndPhraseLast), "" for any other id. The sample data speaks them.
const char* PhraseSpeech(int id);
// The phrase id whose file name is name ("vfx_..."), -1 when none is.
int PhraseSoundId(const char* name);

// The name of a sound id, or "" for an id outside the table.
const char* SoundFileName(int id);

// Ids that the game never plays (their recordings were never made).
bool IsBlockedSoundId(int id);
