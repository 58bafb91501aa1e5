// The property-list reader on any bytes (XML or binary form), and the writer
// on whatever it read.

#include "platform/defaults/property_list.h"
#include "tests/fuzz/fuzz_check.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<QVariant> value = kestrup::plist::fromData(bytes))
        (void)kestrup::plist::toXml(*value);
    return 0;
}
