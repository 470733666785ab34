#pragma once
// A port of 127.0.0.1 that nothing listened on a moment ago.

namespace skidline::testing {

int freePort();

// Waits up to `seconds` for something to accept connections on 127.0.0.1:port.
bool waitForPort(int port, double seconds);

}  // namespace skidline::testing
