// The board server under load on loopback: 32 clients, each sending 5000 mixed requests over
// a kept-alive connection (55 % adds of its own 50 names with random scores, 35 % fetches of
// the top 50, 10 % pipe-get of one of its names), against each store and against a bare
// server that answers "OK" to everything on the same thread pool. Prints requests/s and the
// p50/p99 latency, then checks that nothing was lost: every name on the board once, with the
// highest score sent for it.
//
//   bench_board [--clients N] [--requests N]

#include "redis_store.h"
#include "server/support/redis_process.h"
#include "server/support/running_board.h"
#include "sqlite_store.h"

#include <fmt/format.h>
#include <httplib.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace skidline;
using Clock = std::chrono::steady_clock;

// Each client writes only names of its own, so no two threads race on one name and the expected
// best can be worked out per client.
constexpr int kNamesPerClient = 50;
// Shared by the bare server's pool, the board server's and both stores, so that the rows differ by
// the work done per request and not by the number of workers.
constexpr size_t kThreads = 32;

struct Load {
    int clients = 32;
    int requests = 5000;
};

// `check` keeps its dash for the bare server, which has no board to compare.
struct Figures {
    double requestsPerSecond = 0, p50 = 0, p99 = 0;
    size_t failures = 0;
    std::string check = "-";
};

// The letter between the numbers keeps pairs apart: client 1 with k 12 gives c1n12, client 11 with
// k 2 gives c11n2.
std::string nameOf(int client, int k) {
    return fmt::format("c{}n{}", client, k);
}

// Runs the load against 127.0.0.1:port; `best` gets the highest score answered OK per name.
Figures drive(int port, const Load& load, std::map<std::string, int>& best) {
    // One slot per client, sized before any thread starts: each thread touches only its own index,
    // so no lock is needed and none distorts the timing.
    std::vector<std::vector<double>> latencies(load.clients);
    std::vector<std::map<std::string, int>> bests(load.clients);
    std::vector<size_t> failures(load.clients, 0);
    auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < load.clients; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_url_encode(false);
            // The seed depends only on the client number, so every server gets the same requests
            // from each client and the rows can be compared.
            std::mt19937 random(static_cast<unsigned>(c) * 7919u + 1);
            latencies[c].reserve(load.requests);
            for (int i = 0; i < load.requests; ++i) {
                // Of 0 to 99, 0-54 is an add, 55-89 a fetch and 90-99 a pipe-get. Name and score
                // are drawn whatever the pick, so each request takes three numbers.
                int pick = static_cast<int>(random() % 100);
                std::string name = nameOf(c, static_cast<int>(random() % kNamesPerClient));
                int score = static_cast<int>(random() % 1000000);
                std::string path =
                    pick < 55
                        ? testing::writePath(fmt::format("/add/{}/{}/1/{}", name, score, name))
                    : pick < 90 ? testing::readPath("/json/50")
                                : testing::readPath("/pipe-get/" + name);
                auto sent = Clock::now();
                auto result = client.Get(path.c_str());
                // Recorded before the answer is judged, so failed requests count in the
                // percentiles and in requests/s too.
                latencies[c].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (!result || result->status != 200) {
                    ++failures[c];
                    continue;
                }
                // The -1 stands below every score sent (0 to 999999), so a first score of 0 still
                // counts. After 700, a 300 leaves 700.
                if (pick < 55)
                    bests[c][name] = std::max(bests[c].count(name) ? bests[c][name] : -1, score);
            }
        });
    }
    // The slots may be read only once every thread has ended.
    for (auto& t : clients) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    Figures figures;
    for (int c = 0; c < load.clients; ++c) {
        all.insert(all.end(), latencies[c].begin(), latencies[c].end());
        figures.failures += failures[c];
        // insert would keep the older of two equal keys, but names carry their client's number, so
        // none clash.
        best.insert(bests[c].begin(), bests[c].end());
    }
    std::sort(all.begin(), all.end());
    figures.requestsPerSecond = static_cast<double>(all.size()) / seconds;
    // With the default load of 160000 latencies these are indexes 80000 and 158400. main allows no
    // fewer than one client and one request, so the list is not empty.
    figures.p50 = all[all.size() / 2];
    figures.p99 = all[all.size() * 99 / 100];
    return figures;
}

