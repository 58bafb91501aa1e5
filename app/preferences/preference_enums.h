#pragma once

// The fixed choices of the settings. Each is stored in the user defaults as its
// raw string, never as a display title; reading a stored string back is an
// exact, case-sensitive comparison. Cases are declared in the order of their
// raw-value tables, so a case's number is its position in `allCases`.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>

namespace kestrup {

// The glass look of a shelf background. Several cases are stored under a
// string that differs from the case name ("blur" is stored as "dockClean").
enum class ShelfLiquidGlassVariant {
    automatic,
    clear,
    blur,
    control,
    tinted,
    clearPlus,
    deep,
    appleDock,
    dockDark,
    dockLight,
};

// The four two-case enumerations; their raw values equal the case names and
// are trimmed before they are compared (`parse`).
enum class ShelfHoverExpandMode { normalExpand, paginationExpand };
enum class ShelfPaginationExpansionLayout { gridPages, listView };
enum class ShelfSwipeGestureMode { currentDefault, swipeThroughVisibleItems };
enum class AIWorkflowProvider { gemini, chatGPTShortcut };

// The source shown by one area of the Screenshots & Downloads shelf.
enum class ScreenshotsShelfAreaMode {
    off,
    screenshots,
    images,
    folderMonitoring,
    smartFolder,
    clipboardHistory,
    downloads,
    recents,
    applications,
    calendar,
    mediaControls,
    systemInfo,
};

// How a file-manager application that stands in for the default one reveals
// an item.
enum class FinderReplacementRevealMode { appleScriptReveal, openParentFolder, openFile };

// The raw strings of an enumeration, indexed by case. Specialised for every
// enumeration stored as a string; `trimmedOnRead` marks the two-case ones.
template <typename E> struct EnumRawValues;

template <> struct EnumRawValues<ShelfLiquidGlassVariant> {
    static constexpr std::array<const char*, 10> rawValues{
        "automatic", "clear",     "dockClean",      "control",       "tinted",
        "private11", "deepGlass", "appleDockGlass", "dockDarkGlass", "dockLightGlass",
    };
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<ShelfHoverExpandMode> {
    static constexpr std::array<const char*, 2> rawValues{"normalExpand", "paginationExpand"};
    static constexpr bool trimmedOnRead = true;
};
template <> struct EnumRawValues<ShelfPaginationExpansionLayout> {
    static constexpr std::array<const char*, 2> rawValues{"gridPages", "listView"};
    static constexpr bool trimmedOnRead = true;
};
template <> struct EnumRawValues<ShelfSwipeGestureMode> {
    static constexpr std::array<const char*, 2> rawValues{"currentDefault", "swipeThroughVisibleItems"};
    static constexpr bool trimmedOnRead = true;
};
template <> struct EnumRawValues<AIWorkflowProvider> {
    static constexpr std::array<const char*, 2> rawValues{"gemini", "chatGPTShortcut"};
    static constexpr bool trimmedOnRead = true;
};
template <> struct EnumRawValues<ScreenshotsShelfAreaMode> {
    static constexpr std::array<const char*, 12> rawValues{
        "off",       "screenshots", "images",       "folderMonitoring", "smartFolder",   "clipboardHistory",
        "downloads", "recents",     "applications", "calendar",         "mediaControls", "systemInfo",
    };
    static constexpr bool trimmedOnRead = false;
};
template <> struct EnumRawValues<FinderReplacementRevealMode> {
    static constexpr std::array<const char*, 3> rawValues{"appleScriptReveal", "openParentFolder",
                                                          "openFile"};
    static constexpr bool trimmedOnRead = false;
};

template <typename E>
concept RawValueEnumeration = requires {
    EnumRawValues<E>::rawValues;
    EnumRawValues<E>::trimmedOnRead;
};

template <typename E>
concept TrimmedEnumeration = RawValueEnumeration<E> && EnumRawValues<E>::trimmedOnRead;

// The stored string of a case.
template <RawValueEnumeration E> QString rawValue(E value) {
    return QString::fromLatin1(EnumRawValues<E>::rawValues[static_cast<std::size_t>(value)]);
}

// The case whose raw value equals `text` exactly (no trimming, case-sensitive),
// or none.
template <RawValueEnumeration E> std::optional<E> fromRawValue(const QString& text) {
    const auto& raw = EnumRawValues<E>::rawValues;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (text == QLatin1String(raw[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Every case in declaration order.
template <RawValueEnumeration E> QList<E> allCases() {
    QList<E> cases;
    for (std::size_t i = 0; i < EnumRawValues<E>::rawValues.size(); ++i)
        cases.append(static_cast<E>(i));
    return cases;
}

// Every raw value in declaration order.
template <RawValueEnumeration E> QStringList allRawValues() {
    QStringList values;
    for (const char* raw : EnumRawValues<E>::rawValues)
        values.append(QString::fromLatin1(raw));
    return values;
}

// The lenient read of a stored choice: no text, or a text that after trimming
// white space and newlines matches no raw value (the empty text included),
// gives `defaultCase`.
template <RawValueEnumeration E> E parseTrimmedCase(const std::optional<QString>& text, E defaultCase) {
    if (!text)
        return defaultCase;
    return fromRawValue<E>(text->trimmed()).value_or(defaultCase);
}

// The read of the two-case enumerations; the caller passes its key's default.
template <TrimmedEnumeration E> E parse(const std::optional<QString>& text, E defaultCase) {
    return parseTrimmedCase(text, defaultCase);
}

// The localised title shown for a glass variant.
QString title(ShelfLiquidGlassVariant variant);

} // namespace kestrup
