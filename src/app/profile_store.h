#pragma once
// The profile's file, "playerData.txt", kept through the engine's record storage. Fields of
// the file that the game does not know are left in it as they were.

#include "app/player_data.h"
#include "engine/storage/record_file.h"
#include "engine/system/log.h"

#include <filesystem>

namespace skidline::app {

class ProfileStore {
  public:
    ProfileStore(std::filesystem::path file, engine::Log& log);

    // Reads the file at start-up. A profile that has `musicOn` is kept as it is
    // (see fromJson for missing fields); no file, a file without `musicOn`, or one that could
    // not be read (moved aside by the storage) gives a new profile with every default.
    PlayerData open();
    // Writes the whole profile. False, with a console line, when it cannot be written; the
    // file then keeps what it held.
    bool save(const PlayerData& data);

    const std::filesystem::path& file() const { return record_.file(); }

  private:
    engine::Log& log_;
    engine::RecordFile record_;
};

}  // namespace skidline::app
