#pragma once

// The names by which other programs reach Kestrup: the session-bus name and
// object, its interfaces, the quick-action payload signal and folder, the
// desktop entry and the URL scheme. The sender programs include this header
// on its own; it depends on nothing but the C++ language.

namespace kestrup::surface {

// --- the session bus ---------------------------------------------------------

// The well-known name that the running instance owns.
inline constexpr char kBusName[] = "com.wrenfold.Kestrup";
// The object that carries every interface below.
inline constexpr char kObjectPath[] = "/com/wrenfold/Kestrup";

// The freedesktop application interface: Activate(a{sv}),
// Open(as uris, a{sv} platform_data), ActivateAction(s, av, a{sv}).
inline constexpr char kApplicationInterface[] = "org.freedesktop.Application";
inline constexpr char kActivateMethod[] = "Activate";
inline constexpr char kOpenMethod[] = "Open";
inline constexpr char kActivateActionMethod[] = "ActivateAction";

// Actions with results: Run(s name, a{sv} params) -> as, answered once the
// action has finished.
inline constexpr char kActionsInterface[] = "com.wrenfold.Kestrup.Actions";
inline constexpr char kActionsRunMethod[] = "Run";

// --- the quick-action payload ------------------------------------------------

// Signal with one argument a{sv} whose entry kPayloadArgumentKey holds the
// payload file's absolute path (a string).
inline constexpr char kPayloadSignalInterface[] = "com.wrenfold.Kestrup";
inline constexpr char kPayloadSignalMember[] = "quickActionPayload";
inline constexpr char kPayloadArgumentKey[] = "payload";
// The payload folder, relative to $XDG_RUNTIME_DIR (folder 0700, owned by the
// user); each payload is "<UPPER-CASE UUID>.json", mode 0600.
inline constexpr char kPayloadFolder[] = "kestrup/KestrupQuickActions";
inline constexpr char kPayloadFileExtension[] = ".json";
inline constexpr unsigned kPayloadFolderMode = 0700;
inline constexpr unsigned kPayloadFileMode = 0600;

// --- the desktop -------------------------------------------------------------

// The desktop-file id (the file is kDesktopFileName).
inline constexpr char kDesktopFileId[] = "com.wrenfold.Kestrup";
inline constexpr char kDesktopFileName[] = "com.wrenfold.Kestrup.desktop";
// The URL scheme that the desktop entry handles (x-scheme-handler/kestrup).
inline constexpr char kUrlScheme[] = "kestrup";

} // namespace kestrup::surface
