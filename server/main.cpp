// skidline-board: the game's leaderboard server.
//
//   skidline-board [--listen HOST:PORT] [--store sqlite:FILE | redis://HOST:PORT]
//                  [--max-entries N] [--threads N] [--timeout SECONDS]
//   skidline-board new-board [--store ...] [--private CODE --public CODE | --codes-file FILE]
//
// Serves until SIGINT or SIGTERM, then finishes the requests under way and exits 0.

#include "board_codes.h"
#include "board_server.h"
#include "store_address.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <charconv>
#include <csignal>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

using namespace skidline::board;

// The defaults set here are also the ones the help text shows. The three code strings stay empty
// unless new-board fills them, and boardCodes takes empty to mean not given.
struct Flags {
    std::string listen = "127.0.0.1:47411";
    std::string store = "sqlite:" + defaultBoardFile().string();
    size_t maxEntries = 10000;
    size_t threads = 32;
    int timeout = 5;
    std::string privateCode, publicCode, codesFile;
};

// Splits at the last colon, so a bracketed IPv6 host keeps its own: "[::1]:8080" gives host "::1"
// and port 8080. Both outputs may already be changed when this returns false, so use them only
// after true.
bool splitListen(const std::string& listen, std::string& host, int& port) {
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    const char* end = listen.data() + listen.size();
    auto [ptr, error] = std::from_chars(listen.data() + colon + 1, end, port);
    // Both checks on the parse are needed: "80x" parses without error but stops before the end,
    // while a number too big for an int is read to the end but reports an error. An empty port is
    // an error too; port 0 passes.
    return error == std::errc() && ptr == end && port >= 0 && port <= 65535;
}

// The codes of new-board: given, read from a file, or made fresh.
std::optional<BoardCodes> boardCodes(const Flags& flags, bool& made) {
    made = false;
    BoardCodes codes{flags.privateCode, flags.publicCode};
    if (!flags.codesFile.empty()) {
        std::ifstream in(flags.codesFile);
        // The private code comes first. Reading splits on any white space, so the codes may share
        // a line or have one each, and whatever follows them is ignored.
        if (!(in >> codes.privateCode >> codes.publicCode)) {
            std::cerr << "skidline-board: " << flags.codesFile
                      << " does not hold a private and a public code\n";
            return std::nullopt;
        }
    }
    // A codes file that was read cannot lead here, since a successful read never yields an empty
    // word.
    if (codes.privateCode.empty() && codes.publicCode.empty()) {
        made = true;
        auto fresh = makeBoardCodes();
        if (!fresh) std::cerr << "skidline-board: the system's random source failed\n";
        return fresh;
    }
    if (!isPrivateCode(codes.privateCode) || !isPublicCode(codes.publicCode)) {
        std::cerr << "skidline-board: a private code is 44 letters and digits, a public code 24 "
                     "lower-case hexadecimal digits\n";
        return std::nullopt;
    }
    return codes;
}

// Exits 0 both for a new board and for one that already exists with the same pair of codes, so
// repeating the command with given codes does no harm. A conflict exits 1, unusable codes 2.
int newBoard(const Flags& flags) {
    bool made = false;
    auto codes = boardCodes(flags, made);
    if (!codes) return 2;
    // One connection is enough for the single call made here. The store is handed the result of
    // writerKey, not the private code.
    auto store = openStore(flags.store, flags.maxEntries, 1);
    NewBoard outcome = store->addBoard(codes->publicCode, writerKey(codes->privateCode));
    if (outcome == NewBoard::Conflict) {
        std::cerr << "skidline-board: one of these codes already belongs to another board\n";
        return 1;
    }
    if (made) {
        // The one place a private code is shown: to whoever made the board, on stdout.
        std::cout << fmt::format(
            "private code: {0}\n  writes: http://HOST/lb/{0}/add/NAME/SCORE\n"
            "public code:  {1}\n  reads:  http://HOST/lb/{1}/json\n"
            "Keep the private code secret: whoever has it can change the board.\n",
            codes->privateCode, codes->publicCode);
    } else {
        std::cout << fmt::format("board {} {}\n", boardTag(codes->publicCode),
                                 outcome == NewBoard::Made ? "made" : "already there");
    }
    return 0;
}

