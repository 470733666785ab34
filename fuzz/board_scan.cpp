// The leaderboard's reading of a board answer: any text, however broken, gives entries whose
// fields hold no double quote, shortened names of at most 20 characters, and no crash.

#include "kit/leaderboard/board_scan.h"
#include "engine/ui/utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace skidline;
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : kit::leaderboard::scanBoard(answer)) {
        for (const std::string* field : {&entry.score, &entry.name, &entry.id})
            if (field->find('"') != std::string::npos) std::abort();
        if (engine::ui::utf8Count(entry.name) > kit::leaderboard::kLongestShownName) std::abort();
    }
    return 0;
}