// Every name sent is on the board exactly once with its highest score, and nothing else is.
std::string checkBoard(const testing::RunningBoard& board, const std::map<std::string, int>& best) {
    testing::Answer answer = board.get(testing::readPath("/pipe"));
    if (answer.status != 200) return fmt::format("FAILED: the board answered {}", answer.status);
    std::map<std::string, int> seen;
    size_t wrong = 0, lines = 0;
    std::istringstream in(answer.body);
    for (std::string line; std::getline(in, line); ++lines) {
        size_t bar = line.find('|');
        std::string name = line.substr(0, bar);
        // stoi stops at the first character after the digits, so further fields on the line are
        // ignored.
        int score = std::stoi(line.substr(bar + 1));
        if (seen.count(name) || !best.count(name) || best.at(name) != score) ++wrong;
        seen[name] = score;
    }
    // The min keeps the unsigned subtraction from wrapping when the board holds more names than
    // were sent.
    size_t missing = best.size() - std::min(best.size(), seen.size());
    if (wrong == 0 && missing == 0 && lines == best.size())
        return fmt::format("ok, {} names", best.size());
    return fmt::format("FAILED: {} wrong, {} missing of {}", wrong, missing, best.size());
}

// The check runs after drive has taken its times, while the server is still up to answer it.
Figures runStore(board::BoardStore& store, const Load& load) {
    board::ServerOptions options;
    options.threads = kThreads;
    testing::RunningBoard board(store, options);
    std::map<std::string, int> best;
    Figures figures = drive(board.port(), load, best);
    figures.check = checkBoard(board, best);
    return figures;
}

// The same pool and timeouts as the board server, answering "OK" at once.
Figures runBare(const Load& load) {
    httplib::Server server;
    // The server takes ownership of the pool and deletes it.
    server.new_task_queue = [] { return new httplib::ThreadPool(kThreads); };
    server.set_keep_alive_timeout(2);
    server.set_keep_alive_max_count(100);
    server.set_tcp_nodelay(true);
    // Handled ends the request before routing, so any path gets the same answer.
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_content("OK", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Binding comes before the thread starts, because drive needs the port.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    std::map<std::string, int> best;
    Figures figures = drive(port, load, best);
    // stop makes listen_after_bind return; without it the join would wait forever.
    server.stop();
    serving.join();
    return figures;
}

// The ratio tells how many times slower than bare a server is: 60000 against 20000 requests/s
// prints 3.000, and bare against itself 1.000.
void print(const char* name, const Figures& f, const Figures& bare) {
    fmt::print("{:<8} {:>11.0f} {:>9.2f} {:>9.2f} {:>9} {:>10.3f}   {}\n", name,
               f.requestsPerSecond, f.p50, f.p99, f.failures,
               bare.requestsPerSecond / f.requestsPerSecond, f.check);
}

}  // namespace

int main(int argc, char** argv) {
    Load load;
    // Options are read in pairs, so a last one without a value is ignored; a value that is no
    // number becomes 0 and is raised to 1.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--clients") == 0)
            load.clients = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--requests") == 0)
            load.requests = std::max(1, std::atoi(argv[i + 1]));
    }
    fmt::print("{} clients x {} requests, {} server threads, on loopback\n", load.clients,
               load.requests, kThreads);
    fmt::print("{:<8} {:>11} {:>9} {:>9} {:>9} {:>10}   {}\n", "server", "requests/s", "p50 ms",
               "p99 ms", "failed", "bare/this", "board afterwards");
    // Runs first because every later row is divided into its figures.
    Figures bare = runBare(load);
    print("bare", bare, bare);

    auto folder = std::filesystem::temp_directory_path() / fmt::format("bench-board-{}", getpid());
    std::filesystem::create_directories(folder);
    {
        // The inner scope destroys the store before its folder is removed.
        board::SqliteStore sqlite(folder / "board.sqlite", 10000, kThreads);
        print("sqlite", runStore(sqlite, load), bare);
    }
    std::filesystem::remove_all(folder);

    // Declared before the store that connects to it, so it is destroyed after that store.
    testing::RedisProcess redis;
    if (!redis.running()) {
        fmt::print("redis    skipped: {}\n", redis.failure());
        return 0;
    }
    board::RedisStore store("127.0.0.1", redis.port(), 10000, kThreads);
    print("redis", runStore(store, load), bare);
    return 0;
}
