// The RTF reader. The input is the document's bytes.

#include "app/foundation/helpers/rtf_reader.h"
#include "tests/fuzz/fuzz_check.h"

#include <QByteArrayView>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> text = kestrup::plainTextFromRTF(bytes);
    kestrup::fuzz::check(!text || bytes.startsWith("{\\rtf"),
                         "only a document that begins with {\\rtf is read");
    if (!text)
        return 0;
    // Every character comes from at least one byte of the document.
    kestrup::fuzz::check(text->size() <= bytes.size(), "no more characters than bytes");
    for (qsizetype i = 0; i < text->size(); ++i) {
        const QChar c = text->at(i);
        if (c.isHighSurrogate() && i + 1 < text->size() && text->at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        kestrup::fuzz::check(!c.isSurrogate(), "surrogates come in pairs");
    }
    return 0;
}
