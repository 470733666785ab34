#pragma once
// A key-value record kept in one file as one JSON object: the player's profile. Fields are
// read and changed in memory; save writes the whole record, crash-safely.

#include "engine/system/log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace skidline::engine {

class RecordFile {
  public:
    enum class LoadResult {
        Loaded,   // the file's object is now the record
        Absent,   // no file yet; the record is empty
        Damaged,  // the file could not be read, held no JSON object, or broke a bound (bigger
                  // than 4 MiB, nested deeper than kMaxDepth); it was moved aside (see keptAs,
                  // one console line) and the record is empty
    };

    // Profiles and cabinets are flat; nothing of ours nests this deep.
    static constexpr int kMaxDepth = 64;

    RecordFile(std::filesystem::path file, Log& log);

    // Replaces the record in memory with what the file holds.
    LoadResult load();
    // Writes the whole record, compactly. False with one console line when it cannot; the
    // file then keeps what it held before. A damaged file that could not be moved aside is
    // never saved over: every save then fails until the next load.
    bool save() const;

    // Where the file as last loaded was kept: moved aside when damaged, copied before a
    // repair. Nothing when neither happened or it could not be kept (saving is then refused).
    const std::optional<std::filesystem::path>& keptAs() const { return keptAs_; }
    // Keeps a copy of the file as loaded before a repair is saved over it. False when no copy
    // could be made: saving is then refused, as for a damaged file that stayed in place.
    bool keepCopyAside();

    bool has(const std::string& key) const { return fields_.contains(key); }
    // The field's value; nothing when it is missing.
    std::optional<nlohmann::json> get(const std::string& key) const;
    void set(const std::string& key, nlohmann::json value);
    void erase(const std::string& key) { fields_.erase(key); }
    void clear() { fields_ = nlohmann::json::object(); }

    // The whole record, always a JSON object.
    const nlohmann::json& fields() const { return fields_; }
    const std::filesystem::path& file() const { return file_; }

  private:
    std::filesystem::path file_;
    Log& log_;
    nlohmann::json fields_ = nlohmann::json::object();
    std::optional<std::filesystem::path> keptAs_;
    bool mustNotOverwrite_ = false;  // the file holds what could not be kept elsewhere
};

}  // namespace skidline::engine
