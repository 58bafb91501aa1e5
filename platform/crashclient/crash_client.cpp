#include "platform/crashclient/crash_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cstring>

namespace kestrup::crashclient {

namespace {

struct Buffer {
    std::size_t size = 0;
    char* data = nullptr;
};

struct State {
    QMutex mutex;
    Options options;
    Scope scope;
};

State& state() {
    // Never destroyed: a crash during exit may still read the buffer.
    static auto* instance = new State;
    return *instance;
}

std::atomic<bool> g_started{false};
// A handler may read the current buffer at any moment, so a replaced buffer is
// never freed: the scope changes a few times per run.
std::atomic<const Buffer*> g_buffer{nullptr};

void publish(const QVariantMap& extras) {
    const QByteArray json =
        QJsonDocument(QJsonObject{{QStringLiteral("extras"), QJsonObject::fromVariantMap(extras)}})
            .toJson(QJsonDocument::Compact);
    auto* buffer = new Buffer;
    buffer->size = std::size_t(json.size());
    buffer->data = new char[buffer->size + 1];
    std::memcpy(buffer->data, json.constData(), buffer->size + 1);
    g_buffer.store(buffer, std::memory_order_release);
}

} // namespace

void start(const Options& options) {
    QMutexLocker locker(&state().mutex);
    state().options = options;
    g_started.store(true);
}

void close() {
    g_started.store(false);
}

bool isStarted() {
    return g_started.load();
}

Options options() {
    QMutexLocker locker(&state().mutex);
    return state().options;
}

void configureScope(const std::function<void(Scope&)>& block) {
    QMutexLocker locker(&state().mutex);
    block(state().scope);
    publish(state().scope.extras());
}

QVariantMap scopeExtras() {
    QMutexLocker locker(&state().mutex);
    return state().scope.extras();
}

SerializedScope serializedScopeForCrashReport() {
    if (!g_started.load())
        return {};
    const Buffer* buffer = g_buffer.load(std::memory_order_acquire);
    if (!buffer)
        return {};
    return {buffer->data, buffer->size};
}

void resetForTesting() {
    close();
    QMutexLocker locker(&state().mutex);
    state().options = {};
    state().scope = {};
    g_buffer.store(nullptr);
}

} // namespace kestrup::crashclient
