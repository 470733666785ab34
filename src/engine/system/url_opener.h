#pragma once
// Opens a web address outside the game, in the desktop's browser. Only http and https
// addresses are opened; the opener program is started directly, never through a shell, with
// the address as its one argument, so no address can run a command.

#include "engine/system/log.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace skidline::engine {

class UrlOpener {
  public:
    // Starts a program (argv[0], looked up on PATH) with these arguments; false when it could
    // not be started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // Opens addresses with `program` (xdg-open on a desktop), started without waiting for it.
    explicit UrlOpener(Log& log, std::string program = "xdg-open");
    // Hands every address to `launcher` instead, as {program, address} (tests, other systems);
    // an empty launcher is the same as the constructor above.
    UrlOpener(Log& log, Launcher launcher, std::string program = "xdg-open");
    // Collects openers that have finished; ones still running are left to the system.
    ~UrlOpener();

    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // True when the opener was started. An address that is not http:// or https://, or whose
    // opener cannot be started, gets one console line and false.
    bool open(std::string_view url);

  private:
    bool startDetached(const std::vector<std::string>& argv);
    void collectFinished();

    Log& log_;
    std::string program_;
    Launcher launcher_;
    std::vector<int> children_;  // process ids of openers not yet collected
};

}  // namespace skidline::engine
