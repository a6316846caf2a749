// The compiled-in name tables of the commentary: the player surnames and the
// team names that have recordings in "sound.pack", and where those
// recordings sit among the sound ids. SoundNameTables.cpp is written from the
// generated database by `tolvane_gendata --name-tables`
// (tools/gendata/gen_name_tables.cpp), and a test checks that it still is.
//
// Surnames (kcNameList, kcNameIndexList, kcSurnameSpeech):
//   kcNameList holds kNameListRows lower-case keys (letters only, at most 13
//   characters), sorted by strcmp. Every recorded player fills three equal
//   consecutive rows, one per intonation; a surname shared by several
//   players fills three rows per player. kcNameIndexList is row for row: the
//   recording of row r is sound id kSurnameSoundBase + kcNameIndexList[r].
//   The three rows of one player hold three consecutive numbers 3p, 3p+1,
//   3p+2, so the intonation of row r is kcNameIndexList[r] % 3 (0 neutral,
//   1 rising, 2 falling). kcSurnameSpeech[r] is the text to speak for row r,
//   as the database spells the surname (capitals, spaces).
//   To write every surname recording, walk r = 0 .. kNameListRows-1 and
//   speak kcSurnameSpeech[r] with intonation kcNameIndexList[r] % 3 into
//   sound id kSurnameSoundBase + kcNameIndexList[r] (each id is hit once).
//   One player's key holds a space; the lookup strips spaces from what it
//   searches, so those three rows are never found (they still have files).
//
// Teams (kcTeamNameList, kcTeamSpeech):
//   kcTeamNameList holds kTeamNameListRows lower-case keys (at most 12
//   characters; no spaces, dots or hyphens), sorted by strcmp; every key
//   fills kTeamVariants equal consecutive rows. The recording of row r is
//   sound id kTeamSoundBase + r; row r is variant r % 5 of key r / 5.
//   kcTeamSpeech[k] is the spoken name of key k (the team's full name), ""
//   for the two keys whose sound ids the game never plays (they have no
//   recording).
//   To write every team recording, walk r = 0 .. kTeamNameListRows-1 and
//   speak kcTeamSpeech[r / 5] in delivery r % 5 into sound id
//   kTeamSoundBase + r. Deliveries: 0 plain, 1 rising, 2 falling, 3 excited,
//   4 after "for" (the lookup maps variants 0 and 1 of keys 8 and 9 to their
//   rows 1 and 2, so those two keys' row 0 is never asked for).
#pragma once

#include <cstdint>

enum {
    kNameKeySize = 16,          // bytes per key row, zero-padded
    kNameListRows = 2412,       // rows of kcNameList and kcNameIndexList
    kNameIntonations = 3,       // rows per recorded player
    kSurnameSoundBase = 462,    // sound id of kcNameIndexList entry 0
    kTeamNameListRows = 1830,   // rows of kcTeamNameList
    kTeamVariants = 5,          // rows per team key
    kTeamKeyCount = kTeamNameListRows / kTeamVariants,
    kTeamSoundBase = 2919,      // sound id of kcTeamNameList row 0
};

extern const char kcNameList[kNameListRows][kNameKeySize];
extern const int16_t kcNameIndexList[kNameListRows];
extern const char* const kcSurnameSpeech[kNameListRows];
extern const char kcTeamNameList[kTeamNameListRows][kNameKeySize];
extern const char* const kcTeamSpeech[kTeamKeyCount];

// The surname part of a database player name: the database writes names as
// an initial, a dot and a space before the surname ("A. Varko"), and double
// surnames without an initial ("Varko Delma"); the text after the last ". "
// is returned (the whole name when there is none). The surname lookup of
// the sound director expects this part. (Defined with the lookup, in
// SoundManagerCommentary.cpp.)
const char* SurnameOfPlayerName(const char* name);
