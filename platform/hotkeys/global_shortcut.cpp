#include "platform/hotkeys/global_shortcut.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMetaType>
#include <QStringList>

#include <array>
#include <cmath>
#include <limits>

#include <X11/keysym.h>

namespace kestrup {

namespace {

struct KeyRow {
    quint32 macKeyCode;
    quint32 keysym;
    const char* name;
};

// The ANSI layout's key codes, as the original keyboard numbers its keys.
constexpr std::array kKeyTable{
    KeyRow{0x00, XK_a, "A"},
    KeyRow{0x01, XK_s, "S"},
    KeyRow{0x02, XK_d, "D"},
    KeyRow{0x03, XK_f, "F"},
    KeyRow{0x04, XK_h, "H"},
    KeyRow{0x05, XK_g, "G"},
    KeyRow{0x06, XK_z, "Z"},
    KeyRow{0x07, XK_x, "X"},
    KeyRow{0x08, XK_c, "C"},
    KeyRow{0x09, XK_v, "V"},
    KeyRow{0x0B, XK_b, "B"},
    KeyRow{0x0C, XK_q, "Q"},
    KeyRow{0x0D, XK_w, "W"},
    KeyRow{0x0E, XK_e, "E"},
    KeyRow{0x0F, XK_r, "R"},
    KeyRow{0x10, XK_y, "Y"},
    KeyRow{0x11, XK_t, "T"},
    KeyRow{0x12, XK_1, "1"},
    KeyRow{0x13, XK_2, "2"},
    KeyRow{0x14, XK_3, "3"},
    KeyRow{0x15, XK_4, "4"},
    KeyRow{0x16, XK_6, "6"},
    KeyRow{0x17, XK_5, "5"},
    KeyRow{0x18, XK_equal, "="},
    KeyRow{0x19, XK_9, "9"},
    KeyRow{0x1A, XK_7, "7"},
    KeyRow{0x1B, XK_minus, "-"},
    KeyRow{0x1C, XK_8, "8"},
    KeyRow{0x1D, XK_0, "0"},
    KeyRow{0x1E, XK_bracketright, "]"},
    KeyRow{0x1F, XK_o, "O"},
    KeyRow{0x20, XK_u, "U"},
    KeyRow{0x21, XK_bracketleft, "["},
    KeyRow{0x22, XK_i, "I"},
    KeyRow{0x23, XK_p, "P"},
    KeyRow{0x24, XK_Return, "Return"},
    KeyRow{0x25, XK_l, "L"},
    KeyRow{0x26, XK_j, "J"},
    KeyRow{0x27, XK_apostrophe, "'"},
    KeyRow{0x28, XK_k, "K"},
    KeyRow{0x29, XK_semicolon, ";"},
    KeyRow{0x2A, XK_backslash, "\\"},
    KeyRow{0x2B, XK_comma, ","},
    KeyRow{0x2C, XK_slash, "/"},
    KeyRow{0x2D, XK_n, "N"},
    KeyRow{0x2E, XK_m, "M"},
    KeyRow{0x2F, XK_period, "."},
    KeyRow{0x30, XK_Tab, "Tab"},
    KeyRow{0x31, XK_space, "Space"},
    KeyRow{0x32, XK_grave, "`"},
    KeyRow{0x33, XK_BackSpace, "Backspace"},
    KeyRow{0x35, XK_Escape, "Esc"},
    KeyRow{0x40, XK_F17, "F17"},
    KeyRow{0x4F, XK_F18, "F18"},
    KeyRow{0x50, XK_F19, "F19"},
    KeyRow{0x5A, XK_F20, "F20"},
    KeyRow{0x60, XK_F5, "F5"},
    KeyRow{0x61, XK_F6, "F6"},
    KeyRow{0x62, XK_F7, "F7"},
    KeyRow{0x63, XK_F3, "F3"},
    KeyRow{0x64, XK_F8, "F8"},
    KeyRow{0x65, XK_F9, "F9"},
    KeyRow{0x67, XK_F11, "F11"},
    KeyRow{0x69, XK_F13, "F13"},
    KeyRow{0x6A, XK_F16, "F16"},
    KeyRow{0x6B, XK_F14, "F14"},
    KeyRow{0x6D, XK_F10, "F10"},
    KeyRow{0x6F, XK_F12, "F12"},
    KeyRow{0x71, XK_F15, "F15"},
    KeyRow{0x73, XK_Home, "Home"},
    KeyRow{0x74, XK_Page_Up, "PgUp"},
    KeyRow{0x75, XK_Delete, "Del"},
    KeyRow{0x76, XK_F4, "F4"},
    KeyRow{0x77, XK_End, "End"},
    KeyRow{0x78, XK_F2, "F2"},
    KeyRow{0x79, XK_Page_Down, "PgDown"},
    KeyRow{0x7A, XK_F1, "F1"},
    KeyRow{0x7B, XK_Left, "Left"},
    KeyRow{0x7C, XK_Right, "Right"},
    KeyRow{0x7D, XK_Down, "Down"},
    KeyRow{0x7E, XK_Up, "Up"},
};

const KeyRow* rowFor(quint32 keyCode) {
    for (const KeyRow& row : kKeyTable) {
        if (row.macKeyCode == keyCode)
            return &row;
    }
    return nullptr;
}

// A JSON number that is whole and within [low, high].
std::optional<quint32> wholeNumber(const QJsonValue& value, double high) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || number < 0 || number > high)
        return std::nullopt;
    return quint32(number);
}

} // namespace

