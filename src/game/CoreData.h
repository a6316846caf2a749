// Start-up check of the data the game cannot run without: the data
// directory, the resource archive "res.pak" and the shader files. Without
// them the program would only show a black screen, so the shell asks these
// checks first and, on a problem, prints the one line they return and ends
// with a non-zero status. Optional data is not checked here: a missing
// optional file keeps being skipped where it is loaded.
#pragma once

#include <string>

namespace CoreData {

// Exit statuses of the program for a core-data problem.
enum ExitStatus {
    kExitMissingData = 2,     // data directory, "res.pak" or a shader file
    kExitShaderCompile = 3,   // the shader files do not compile
};

// Checks the data directory (g_moudlePath), "res.pak" in it (present, not
// empty, an archive whose index fits the file and whose first, middle and
// last records unpack, with a sound key-frame table) and every shader file
// below "shaders/" (present and not empty). Returns an empty string when
// all is well, else one line (no newline) naming what is missing or broken
// and the data directory.
std::string CheckFiles();

// What a match needs of the above, for the headless programs: the data
// directory and "res.pak" as above, and the key-frame table in it
// ("KeyFrameInfo.dat": every behaviour's record present and in range).
std::string CheckMatchData();

// The line of a problem with a data file: which, where it was looked for,
// what is wrong with it, and how the data directory is set.
std::string FileProblem(const std::string& file, const std::string& what);

// With a current GL context: builds the shader variants of a plain, a 2D
// textured and a lit 3D draw from the shader files. Empty when they all
// compile and link, else one line as above with the first compiler message.
std::string CheckShaders();

}  // namespace CoreData
