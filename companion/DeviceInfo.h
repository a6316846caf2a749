// The device values the start URL reports, in place of the platform's
// device-information library: the country of the system locale, the
// machine's model name, the kernel version as firmware, and a device id
// derived from the machine id (never the machine id itself).
#pragma once

#include "companion/ZorvuLinks.h"

namespace zorvu {

DeviceValues ReadDeviceValues();

}  // namespace zorvu
