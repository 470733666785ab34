#pragma once
// The one console logger. Every console line of the engine and the game goes through it, so
// tests can read back what was said.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skidline::engine {

class Log {
  public:
    // Writes one line to stderr (unless muted) and keeps it for readers.
    void line(std::string_view text);

    template <typename... Args>
    void say(fmt::format_string<Args...> format, Args&&... args) {
        line(fmt::format(format, std::forward<Args>(args)...));
    }

    // Every line written since the log was made, oldest first (kept up to a bound).
    const std::vector<std::string>& lines() const { return lines_; }
    // Lines since the previous call; the harness uses it for each trace dump.
    std::vector<std::string> takeNew();
    bool contains(std::string_view substring) const;

    // Tests keep stderr quiet; lines are still recorded.
    void setEcho(bool echo) { echo_ = echo; }

  private:
    std::vector<std::string> lines_;
    size_t taken_ = 0;
    bool echo_ = true;
};

}  // namespace skidline::engine