std::optional<GlobalShortcut> GlobalShortcut::fromJson(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const std::optional<quint32> keyCode = wholeNumber(object.value(QLatin1String("carbonKeyCode")), 65535);
    const std::optional<quint32> modifiers = wholeNumber(object.value(QLatin1String("carbonModifiers")),
                                                         double(std::numeric_limits<quint32>::max()));
    if (!keyCode || !modifiers)
        return std::nullopt;
    return GlobalShortcut{*keyCode, *modifiers};
}

QString GlobalShortcut::toJson() const {
    QJsonObject object;
    object.insert(QLatin1String("carbonKeyCode"), double(m_keyCode));
    object.insert(QLatin1String("carbonModifiers"), double(m_modifiers));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

Qt::KeyboardModifiers GlobalShortcut::qtModifiers() const {
    Qt::KeyboardModifiers modifiers;
    if (m_modifiers & kCarbonCommandKey)
        modifiers |= Qt::ControlModifier;
    if (m_modifiers & kCarbonOptionKey)
        modifiers |= Qt::AltModifier;
    if (m_modifiers & kCarbonControlKey)
        modifiers |= Qt::MetaModifier;
    if (m_modifiers & kCarbonShiftKey)
        modifiers |= Qt::ShiftModifier;
    return modifiers;
}

std::optional<quint32> GlobalShortcut::keysym() const {
    return keysymForMacKeyCode(m_keyCode);
}

QString GlobalShortcut::description() const {
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = qtModifiers();
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("Ctrl");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("Alt");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("Meta");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("Shift");
    const QString key = keyNameForMacKeyCode(m_keyCode);
    parts << (key.isEmpty() ? QStringLiteral("key code %1").arg(m_keyCode) : key);
    return parts.join(QLatin1Char('+'));
}

std::optional<quint32> keysymForMacKeyCode(quint32 keyCode) {
    if (const KeyRow* row = rowFor(keyCode))
        return row->keysym;
    return std::nullopt;
}

QString keyNameForMacKeyCode(quint32 keyCode) {
    if (const KeyRow* row = rowFor(keyCode))
        return QString::fromLatin1(row->name);
    return {};
}

std::optional<GlobalShortcut> storedShortcut(const QVariant& stored, const GlobalShortcut& fallback) {
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool() ? std::optional(fallback) : std::nullopt;
    if (stored.typeId() == QMetaType::QString) {
        if (const std::optional<GlobalShortcut> shortcut = GlobalShortcut::fromJson(stored.toString()))
            return shortcut;
    }
    return fallback;
}

} // namespace kestrup
