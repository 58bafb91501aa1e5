#pragma once

// The process-wide value of every setting: one variable per row of the
// settings table that has a value, shared by every reader in the process.
//
//     SettingValues& values = settingValues();
//     if (values.debugModeKey.get()) ...
//     values.maxFilesCount.set(values.maxFilesCount.normalized(n));
//     values.maxFilesCount.reload(Defaults::standard()); // the loader's rule
//
// A plain value starts at its key's default and changes only when it is set;
// a lazy value reads its key once, on first use, from any thread (the first
// use happens exactly once even when several threads race for it). Reading a
// key follows one set of rules: Bool, Int and Double keys are taken from the
// stored object with the "take as" test (anything else counts as absent),
// strings and string lists through the typed accessors, then numbers are
// clamped and strings outside their set give the default; a newer key wins
// over the older key it replaces.
//
// Values are safe to read on any thread: scalars are atomics, everything else
// is an immutable shared copy swapped atomically. Setting a value changes
// only the value; writing the user defaults is a separate, explicit step
// (`writeTo`), and the secret-store row never reaches the user defaults.

#include "app/preferences/area_monitor_config.h"
#include "app/preferences/area_monitor_settings.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/preference_enums.h"
#include "app/preferences/settings_table.h"

#include <QBasicMutex>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace kestrup {

class Defaults;

// The C++ type of each setting type.
template <SettingType> struct SettingValueTypeOf;
template <> struct SettingValueTypeOf<SettingType::boolean> { using type = bool; };
template <> struct SettingValueTypeOf<SettingType::integer> { using type = qint64; };
template <> struct SettingValueTypeOf<SettingType::real> { using type = double; };
template <> struct SettingValueTypeOf<SettingType::string> { using type = QString; };
template <> struct SettingValueTypeOf<SettingType::stringList> { using type = QStringList; };
template <> struct SettingValueTypeOf<SettingType::boolList> { using type = QList<bool>; };
template <> struct SettingValueTypeOf<SettingType::tagFilter> { using type = QList<int>; };
template <> struct SettingValueTypeOf<SettingType::tagFilters> { using type = QList<QList<int>>; };
template <> struct SettingValueTypeOf<SettingType::areaModes> {
    using type = QList<ScreenshotsShelfAreaMode>;
};
template <> struct SettingValueTypeOf<SettingType::finderReplacementApps> {
    using type = QList<FinderReplacementAppConfig>;
};
template <> struct SettingValueTypeOf<SettingType::dropShelfFolderMonitors> {
    using type = QList<TemporaryDropShelfFolderMonitorConfig>;
};
template <> struct SettingValueTypeOf<SettingType::dropZones> {
    using type = QList<FilesShelfDropZoneConfig>;
};
template <> struct SettingValueTypeOf<SettingType::areaMonitors> {
    using type = QList<FilesShelfAreaMonitorConfig>;
};

// What every value offers without knowing its type: the loader and the store
// use it to walk the values by key.
class SettingValueBase {
public:
    SettingValueBase(const SettingValueBase&) = delete;
    SettingValueBase& operator=(const SettingValueBase&) = delete;

    SettingId id() const { return m_id; }
    const SettingDefinition& definition() const;
    QString key() const;

    // The current value (a lazy value is created first): bool, qlonglong,
    // double, QString, QStringList, a QVariantList of bools or ints, or a list
    // of records wrapped in the QVariant.
    virtual QVariant variant() const = 0;
    // Sets the value from `value` taken as the setting's type by the reading
    // rules and normalised; false (and nothing changes) when it cannot be
    // taken as that type.
    virtual bool setVariant(const QVariant& value) = 0;
    // The key's default as a QVariant of the same form.
    virtual QVariant defaultVariant() const = 0;
    // One loader read: the key (newer key first, then the older one), or the
    // default when the row says an absent key resets the value, or else the
    // current value; then normalised. Rows kept in the secret store are left
    // alone.
    virtual void reload(const Defaults& defaults) = 0;
    // Writes the current value under the key with its stored type (a list of
    // records as its JSON data). Does nothing for the secret-store row.
    virtual void writeTo(Defaults& defaults) const = 0;
    // Tests: back to the state at process start (plain: the default; lazy:
    // not yet read).
    virtual void resetForTesting() = 0;

protected:
    explicit SettingValueBase(SettingId id) : m_id(id) {}
    ~SettingValueBase() = default;

private:
    const SettingId m_id;
};

// The value of one setting. T is one of the types of SettingValueTypeOf.
template <typename T> class SettingValue final : public SettingValueBase {
public:
    explicit SettingValue(SettingId id);
    ~SettingValue();

    // The current value; a lazy value reads its key on the first call.
    T get() const;
    // Replaces the value as given: callers normalise first (`normalized`).
    void set(const T& value);

    // The row's clamp or value set applied to `value`.
    T normalized(const T& value) const;
    // The key's default (computed defaults are computed now).
    T defaultValue() const;
    // The key alone, by the reading rules, as stored: none when absent or not
    // of the setting's type. No older key, no normalisation.
    std::optional<T> readStored(const Defaults& defaults) const;
    // The setting's reading: the newer key, else the older key (the other way
    // round where the row says the older key wins), normalised; none when
    // neither is present.
    std::optional<T> read(const Defaults& defaults) const;
    // What a lazy value takes on first use: `read`, else the default. Numbers
    // are clamped only where the row asks for it on first use.
    T readOrDefault(const Defaults& defaults) const;

    QVariant variant() const override;
    bool setVariant(const QVariant& value) override;
    QVariant defaultVariant() const override;
    void reload(const Defaults& defaults) override;
    void writeTo(Defaults& defaults) const override;
    void resetForTesting() override;

private:
    void createLazily() const;
    void store(const T& value) const;
    T load() const;

    static constexpr bool isScalar = std::is_arithmetic_v<T>;
    using Cell = std::conditional_t<isScalar, std::atomic<T>, std::atomic<std::shared_ptr<const T>>>;
    mutable Cell m_cell;
    mutable std::atomic<bool> m_ready{false};
    mutable QBasicMutex m_creation;
};

