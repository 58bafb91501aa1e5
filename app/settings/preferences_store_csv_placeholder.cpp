// Stands in for the settings catalog's CSV until the catalog exists: the
// header line alone.

#include "app/settings/preferences_store.h"

namespace kestrup {

QString PreferencesStore::settingsCSVText() const {
    return QStringLiteral("Technical Key,Display Name,Tab,Current Value,Default Value,Default Changed\n");
}

} // namespace kestrup
