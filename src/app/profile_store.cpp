#include "app/profile_store.h"

#include "app/player_data_json.h"

namespace skidline::app {

ProfileStore::ProfileStore(std::filesystem::path file, engine::Log& log)
    : log_(log), record_(std::move(file), log) {}

PlayerData ProfileStore::open() {
    using Result = engine::RecordFile::LoadResult;
    Result result = record_.load();
    if (result == Result::Damaged)
        log_.say("{} could not be read; starting with a new profile",
                 record_.file().filename().string());
    if (result == Result::Loaded && hasMusicOn(record_.fields())) return fromJson(record_.fields());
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
