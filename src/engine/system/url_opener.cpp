/*
 * Checks an address's scheme and hands {program, address} to a launcher. The built-in launcher
 * spawns the program, notes its process id and returns without waiting. Finished children are
 * collected before each launch and in the destructor.
 */
#include "engine/system/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

extern char** environ;

namespace skidline::engine {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == wanted;
           });
}

bool isWebAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"})
        if (startsWithIgnoringCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

}  // namespace

UrlOpener::UrlOpener(Log& log, std::string program) : log_(log), program_(std::move(program)) {
    // The lambda holds this, which stays right because the class can be neither copied nor moved.
    launcher_ = [this](const std::vector<std::string>& argv) { return startDetached(argv); };
}

UrlOpener::UrlOpener(Log& log, Launcher launcher, std::string program)
    : log_(log), program_(std::move(program)), launcher_(std::move(launcher)) {
    if (!launcher_)
        launcher_ = [this](const std::vector<std::string>& argv) { return startDetached(argv); };
}

UrlOpener::~UrlOpener() {
    collectFinished();
}

bool UrlOpener::open(std::string_view url) {
    if (!isWebAddress(url)) {
        log_.say("not opening \"{}\": only http:// and https:// addresses are opened", url);
        return false;
    }
    collectFinished();
    return launcher_({program_, std::string(url)});
}

bool UrlOpener::startDetached(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // These pointers borrow from argv, which outlives the spawn call; the array must end with a
    // null.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    int error = posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) {
        log_.say("could not start {} to open a web address: {}", argv[0], std::strerror(error));
        return false;
    }
    children_.push_back(child);
    return true;
}

void UrlOpener::collectFinished() {
    // Finished openers stay as zombies until someone waits for them; never block here.
    std::erase_if(children_, [](int child) {
        int status = 0;
        // waitpid gives 0 while the child runs, which keeps the entry; its id (collected) or -1
        // (an error) drops it.
        return waitpid(child, &status, WNOHANG) != 0;
    });
}

}  // namespace skidline::engine
