// Session-bus protocol shared by the game program and its companion: one
// well-known name, the object "/", any interface, one method taking a text
// command.
#pragma once

#define KX2011_SERVICE_NAME "com.brenmoor.QtDBus.KX2011"
#define KX2011_OBJECT_PATH "/"
#define KX2011_METHOD "recive"

#define KX2011_CMD_MAXIMIZE "MAXIMIZE"
#define KX2011_CMD_RESUMEGAME "RESUMEGAME"
#define KX2011_CMD_QUIT "QUIT"
