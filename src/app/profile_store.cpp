#include "app/profile_store.h"

#include "app/player_data_json.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <vector>

namespace skidline::app {

ProfileStore::ProfileStore(std::filesystem::path file, engine::Log& log)
    : log_(log), record_(std::move(file), log) {}

PlayerData ProfileStore::open() {
    using Result = engine::RecordFile::LoadResult;
    Result result = record_.load();
    unreadable_ = result == Result::Damaged;
    const std::string name = record_.file().filename().string();
    if (unreadable_) log_.say("{} could not be read; starting with a new profile", name);
    if (result == Result::Loaded && hasMusicOn(record_.fields())) {
        std::vector<std::string> repairs;
        PlayerData data = fromJson(record_.fields(), &repairs);
        if (!repairs.empty()) {
            // The next save writes the repaired values over the file: what it held first is
            // kept, or the file is not written at all.
            const bool kept = record_.keepCopyAside();
            log_.say("{}: repaired {}; {}", name, fmt::join(repairs, ", "),
                     kept ? "the file as it was is kept as " + record_.keptAs()->filename().string()
                          : std::string("no copy could be kept, so it will not be saved over"));
        }
        return data;
    }
    // Defaults overwrite whatever the file held.
    record_.clear();
    return PlayerData{};
}

bool ProfileStore::save(const PlayerData& data) {
    const nlohmann::json fields = toJson(data);
    for (auto& [key, value] : fields.items()) record_.set(key, value);
    return record_.save();
}

}  // namespace skidline::app
