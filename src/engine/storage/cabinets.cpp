/*
 * Holds JSON objects by name in memory and uses a new RecordFile for each load or save, so nothing
 * reaches the disk until save is called. Names are checked only where a file is involved; create,
 * set and get work purely in memory.
 */
#include "engine/storage/cabinets.h"

#include "engine/storage/atomic_file.h"

#include <algorithm>
#include <cctype>

namespace skidline::engine {

Cabinets::Cabinets(std::filesystem::path folder, Log& log)
    : folder_(std::move(folder)), log_(log) {}

bool Cabinets::isPlainName(const std::string& name) const {
    bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative char values, hence the cast. A name such as "a/b"
        // fails at the slash, so the path stays directly inside folder_.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
    if (!plain) log_.say("\"{}\" is not a cabinet name (letters, digits, _ and - only)", name);
    return plain;
}

RecordFile Cabinets::recordFor(const std::string& name) const {
    return RecordFile(folder_ / (name + ".txt"), log_);
}

bool Cabinets::load(const std::string& name) {
    if (!isPlainName(name)) return false;
    RecordFile record = recordFor(name);
    if (record.load() != RecordFile::LoadResult::Loaded) return false;
    cabinets_[name] = record.fields();
    return true;
}

void Cabinets::create(const std::string& name) {
    cabinets_[name] = nlohmann::json::object();
}

void Cabinets::set(const std::string& name, const std::string& key, nlohmann::json value) {
    // Leaves an existing cabinet as it is, so its other keys survive.
    auto [it, created] = cabinets_.try_emplace(name, nlohmann::json::object());
    it->second[key] = std::move(value);
}

std::optional<nlohmann::json> Cabinets::get(const std::string& name, const std::string& key) const {
    auto cabinet = cabinets_.find(name);
    if (cabinet == cabinets_.end()) return std::nullopt;
    auto value = cabinet->second.find(key);
    if (value == cabinet->second.end()) return std::nullopt;
    return *value;
}

void Cabinets::setAside(const std::string& name, std::string_view reason) {
    if (!isPlainName(name)) return;
    cabinets_.erase(name);
    moveAsideAsDamaged(folder_ / (name + ".txt"), reason, log_);
}

bool Cabinets::save(const std::string& name) {
    if (!isPlainName(name)) return false;
    auto cabinet = cabinets_.find(name);
    if (cabinet == cabinets_.end()) {
        log_.say("no cabinet \"{}\" to save", name);
        return false;
    }
    RecordFile record = recordFor(name);
    // The record starts empty and is not loaded first, so the file ends up with just the keys in
    // memory: if it held a and b, then create, set of a and save leave only a.
    for (const auto& [key, value] : cabinet->second.items()) record.set(key, value);
    return record.save();
}

}  // namespace skidline::engine