// A process-wide value without a key of its own: derived by the loader from
// other settings, or computed on first use.
template <typename T> class DerivedSettingValue final {
public:
    // A value that starts as `initial`.
    explicit DerivedSettingValue(T initial);
    // A value computed by `compute` on first use, once, from any thread.
    explicit DerivedSettingValue(std::function<T()> compute);
    ~DerivedSettingValue();
    DerivedSettingValue(const DerivedSettingValue&) = delete;
    DerivedSettingValue& operator=(const DerivedSettingValue&) = delete;

    T get() const;
    void set(const T& value);
    void resetForTesting();

private:
    void store(const T& value) const;

    static constexpr bool isScalar = std::is_arithmetic_v<T>;
    using Cell = std::conditional_t<isScalar, std::atomic<T>, std::atomic<std::shared_ptr<const T>>>;
    const std::optional<T> m_initial;
    const std::function<T()> m_compute;
    mutable Cell m_cell;
    mutable std::atomic<bool> m_ready{false};
    mutable QBasicMutex m_creation;
};

template <SettingType type> using SettingValueOf = SettingValue<typename SettingValueTypeOf<type>::type>;

// Every process-wide value. Members are named after their rows
// (settings_table_rows.inc), so code reads a setting without spelling its key.
struct SettingValues {
    SettingValues();
    ~SettingValues();
    SettingValues(const SettingValues&) = delete;
    SettingValues& operator=(const SettingValues&) = delete;

#define KESTRUP_SETTING(name, backup, type, ...) SettingValueOf<SettingType::type> name{SettingId::name};
#define KESTRUP_SETTING_KEYED(name, key, ...) KESTRUP_SETTING(name, __VA_ARGS__)
#define KESTRUP_KEY(name, ...)
#define KESTRUP_KEY_KEYED(name, ...)
#include "app/preferences/settings_table_rows.inc"
#undef KESTRUP_SETTING
#undef KESTRUP_SETTING_KEYED
#undef KESTRUP_KEY
#undef KESTRUP_KEY_KEYED

    // --- values without a key ------------------------------------------------
    // Whether hide mode acts now: starts as "enableKestrupHideModePref" and is
    // set to it by every loader pass.
    DerivedSettingValue<bool> hideModeInEffect;
    // The negation of "reduceMotionForShelvesPref", kept by the loader.
    DerivedSettingValue<bool> animationsEnabled;
    // "shelfChromeTintAlphaPercentPref" as a fraction, recomputed by the loader.
    DerivedSettingValue<double> shelfChromeTintAlphaFractionValue;
    // The raw value of the first mode of each Screenshots & Downloads area
    // ("off" for an empty list).
    DerivedSettingValue<QString> primaryScreenshotsShelfAreaModeName;
    DerivedSettingValue<QString> secondaryScreenshotsShelfAreaModeName;
    // Folders the loader resolves from their settings. The Files folder is the
    // storage base under which ".Kestrup" lies; the notes folder is where
    // readers of the notes start from.
    DerivedSettingValue<QUrl> filesFolderURL;            // the user's Downloads folder at first
    DerivedSettingValue<QUrl> notesFolderURL;            // the user's Downloads folder at first
    DerivedSettingValue<QUrl> filesMonitorFolderURL;     // the user's Downloads folder at first
    DerivedSettingValue<QUrl> screenshotsFolderURL;      // the user's Desktop folder at first
    DerivedSettingValue<QUrl> downloadsFolderURL;        // the user's Downloads folder at first
    DerivedSettingValue<QUrl> screenshotsSmartFolderURL; // empty: none
    DerivedSettingValue<QUrl> downloadsSmartFolderURL;   // empty: none
    // The application's name and version, from the application object.
    DerivedSettingValue<QString> appName;
    DerivedSettingValue<QString> appVersion;
    // Menu-bar customisation programs the Files shelf warns about.
    DerivedSettingValue<QStringList> menuBarCustomizationAppNames;
    // The page of usage tips; the second name is kept for the callers that use it.
    DerivedSettingValue<QUrl> usageTipsURL;
    DerivedSettingValue<QUrl> kestrupUsageTipsURL;
    // The moment the settings were first used in this process.
    DerivedSettingValue<QDateTime> firstUseDate;
};

// The one instance, made on first use (thread-safe).
SettingValues& settingValues();
// The single-folder monitor settings of older versions as the values hold
// them now: what a Files shelf area monitor list falls back to.
FilesMonitorLegacySettings filesMonitorLegacySettings(const SettingValues& values);

// --- access by key ----------------------------------------------------------------

// The value of `key`, or nullptr when the row has no process-wide value (or
// there is no such row).
SettingValueBase* findSettingValue(QStringView key);
// Every value, in table order.
const QList<SettingValueBase*>& allSettingValues();
// The current value of `key` as a QVariant; invalid for an unknown key.
QVariant settingValueVariant(QStringView key);
// Sets the value of `key` (see SettingValueBase::setVariant); false for an
// unknown key or a value of another type.
bool setSettingValueVariant(QStringView key, const QVariant& value);

// Tests: every value back to its state at process start.
void resetSettingValuesForTesting();

} // namespace kestrup
