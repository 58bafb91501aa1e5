// One string table file.

#include "app/foundation/string_tables.h"
#include "tests/fuzz/fuzz_check.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)kestrup::parseStringTable(bytes);
    return 0;
}