// The order matters: signals are blocked before the server exists, the port is bound before the
// watching thread starts, and that thread is joined before the server and the store it uses are
// destroyed.
int serve(const Flags& flags) {
    ServerOptions options;
    if (!splitListen(flags.listen, options.host, options.port)) {
        std::cerr << "skidline-board: --listen takes HOST:PORT\n";
        return 2;
    }
    options.threads = flags.threads;
    options.timeout = std::chrono::seconds(flags.timeout);
    // As many connections as requests served at once.
    auto store = openStore(flags.store, flags.maxEntries, flags.threads);
    // A store connection that the other side closed must fail its call, not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    // The signals are taken by one thread of ours rather than a handler, so stopping the
    // server happens outside any signal context.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it must be set before any are started. A thread left with
    // SIGINT unblocked could receive it and end the process by the default action, instead of
    // leaving it for sigtimedwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    BoardServer server(*store, options);
    // Returning here is fine only because signalWatch does not exist yet: destroying a joinable
    // std::thread terminates the program.
    if (!server.bind()) return 1;
    std::cerr << fmt::format("skidline-board: serving {}:{} from {}\n", options.host, server.port(),
                             flags.store);
    std::atomic<bool> done{false};
    std::thread signalWatch([&] {
        // The wait gives up after 200 ms to look at `done` again. A timeout returns -1, which
        // matches neither signal, so the loop goes round.
        timespec tick{0, 200'000'000};
        while (!done) {
            int signal = sigtimedwait(&stopSignals, nullptr, &tick);
            if (signal == SIGINT || signal == SIGTERM) {
                std::cerr << "skidline-board: stopping\n";
                server.stop();
                return;
            }
        }
    });
    server.run();
    // If run() came back without a signal, this is what lets the watcher leave, within about one
    // tick; without it the join would wait for a signal.
    done = true;
    signalWatch.join();
    std::cerr << "skidline-board: stopped\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"skidline-board: a leaderboard server for Skidline"};
    // Lets the main options also stand after the subcommand, as in "new-board --store ...".
    app.fallthrough();
    app.set_version_flag("--version", "skidline-board " SKIDLINE_VERSION);
    Flags flags;
    app.add_option("--listen", flags.listen, "address and port to serve on")->capture_default_str();
    app.add_option("--store", flags.store, "sqlite:FILE or redis://HOST:PORT")
        ->capture_default_str();
    // The lower bound matters: with a limit of 0 the stores would drop each entry as soon as it
    // was added.
    app.add_option("--max-entries", flags.maxEntries, "entries a board keeps; the lowest go first")
        ->capture_default_str()
        ->check(CLI::Range(size_t{1}, size_t{10000000}));
    app.add_option("--threads", flags.threads, "requests served at once")
        ->capture_default_str()
        ->check(CLI::Range(size_t{1}, size_t{1024}));
    app.add_option("--timeout", flags.timeout, "seconds to read a request or write an answer")
        ->capture_default_str()
        ->check(CLI::Range(1, 300));
    CLI::App* make = app.add_subcommand("new-board", "make a board and print its two codes");
    auto* privateOption = make->add_option("--private", flags.privateCode,
                                           "the board's private code (44 letters and digits)");
    auto* publicOption =
        make->add_option("--public", flags.publicCode, "the board's public code (24 hex digits)");
    // Needed in both directions, so that the codes are given as a pair or not at all.
    privateOption->needs(publicOption);
    publicOption->needs(privateOption);
    // Excluding the two flags keeps a file from silently replacing codes given on the command
    // line, which boardCodes would otherwise do.
    make->add_option("--codes-file", flags.codesFile,
                     "a file holding the private and the public code")
        ->excludes(privateOption)
        ->excludes(publicOption)
        ->check(CLI::ExistingFile);
    // Returns from main by itself for --help, --version and bad arguments, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);
    try {
        return make->parsed() ? newBoard(flags) : serve(flags);
    } catch (const StoreError& error) {
        std::cerr << "skidline-board: " << error.what() << "\n";
        return 1;
    }
}
