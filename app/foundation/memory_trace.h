#pragma once

// Memory-trace lines: the resident size of the process at a named moment,
// for following memory use in the debug log.

#include <QString>

#include <optional>

namespace kestrup {

// The resident size of this process in bytes, from /proc/self/statm; none
// when it cannot be read.
std::optional<qint64> residentMemoryBytes();

// The trace line's text: "MEMORY_TRACE | event:<event> rssMB:<MiB with one
// decimal, or unknown>", then a space and `details` when they are not empty.
QString memoryTraceLine(const QString& event, const QString& details, std::optional<qint64> residentBytes);

// Writes the line above at the debug level, only while advanced logging is
// on (the size is not even read otherwise). Any thread.
void logMemoryTrace(const QString& event, const QString& details = {});

} // namespace kestrup
