#pragma once

// The shelf windows that can show a short temporary message, in window order.
// The Files and the Screenshots & Downloads window controllers register here
// when their windows are made and leave when they go, so that code without a
// controller at hand (a failed quick action, for one) can tell the user on the
// first shelf there is. Registration order stands for the order of the
// application's windows. Registering and listing work from any thread; the
// messages are shown on the main thread.

#include <QList>
#include <QString>

#include <functional>

namespace kestrup {

enum class ShelfWindowKind { files, screenshotsAndDownloads };

// The controller's `showTemporaryMessage`: the text, how long it stays (in
// seconds), whether it stays until dismissed and whether it is an error.
using ShowTemporaryMessage =
    std::function<void(const QString& message, double duration, bool persistent, bool isError)>;

struct ShelfMessagePresenter {
    ShelfWindowKind m_kind;
    ShowTemporaryMessage m_showTemporaryMessage;
};

class ShelfMessagePresenters {
public:
    using Token = quint64; // 0 is never a valid token

    ShelfMessagePresenters() = delete;

    static Token add(ShelfWindowKind kind, ShowTemporaryMessage showTemporaryMessage);
    static void remove(Token token);
    static QList<ShelfMessagePresenter> inWindowOrder();
};

} // namespace kestrup
