#include "platform/application/activation_policy.h"

namespace kestrup {

namespace {

ActivationPolicy& currentPolicy() {
    static ActivationPolicy policy = ActivationPolicy::regular;
    return policy;
}

} // namespace

ActivationPolicy activationPolicy() {
    return currentPolicy();
}

bool setActivationPolicy(ActivationPolicy policy) {
    currentPolicy() = policy;
    return true;
}

void resetActivationPolicyForTesting() {
    currentPolicy() = ActivationPolicy::regular;
}

} // namespace kestrup
