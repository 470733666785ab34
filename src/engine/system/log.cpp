/*
 * Keeps console lines in a bounded list and echoes them to stderr. Reading with takeNew() removes
 * nothing: it only moves a mark past the lines already handed out.
 */
#include "engine/system/log.h"

#include <cstdio>

namespace skidline::engine {

namespace {
// Enough for any race or career; the oldest half goes when it fills.
constexpr size_t kMaxKeptLines = 20000;
}  // namespace

void Log::line(std::string_view text) {
    if (echo_) std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    if (lines_.size() >= kMaxKeptLines) {
        size_t drop = kMaxKeptLines / 2;
        lines_.erase(lines_.begin(), lines_.begin() + drop);
        // taken_ counts from the front of lines_, so it shifts with the erase: 15000 becomes 5000,
        // and 4000 becomes 0 rather than wrapping round.
        taken_ = taken_ > drop ? taken_ - drop : 0;
    }
    lines_.emplace_back(text);
}

std::vector<std::string> Log::takeNew() {
    std::vector<std::string> fresh(lines_.begin() + taken_, lines_.end());
    taken_ = lines_.size();
    return fresh;
}

bool Log::contains(std::string_view substring) const {
    for (const auto& l : lines_)
        if (l.find(substring) != std::string::npos) return true;
    return false;
}

}  // namespace skidline::engine
