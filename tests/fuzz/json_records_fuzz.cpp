// The stored JSON record lists of the preferences: whatever a reader accepts,
// its writer must write so that the reader gives back the same records.

#include "app/preferences/area_monitor_config.h"
#include "app/preferences/drop_zone_config.h"
#include "app/preferences/finder_alternative_settings.h"
#include "app/preferences/settings_profile.h"
#include "tests/fuzz/fuzz_check.h"

#include <QByteArray>

namespace {

using namespace kestrup;

template <typename Decode, typename Encode>
void roundTrip(const QByteArray& bytes, Decode decode, Encode encode, const char* promise) {
    const auto records = decode(bytes, nullptr);
    if (!records)
        return;
    const auto again = decode(encode(*records), nullptr);
    fuzz::check(again && *again == *records, promise);
}

void profilesRoundTrip(const QByteArray& bytes) {
    const auto decoded = decodeSettingsProfiles(bytes);
    const auto* profiles = std::get_if<QList<SettingsProfile>>(&decoded);
    if (!profiles)
        return;
    const std::optional<QByteArray> encoded = encodeSettingsProfiles(*profiles);
    fuzz::check(encoded.has_value(), "decoded settings profiles can be encoded");
    const auto again = decodeSettingsProfiles(*encoded);
    const auto* reread = std::get_if<QList<SettingsProfile>>(&again);
    fuzz::check(reread && *reread == *profiles, "settings profiles survive encode and decode");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrip(bytes, decodeDropZoneConfigs, encodeDropZoneConfigs, "drop zones survive encode and decode");
    roundTrip(bytes, decodeAreaMonitorConfigs, encodeAreaMonitorConfigs,
              "area monitors survive encode and decode");
    roundTrip(bytes, decodeFinderReplacementApps, encodeFinderReplacementApps,
              "file-manager replacements survive encode and decode");
    roundTrip(bytes, decodeDropShelfFolderMonitorConfigs, encodeDropShelfFolderMonitorConfigs,
              "drop-shelf folder monitors survive encode and decode");
    profilesRoundTrip(bytes);
    return 0;
}
