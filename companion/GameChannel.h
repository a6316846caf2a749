// The companion's side of the session-bus channel to the game: it only
// sends, calling "recive" with one text on the game's service.
#pragma once

#include <QString>

// Sends the command to the game; a missing bus or a failed call is reported
// on standard error.
void sendMessage(const QString& command);
