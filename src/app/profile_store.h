#pragma once
// The profile's file, "playerData.txt", kept through the engine's record storage. Fields of
// the file that the game does not know are left in it as they were.

#include "app/player_data.h"
#include "engine/storage/record_file.h"
#include "engine/system/log.h"

#include <filesystem>
#include <optional>

namespace skidline::app {

class ProfileStore {
  public:
    ProfileStore(std::filesystem::path file, engine::Log& log);

    // Reads the file at start-up. A profile that has `musicOn` is kept as it is, with the
    // repairs of fromJson; when anything was repaired the file as it was is kept aside first,
    // with one console line. No file, a file without `musicOn`, or one that could not be read
    // (moved aside by the storage) gives a new profile with every default.
    PlayerData open();
    // Writes the whole profile. False, with a console line, when it cannot be written; the
    // file then keeps what it held. A file that could not be kept aside is never written.
    bool save(const PlayerData& data);

    // Whether the last open found a file it could not read: the player starts afresh.
    bool wasUnreadable() const { return unreadable_; }
    // Where the file as last opened was kept, when it was (unreadable, or before a repair).
    const std::optional<std::filesystem::path>& keptAs() const { return record_.keptAs(); }

    const std::filesystem::path& file() const { return record_.file(); }

  private:
    engine::Log& log_;
    engine::RecordFile record_;
    bool unreadable_ = false;
};

}  // namespace skidline::app
