#include "tests/support/fake_permission_probe.h"

namespace kestrup::test {

FakePermissionProbe::FakePermissionProbe(bool trusted) : m_trusted(trusted) {
    PermissionProbe::setSharedForTesting(this);
}

FakePermissionProbe::~FakePermissionProbe() {
    PermissionProbe::setSharedForTesting(nullptr);
}

} // namespace kestrup::test
