#pragma once

// A permission probe whose answer a test sets; installed while it lives.

#include "platform/permissions/permission_probe.h"

namespace kestrup::test {

class FakePermissionProbe : public PermissionProbe {
public:
    explicit FakePermissionProbe(bool trusted = true);
    ~FakePermissionProbe() override;
    FakePermissionProbe(const FakePermissionProbe&) = delete;
    FakePermissionProbe& operator=(const FakePermissionProbe&) = delete;

    void setTrusted(bool trusted) { m_trusted = trusted; }
    bool isAccessibilityTrusted() const override { return m_trusted; }

private:
    bool m_trusted;
};

} // namespace kestrup::test
