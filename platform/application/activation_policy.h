#pragma once

// Whether the program shows an icon of its own in the task bar (regular) or
// lives only in the tray (accessory). The desktop has no per-program switch
// for that icon, so the policy is a value of the program that accepts every
// change and changes nothing on screen. Main thread.

namespace kestrup {

enum class ActivationPolicy { regular, accessory };

// Regular until it is set.
ActivationPolicy activationPolicy();
// True when the change was accepted, which it always is.
bool setActivationPolicy(ActivationPolicy policy);
// Puts the regular policy back (tests).
void resetActivationPolicyForTesting();

} // namespace kestrup
