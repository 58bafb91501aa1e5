#include "app/files-shelf/files_shelf_menu_titles.h"

#include "app/foundation/localized.h"
#include "platform/hotkeys/global_shortcut_registry.h"

#include <QLocale>
#include <QMetaType>
#include <QObject>

#include <array>

namespace kestrup {

namespace {

// The US ANSI layout by virtual key code; 0 marks a key without a character.
constexpr std::array<char16_t, 54> kKeyCharacters{
    u'a',  u's', u'd', u'f', u'h', u'g', u'z',  u'x', u'c',  u'v',  0,    u'b',    u'q', u'w',
    u'e',  u'r', u'y', u't', u'1', u'2', u'3',  u'4', u'6',  u'5',  u'=', u'9',    u'7', u'-',
    u'8',  u'0', u']', u'o', u'u', u'[', u'i',  u'p', u'\r', u'l',  u'j', u'\'',   u'k', u';',
    u'\\', u',', u'/', u'n', u'm', u'.', u'\t', u' ', 0,     u'\b', 0,    u'\x1b',
};

struct ModifierBit {
    quint32 shortcutBit;
    quint64 menuBit;
};

constexpr std::array kModifierBits{
    ModifierBit{kCarbonCommandKey, kMenuCommandModifier},
    ModifierBit{kCarbonOptionKey, kMenuOptionModifier},
    ModifierBit{kCarbonControlKey, kMenuControlModifier},
    ModifierBit{kCarbonShiftKey, kMenuShiftModifier},
};

// The Qt key of a key name of the shortcut table: a single character is its
// own key (Qt numbers those keys by their upper-case character), longer
// names are Qt's portable key names ("Return", "PgUp", "F5").
std::optional<Qt::Key> qtKeyForName(const QString& name) {
    if (name.size() == 1)
        return Qt::Key(name.at(0).toUpper().unicode());
    const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
    if (sequence.count() != 1)
        return std::nullopt;
    return sequence[0].key();
}

QString representedObjectDescription(const QVariant& object) {
    if (!object.isValid())
        return QStringLiteral("nil");
    if (object.canConvert<QObject*>()) {
        if (const QObject* qObject = object.value<QObject*>())
            return QString::fromLatin1(qObject->metaObject()->className()) + QLatin1Char(' ') +
                   qObject->objectName();
    }
    if (object.canConvert<QString>())
        return object.toString();
    return QString::fromLatin1(object.typeName());
}

} // namespace

QString createFolderFromSelectionMenuTitle(qsizetype selectedCount, bool convert) {
    if (convert)
        return localized(QStringLiteral("Convert to Folder..."));
    return localized(QStringLiteral("Create a New Folder from selected (%d) files..."),
                     qint64(selectedCount));
}

QString duplicateSelectionMenuTitle(qsizetype count) {
    if (count == 1)
        return localized(QStringLiteral("Duplicate"));
    return localized(QStringLiteral("Duplicate selected (%d) items"), qint64(count));
}

QList<FilesShelfContentModeMenuEntry> filesShelfContentModeMenuEntries() {
    return {
        {localized(QStringLiteral("Default")), QStringLiteral("files"), QStringLiteral("tray.full")},
        {localized(QStringLiteral("Media")), QStringLiteral("mediaControls"),
         QStringLiteral("play.rectangle")},
        {localized(QStringLiteral("Info")), QStringLiteral("systemInfo"),
         QStringLiteral("gauge.with.dots.needle.33percent")},
    };
}

std::optional<QChar> keyEquivalentForKeyCode(qint64 keyCode) {
    if (keyCode < 0 || keyCode >= qint64(kKeyCharacters.size()))
        return std::nullopt;
    const char16_t character = kKeyCharacters[std::size_t(keyCode)];
    if (character == 0)
        return std::nullopt;
    return QChar(character);
}

std::optional<MenuKeyEquivalent> menuKeyEquivalentForShortcut(const QString& name) {
    const std::optional<GlobalShortcut> shortcut = GlobalShortcutRegistry::shared().shortcut(name);
    if (!shortcut)
        return std::nullopt;
    MenuKeyEquivalent equivalent;
    if (const std::optional<QChar> character = keyEquivalentForKeyCode(shortcut->m_keyCode))
        equivalent.m_keyEquivalent = QString(*character);
    for (const ModifierBit& bit : kModifierBits) {
        if (shortcut->m_modifiers & bit.shortcutBit)
            equivalent.m_modifierMask |= bit.menuBit;
    }
    if (const std::optional<Qt::Key> key = qtKeyForName(keyNameForMacKeyCode(shortcut->m_keyCode)))
        equivalent.m_keySequence = QKeySequence(QKeyCombination(shortcut->qtModifiers(), *key));
    return equivalent;
}

bool isContinuityCameraMenuItem(const menus::MenuEntry& entry) {
    if (entry.m_identifier == QLatin1String(kImportFromDeviceMenuItemIdentifier))
        return true;
    const QString title = entry.m_title.toLower();
    if (title.contains(QLatin1String("iphone")) || title.contains(QLatin1String("ipad")))
        return true;
    const QString description = QLocale().toLower(representedObjectDescription(entry.m_representedObject));
    for (const char* word : {"iphone", "ipad", "continuity"}) {
        if (description.contains(QLatin1String(word)))
            return true;
    }
    return title == QLatin1String("take photo") || title == QLatin1String("scan documents") ||
           title == QLatin1String("add sketch");
}

} // namespace kestrup
