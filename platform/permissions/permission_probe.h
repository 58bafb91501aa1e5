#pragma once

// Whether the program may read and follow other programs' windows, the
// question the Accessibility trust answers elsewhere. X11 has no such
// permission: every client may read the window list, so the probe answers
// trusted there. Without X11 there is no window list to read, and it answers
// not trusted.
//
// Code reaches it through `PermissionProbe::shared()`, which tests replace
// with a fake (tests/support/fake_permission_probe.h). Any thread.

namespace kestrup {

class PermissionProbe {
public:
    virtual ~PermissionProbe() = default;

    // The probe in use: the system's, or the one installed for tests.
    static const PermissionProbe& shared();
    // Installs `probe` (not owned) in place of the system's; null puts the
    // system's back.
    static void setSharedForTesting(const PermissionProbe* probe);

    virtual bool isAccessibilityTrusted() const = 0;
};

// The system's probe: trusted when Qt runs on X11.
class SystemPermissionProbe : public PermissionProbe {
public:
    bool isAccessibilityTrusted() const override;
};

} // namespace kestrup
