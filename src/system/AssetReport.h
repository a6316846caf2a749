// One line per presentation file (mesh, texture, sprite, image) that is
// missing or damaged, naming it: loads repeated every scene or frame print
// it once per run, not once each.
#pragma once

// Prints "<kind> "<name>": <problem>" unless a line about this name was
// printed already. Safe to call from any thread.
void ReportAssetProblem(const char* kind, const char* name, const char* problem);
// Forgets the names reported so far (for tests).
void ResetAssetReports();
