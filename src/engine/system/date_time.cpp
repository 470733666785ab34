#include "engine/system/date_time.h"

namespace skidline::engine {

DateTime localDateTime(std::time_t moment) {
    std::tm parts{};
    // localtime_r, unlike localtime, shares no buffer with other callers.
    if (!localtime_r(&moment, &parts)) return {};
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

DateTime LocalTimeSource::now() const {
    return localDateTime(std::time(nullptr));
}

}  // namespace skidline::engine
