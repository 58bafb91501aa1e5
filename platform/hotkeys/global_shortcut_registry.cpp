#include "platform/hotkeys/global_shortcut_registry.h"

#include "platform/defaults/defaults.h"
#include "platform/hotkeys/x11_key_grabber.h"
#include "platform/syslog/system_log.h"

#include <QSet>

#include <map>

namespace kestrup {

namespace {

constexpr quint32 kDefaultModifiers = kCarbonCommandKey | kCarbonOptionKey | kCarbonControlKey;

GlobalShortcutRegistry*& installedRegistry() {
    static GlobalShortcutRegistry* registry = nullptr;
    return registry;
}

class SystemGlobalShortcutRegistry final : public GlobalShortcutRegistry {
public:
    SystemGlobalShortcutRegistry() {
        m_grabber = hotkeys::X11KeyGrabber::create([this](int id) { released(id); });
        const QStringList all = names();
        for (int id = 0; id < all.size(); ++id) {
            Entry entry;
            entry.m_name = all[id];
            m_entries.emplace(id, entry);
        }
        readStored();
    }

    void setHandler(const QString& name, Handler handler) override {
        if (Entry* entry = find(name)) {
            entry->m_handler = std::move(handler);
            update(*entry);
        }
    }

    void setEnabled(const QString& name, bool enabled) override {
        if (Entry* entry = find(name)) {
            entry->m_enabled = enabled;
            update(*entry);
        }
    }

    bool isEnabled(const QString& name) const override {
        const Entry* entry = const_cast<SystemGlobalShortcutRegistry*>(this)->find(name);
        return entry && entry->m_enabled;
    }

    std::optional<GlobalShortcut> shortcut(const QString& name) const override {
        const Entry* entry = const_cast<SystemGlobalShortcutRegistry*>(this)->find(name);
        return entry ? entry->m_shortcut : std::nullopt;
    }

    void reload() override {
        readStored();
        for (auto& [id, entry] : m_entries)
            update(entry);
    }

private:
    struct Entry {
        QString m_name;
        Handler m_handler;
        bool m_enabled = true;
        std::optional<GlobalShortcut> m_shortcut;
        // The combination grabbed now, if any.
        std::optional<GlobalShortcut> m_grabbed;
    };

    Entry* find(const QString& name) {
        for (auto& [id, entry] : m_entries) {
            if (entry.m_name == name)
                return &entry;
        }
        return nullptr;
    }

    int idOf(const Entry& entry) const {
        for (const auto& [id, candidate] : m_entries) {
            if (&candidate == &entry)
                return id;
        }
        return -1;
    }

    void readStored() {
        for (auto& [id, entry] : m_entries) {
            const QVariant stored = Defaults::standard().object(settingsKey(entry.m_name));
            entry.m_shortcut = storedShortcut(stored, *defaultShortcut(entry.m_name));
        }
    }

    void update(Entry& entry) {
        const bool wanted = entry.m_handler && entry.m_enabled && entry.m_shortcut;
        if (entry.m_grabbed && (!wanted || entry.m_grabbed != entry.m_shortcut)) {
            if (m_grabber)
                m_grabber->ungrab(idOf(entry));
            entry.m_grabbed.reset();
        }
        if (!wanted || entry.m_grabbed)
            return;
        const GlobalShortcut shortcut = *entry.m_shortcut;
        const std::optional<quint32> keysym = shortcut.keysym();
        if (!keysym) {
            report(entry, QStringLiteral("Global shortcut %1 (key code %2) uses a key this keyboard "
                                         "table does not know: no shortcut")
                              .arg(entry.m_name)
                              .arg(shortcut.m_keyCode));
            return;
        }
        QString reason;
        if (!m_grabber) {
            reason = QStringLiteral("the desktop is not an X11 session");
        } else {
            switch (m_grabber->grab(idOf(entry), *keysym, shortcut.qtModifiers())) {
            case hotkeys::X11KeyGrabber::GrabResult::grabbed:
                entry.m_grabbed = shortcut;
                return;
            case hotkeys::X11KeyGrabber::GrabResult::heldElsewhere:
                reason = QStringLiteral("another program holds it");
                break;
            case hotkeys::X11KeyGrabber::GrabResult::noSuchKey:
                reason = QStringLiteral("the keyboard has no such key");
                break;
            case hotkeys::X11KeyGrabber::GrabResult::noConnection:
                reason = QStringLiteral("the connection to the X server was closed");
                break;
            }
        }
        report(entry, QStringLiteral("Global shortcut %1 (%2) is not available: %3")
                          .arg(entry.m_name, shortcut.description(), reason));
    }

    // Once per name and combination: retrying the same grab says nothing new.
    void report(const Entry& entry, const QString& message) {
        const QString reported = entry.m_name + QLatin1Char(' ') + entry.m_shortcut->toJson();
        if (m_reported.contains(reported))
            return;
        m_reported.insert(reported);
        syslog::write(syslog::programSubsystem, QStringLiteral("shortcuts"), message);
    }

    void released(int id) {
        const auto found = m_entries.find(id);
        if (found == m_entries.end() || !found->second.m_enabled)
            return;
        // A copy: the handler may replace itself.
        const Handler handler = found->second.m_handler;
        if (handler)
            handler();
    }

    std::unique_ptr<hotkeys::X11KeyGrabber> m_grabber;
    std::map<int, Entry> m_entries;
    QSet<QString> m_reported;
};

} // namespace

GlobalShortcutRegistry& GlobalShortcutRegistry::shared() {
    if (GlobalShortcutRegistry* registry = installedRegistry())
        return *registry;
    // Never destroyed: the grabs end with the process's connection.
    static GlobalShortcutRegistry* system = createSystemGlobalShortcutRegistry().release();
    return *system;
}

void GlobalShortcutRegistry::setSharedForTesting(GlobalShortcutRegistry* registry) {
    installedRegistry() = registry;
}

QStringList GlobalShortcutRegistry::names() {
    return {QString(kShowHideShortcutName), QString(kExpandCollapseShortcutName)};
}

std::optional<GlobalShortcut> GlobalShortcutRegistry::defaultShortcut(const QString& name) {
    // Control-Option-Command-X and -E.
    if (name == kShowHideShortcutName)
        return GlobalShortcut{7, kDefaultModifiers};
    if (name == kExpandCollapseShortcutName)
        return GlobalShortcut{14, kDefaultModifiers};
    return std::nullopt;
}

QString GlobalShortcutRegistry::settingsKey(const QString& name) {
    return QStringLiteral("shortcut.") + name;
}

std::unique_ptr<GlobalShortcutRegistry> createSystemGlobalShortcutRegistry() {
    return std::make_unique<SystemGlobalShortcutRegistry>();
}

} // namespace kestrup
