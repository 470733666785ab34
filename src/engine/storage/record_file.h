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
        Damaged,  // the file could not be read or held no JSON object; it was moved aside to
                  // "<name>.bad" (one console line) and the record is empty
    };

    RecordFile(std::filesystem::path file, Log& log);

    // Replaces the record in memory with what the file holds.
    LoadResult load();
    // Writes the whole record. False with one console line when it cannot; the file then
    // keeps what it held before.
    bool save() const;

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
};

}  // namespace skidline::engine
