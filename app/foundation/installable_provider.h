#pragma once

// A process-wide provider that the part of the program owning the real one
// installs at start-up; until then, and after a reset, a fallback answers.
// Code that asks never needs to know whether the real provider is there yet.

#include <atomic>

namespace kestrup {

template <typename Provider> class InstallableProvider {
public:
    // `fallback` must live as long as the holder (a static next to it).
    explicit constexpr InstallableProvider(const Provider& fallback) : m_fallback(fallback) {}
    InstallableProvider(const InstallableProvider&) = delete;
    InstallableProvider& operator=(const InstallableProvider&) = delete;

    // The installed provider, else the fallback. Any thread.
    const Provider& current() const {
        const Provider* provider = m_installed.load(std::memory_order_acquire);
        return provider ? *provider : m_fallback;
    }
    // Installs `provider` (not owned; it must outlive its use); null restores
    // the fallback.
    void install(const Provider* provider) { m_installed.store(provider, std::memory_order_release); }

private:
    const Provider& m_fallback;
    std::atomic<const Provider*> m_installed{nullptr};
};

} // namespace kestrup
