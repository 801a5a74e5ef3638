// The script functions that exchange sounds with a hardware unit, through the first MIDI input and output of an
// instance. Each opens the stored ports, blocks until it is done, closes them again, and shows at most one message.
// Call with the UI lock held.
#pragma once

#include <string>

#include "uiframework/module_instance.h"

namespace qvl {

// "ManagePatchA" takes the verbs "sendTemp", "getTemp", "sendUser" and "getUser": the patch being edited, or the whole
// of the main list's bank. "FaroXen" starts a transfer session.
void RegisterHardwareFunctors();

bool IsTransferVerb(const std::string& verb);

// A session is the way into a unit that would take the whole instrument. It gets as far as the handshake, and then
// tells the user that the device is unavailable. This is the one that the transfer verbs of "ManagePatch" start.
void RunTransferSession(CZelModuleInstance& instance, int attempts = 1);

}  // namespace qvl
