#pragma once

// The fixtures the preferences tests share: user defaults (and, when asked,
// the process-wide setting values) that start empty and are emptied again
// afterwards, and Secret Service options for tests that talk to a real one.

#include "app/preferences/setting_values.h"
#include "platform/defaults/defaults.h"
#include "platform/secrets/secrets.h"
#include "tests/support/kestrup_test.h"

namespace kestrup::test {

// A fresh HOME whose user defaults start empty.
class FreshDefaultsTest : public KestrupTest {
protected:
    void SetUp() override {
        KestrupTest::SetUp();
        Defaults::resetForTesting();
    }
    void TearDown() override {
        Defaults::resetForTesting();
        KestrupTest::TearDown();
    }
    static Defaults& defaults() { return Defaults::standard(); }
};

// Fresh user defaults and fresh process-wide setting values.
class FreshSettingValuesTest : public FreshDefaultsTest {
protected:
    void SetUp() override {
        FreshDefaultsTest::SetUp();
        resetSettingValuesForTesting();
    }
    void TearDown() override {
        resetSettingValuesForTesting();
        FreshDefaultsTest::TearDown();
    }
};

// Generous: the first job of a process opens the Secret Service session.
inline Secrets::Options patientSecretsOptions() {
    Secrets::Options options;
    options.timeoutSeconds = 20;
    return options;
}

} // namespace kestrup::test
