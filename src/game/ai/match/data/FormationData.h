// The formations of the match and their default tactics: "form.bin" (two
// header bytes, the ball-zone grid lines and the 24 formation records) and
// "formationtactic.bin" (seven default tactic values per formation). Loaded
// once when the match device is built and kept for the program's life; the
// device hands the records out to teams, players, pools and the scene.
#pragma once

#include "src/game/ai/match/data/TeamFormation.h"

class CStream;

class CFormationData {
public:
    enum {
        kFormFileSize = 73604,        // bytes of "form.bin"
        kFormHeaderSize = 20,         // bytes before the first formation record
        kTacticColumns = 7,           // default tactic values per formation
        kTacticFileSize = kFormationCount * kTacticColumns,  // 168
        kTeamTacticWords = 20,        // tactic words of a team
    };

    // Everything zero except the grid lines, which split the pitch into five
    // equal bands along each axis, so that a device without its files still
    // has ball zones of non-zero width.
    CFormationData();

    // Reads "form.bin" and then "formationtactic.bin" by name (resource
    // archives first, then the data directory). A file that is missing or
    // has the wrong length is reported and leaves the defaults of the
    // constructor for what it holds; the result is true when both files loaded.
    bool LoadFormationInfo();

    // The two readers over an open stream (the file's bytes from its start).
    // Values outside what the match code can use are brought into range:
    // line-up characters outside '0'..'9' become '0', cells outside the
    // 33 x 21 grid and zone extents outside it are clamped, and grid lines
    // that do not rise strictly inside the pitch are replaced by the default
    // lines. False, with the defaults kept, when the length is wrong.
    bool ReadFormFile(CStream& stream);
    bool ReadTacticFile(CStream& stream);

    // Formation record 0..23. An index outside that range gives record 0.
    const _TeamFormation* GetTeamFormationInfo(int index) const;
    _TeamFormation* GetTeamFormationInfo(int index);
    // Ball-zone grid line 0..3 along z (rows) or x (columns), in units of
    // 256 position units, team orientation. Outside 0..3: 0.
    short GetRowGridLine(int index) const;
    short GetColumnGridLine(int index) const;
    // Byte 2 or 3 of "form.bin" (index 0 or 1); 0 otherwise.
    signed char GetHeaderByte(int index) const;
    // The seven default tactic values of formation 0..23 (record 0 outside).
    const signed char* GetFormationTactic(int formation) const;

    // Writes the 20 tactic words of a team playing formation f from its row
    // of "formationtactic.bin" (columns 0..6 to words 0, 11, 13, 12, 15, 18,
    // 1) and the fixed values of the other words.
    void LoadDefaultTeamTactic(int* tactic, int formation) const;
    // Writes the 20 tactic words a user's team starts with.
    static void InitTeamTacticForUser(int* tactic);

    // Limits of the values the readers accept.
    enum {
        kGridColMin = -16, kGridColMax = 16,    // team grid columns
        kGridRowMin = -10, kGridRowMax = 10,    // team grid rows
        kGridColSpan = 32, kGridRowSpan = 20,   // largest zone extents
        kPitchHalfLength = 528,                 // goal line x / 256
        kPitchHalfWidth = 336,                  // touch line z / 256
    };

private:
    void SetDefaultGridLines();
    void ClearForm();
    void ClearTactics();
    // Clamps one record's values; returns the number of values changed.
    static int ClampRecord(_TeamFormation& record);
    // True when four lines rise strictly between -limit and limit.
    static bool GridLinesValid(const short* lines, int limit);

    _TeamFormation m_TeamFormation[kFormationCount];
    signed char m_FormationTactic[kFormationCount][kTacticColumns];
    signed char m_FormationHeader[2];
    short m_RowGridLine[kFormationGridLines];
    short m_ColumnGridLine[kFormationGridLines];
};
