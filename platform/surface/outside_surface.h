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
// The errors Run (and ActivateAction) answer when an action is refused.
inline constexpr char kUnknownActionError[] = "com.wrenfold.Kestrup.Actions.Error.UnknownAction";
inline constexpr char kMissingParameterError[] = "com.wrenfold.Kestrup.Actions.Error.MissingParameter";

// The actions. The two "add" services take "files" (a list of file URIs or
// absolute paths) and "text" (a string), as a selection in another program
// would hand them over; "add-file" takes "path".
inline constexpr char kActionAddToKestrup[] = "add-to-kestrup";
inline constexpr char kActionAddToDropShelf[] = "add-to-drop-shelf";
inline constexpr char kActionNewDropShelf[] = "new-drop-shelf";
inline constexpr char kActionClearDropShelves[] = "clear-drop-shelves";
inline constexpr char kActionAddFile[] = "add-file";
inline constexpr char kActionGetFiles[] = "get-files";
inline constexpr char kActionClearFiles[] = "clear-files";
inline constexpr char kActionRestoreDeletedFiles[] = "restore-deleted-files";
inline constexpr char kActionSaveClipboard[] = "save-clipboard";
inline constexpr char kActionParameterFiles[] = "files";
inline constexpr char kActionParameterText[] = "text";
inline constexpr char kActionParameterPath[] = "path";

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
// The largest payload file the program reads.
inline constexpr long long kPayloadMaxBytes = 16LL * 1024 * 1024;
// The payload's JSON members: "actionPath" (a string, one of the routes
// below) and "files" (an array of absolute paths).
inline constexpr char kPayloadActionPathMember[] = "actionPath";
inline constexpr char kPayloadFilesMember[] = "files";

// --- the desktop -------------------------------------------------------------

// The desktop-file id (the file is kDesktopFileName).
inline constexpr char kDesktopFileId[] = "com.wrenfold.Kestrup";
inline constexpr char kDesktopFileName[] = "com.wrenfold.Kestrup.desktop";
// The URL scheme that the desktop entry handles (x-scheme-handler/kestrup).
inline constexpr char kUrlScheme[] = "kestrup";

// --- the URL routes ----------------------------------------------------------

// kestrup:///action/add?file=PATH&path=PATH... (file paths or file URLs)
inline constexpr char kRouteAdd[] = "/action/add";
inline constexpr char kRouteClearFilesShelf[] = "/action/clear-files-shelf";
inline constexpr char kRouteNewDropShelf[] = "/action/new-drop-shelf";
inline constexpr char kRouteClearDropShelf[] = "/action/clear-drop-shelf";
inline constexpr char kRouteClearDropShelves[] = "/action/clear-drop-shelves";
// kestrup:///action/quick-action-payload?payload=ABSOLUTE-PATH
inline constexpr char kRouteQuickActionPayload[] = "/action/quick-action-payload";
// Three spellings of "put these files on a new drop shelf".
inline constexpr char kRouteAddToDropShelf[] = "/action/add-to-drop-shelf";
inline constexpr char kRouteAddDropShelf[] = "/action/add-drop-shelf";
inline constexpr char kRouteDropShelfAdd[] = "/action/drop-shelf/add";
// kestrup:///callback?file=PATH&url=LINK, the upload program's answer.
inline constexpr char kRouteCallback[] = "/callback";
// Query item names.
inline constexpr char kQueryFile[] = "file";
inline constexpr char kQueryPath[] = "path";
inline constexpr char kQueryUrl[] = "url";
inline constexpr char kQueryPayload[] = "payload";

} // namespace kestrup::surface
