// A settings backup document as read from a file the user picked.

#include "app/preferences/settings_backup.h"
#include "tests/fuzz/fuzz_check.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kestrup;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)SettingsBackup::parseDocument(bytes, SettingsBackup::applicationIdentifier());
    return 0;
}
