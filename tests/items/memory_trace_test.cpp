// Memory-trace lines, as the thumbnail cache writes them.

#include "app/foundation/memory_trace.h"

#include "tests/support/debug_log_capture.h"
#include "tests/support/kestrup_test.h"

namespace kestrup {
namespace {

TEST(MemoryTraceTest, LineForms) {
    struct Case {
        const char* name;
        QString details;
        std::optional<qint64> bytes;
        QString line;
    };
    const Case cases[] = {
        {"no details", "", 3 * 1024 * 1024 + 52429, "MEMORY_TRACE | event:e rssMB:3.1"},
        {"details", "thumbnailURLs:0", 1024 * 1024, "MEMORY_TRACE | event:e rssMB:1.0 thumbnailURLs:0"},
        {"unreadable", "", std::nullopt, "MEMORY_TRACE | event:e rssMB:unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(memoryTraceLine("e", c.details, c.bytes), c.line);
    }
    ASSERT_TRUE(residentMemoryBytes());
    EXPECT_GT(*residentMemoryBytes(), 0);
}

TEST(MemoryTraceTest, WrittenOnlyInDebugMode) {
    test::SyslogCapture quiet;
    logMemoryTrace("quiet");
    EXPECT_TRUE(quiet.linesContaining("MEMORY_TRACE").isEmpty());
    {
        test::DebugLogCapture log;
        logMemoryTrace("loud", "x:1");
        const QStringList lines = log.linesContaining("MEMORY_TRACE | event:loud rssMB:");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().endsWith(" x:1"));
    }
}

} // namespace
} // namespace kestrup
