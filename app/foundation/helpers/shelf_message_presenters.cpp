#include "app/foundation/helpers/shelf_message_presenters.h"

#include <QMutex>
#include <QMutexLocker>

#include <utility>

namespace kestrup {

namespace {

struct Registry {
    QMutex lock;
    ShelfMessagePresenters::Token lastToken = 0;
    QList<std::pair<ShelfMessagePresenters::Token, ShelfMessagePresenter>> presenters;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

ShelfMessagePresenters::Token ShelfMessagePresenters::add(ShelfWindowKind kind,
                                                          ShowTemporaryMessage showTemporaryMessage) {
    Registry& r = registry();
    QMutexLocker locker(&r.lock);
    const Token token = ++r.lastToken;
    r.presenters.append({token, ShelfMessagePresenter{kind, std::move(showTemporaryMessage)}});
    return token;
}

void ShelfMessagePresenters::remove(Token token) {
    Registry& r = registry();
    QMutexLocker locker(&r.lock);
    r.presenters.removeIf([token](const auto& entry) { return entry.first == token; });
}

QList<ShelfMessagePresenter> ShelfMessagePresenters::inWindowOrder() {
    Registry& r = registry();
    QMutexLocker locker(&r.lock);
    QList<ShelfMessagePresenter> presenters;
    presenters.reserve(r.presenters.size());
    for (const auto& entry : std::as_const(r.presenters))
        presenters.append(entry.second);
    return presenters;
}

} // namespace kestrup
