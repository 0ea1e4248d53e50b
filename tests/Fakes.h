#pragma once
// The tests use the shared recording ports.
#include "platform/NullPorts.h"

namespace varnholm::testing {
using ports::FakeHotkeys;
using ports::RecordingOpener;
using ports::RecordingWindow;
using ports::RecordingView;
using ports::ScriptedMessages;
}  // namespace varnholm::testing
