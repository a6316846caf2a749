// What the player career's information screens share: the running career
// and the screens and flows they lead to.
#pragma once

class CBecomeLegend;

namespace BaLScreens {

enum { kTeamPicker = 16, kTransferPopup = 97, kTransferResult = 98, kHub = 95 };
enum { kFlowTransfer = 24, kSoundBrowse = 373 };
// The running player career; null in any other competition.
CBecomeLegend* Career();

}  // namespace BaLScreens
