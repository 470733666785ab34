#pragma once
// Named cabinets: small key-value stores, each kept as one JSON object in "<name>.txt" in the
// documents folder (the leaderboard identity "dreamlo", the unlocked "achievements").

#include "engine/storage/record_file.h"
#include "engine/system/log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace skidline::engine {

class Cabinets {
  public:
    Cabinets(std::filesystem::path folder, Log& log);

    // Replaces the cabinet in memory with its file's object. False when the file is absent
    // or cannot be used; one that exists but holds no JSON object is moved aside to
    // "<name>.txt.bad" with one console line. On false the cabinet in memory is unchanged.
    bool load(const std::string& name);
    // An empty cabinet in memory, replacing one of that name.
    void create(const std::string& name);
    // Sets a key, creating the cabinet in memory when there is none of that name.
    void set(const std::string& name, const std::string& key, nlohmann::json value);
    // The key's value; nothing when the cabinet or the key is missing.
    std::optional<nlohmann::json> get(const std::string& name, const std::string& key) const;
    // Keeps the cabinet's file aside as "<name>.txt.bad" (one console line giving `reason`)
    // and drops the cabinet from memory: for a file that is JSON but not what its reader needs.
    void setAside(const std::string& name, std::string_view reason);
    // Writes the whole cabinet to its file. False with one console line when there is no
    // cabinet of that name in memory or it cannot be written (the old file stays whole).
    bool save(const std::string& name);

  private:
    // Cabinet names become file names, so only plain names are taken: letters, digits, '_'
    // and '-'. Anything else gets one console line and false.
    bool isPlainName(const std::string& name) const;
    RecordFile recordFor(const std::string& name) const;

    std::filesystem::path folder_;
    Log& log_;
    std::map<std::string, nlohmann::json> cabinets_;
};

}  // namespace skidline::engine
