#pragma once
// The race benches' clock.

#include <ctime>

namespace skidline::race {

// CPU time of this thread, in ms: on a machine shared with other work, steadier than the wall.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace skidline::race
