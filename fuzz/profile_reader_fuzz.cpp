// The profile reader as start-up runs it: whatever bytes "playerData.txt" holds, open it and
// save it again. Nothing may crash, hang or grow, and every reader must then see sound values.

#include "app/player_data.h"
#include "app/player_data_json.h"
#include "app/profile_store.h"
#include "engine/system/log.h"

#include <stdlib.h>

#include <cstddef>
#include "scratch_root.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace skidline;

using fuzz::scratchRoot;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "profile fuzz: %s\n", what);
    abort();
}

// A folder of its own for the run, removed when the fuzzer exits.
struct Scratch {
    Scratch() {
        std::string pattern = (scratchRoot() / "skidline-fuzz-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr, "no scratch folder");
        path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& scratch() {
    static const Scratch folder;
    return folder.path;
}

void checkSound(const app::PlayerData& data) {
    for (const auto* ratings : {&data.acc, &data.spd, &data.brk})
        for (int rating : ratings->items())
            require(rating >= app::kLeastRating && rating <= app::kMostRating, "rating");
    require(data.coins >= 0 && data.coins <= app::kMostCoins, "coins");
    require(data.chosen >= 1 && data.chosen <= static_cast<int>(app::kCarCount), "chosen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // A log per input: one kept across inputs would grow, and the fuzzer would take that for
    // a leak to look into after every input.
    engine::Log log;
    log.setEcho(false);
    const fs::path file = scratch() / "playerData.txt";
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(scratch(), ignored)) fs::remove(entry, ignored);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));

    app::ProfileStore store(file, log);
    app::PlayerData data = store.open();
    checkSound(data);
    require(store.save(data), "the start-up save failed");
    // Written compactly from what was read: never much more than was there (a number may be
    // written longer than it was given, as 1e15 is).
    require(fs::file_size(file) <= 5 * size + 8192, "the saved profile grew");

    // A second start reads back what the first wrote, needing no repair.
    app::ProfileStore again(file, log);
    require(app::toJson(again.open()) == app::toJson(data), "a saved profile reads back changed");
    require(!again.keptAs(), "a saved profile needed a repair");
    return 0;
}
