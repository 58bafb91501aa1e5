#pragma once

// The X11 raw input source, for raw_input_source.cpp alone.

#include "platform/input/raw_input_source.h"

#include <QString>

#include <memory>

namespace kestrup::input {

// Writes the one "not available" line of the raw input source.
void reportRawInputUnavailable(const QString& reason);

// A source on its own connection to Qt's X display; null unless Qt runs on
// its xcb platform.
std::unique_ptr<RawInputSource> createX11RawInputSource();

} // namespace kestrup::input
