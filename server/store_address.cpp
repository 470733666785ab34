#include "store_address.h"

#include "redis_store.h"
#include "sqlite_store.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>

namespace skidline::board {

std::filesystem::path defaultBoardFile() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset. With neither set, the path is relative to the working
    // directory.
    std::filesystem::path folder = dataHome && *dataHome ? std::filesystem::path(dataHome)
                                   : home && *home ? std::filesystem::path(home) / ".local/share"
                                                   : std::filesystem::path(".");
    return folder / "skidline" / "board.sqlite";
}

std::unique_ptr<BoardStore> openStore(const std::string& address, size_t maxEntries,
                                      size_t connections) {
    constexpr std::string_view kRedis = "redis://", kSqlite = "sqlite:";
    if (address.starts_with(kRedis)) {
        std::string hostPort = address.substr(kRedis.size());
        if (!hostPort.empty() && hostPort.back() == '/') hostPort.pop_back();
        size_t colon = hostPort.rfind(':');
        // Starting at 0 matters: from_chars leaves it unchanged for an empty or overflowing port,
        // and the port <= 0 test then refuses the address.
        int port = 0;
        const char* end = hostPort.data() + hostPort.size();
        if (colon == std::string::npos || colon == 0 ||
            std::from_chars(hostPort.data() + colon + 1, end, port).ptr != end || port <= 0 ||
            port > 65535)
            throw StoreError("a redis store is given as redis://HOST:PORT");
        return std::make_unique<RedisStore>(hostPort.substr(0, colon), port, maxEntries,
                                            connections);
    }
    std::filesystem::path file =
        address.starts_with(kSqlite) ? address.substr(kSqlite.size()) : address;
    if (file.empty()) throw StoreError("a sqlite store needs a file name");
    std::error_code error;
    // A bare file name has no folder to make. An existing folder is not an error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        throw StoreError(fmt::format("cannot make the folder {}: {}", file.parent_path().string(),
                                     error.message()));
    return std::make_unique<SqliteStore>(file, maxEntries, connections);
}

}  // namespace skidline::board
