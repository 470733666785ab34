#include "engine/storage/record_file.h"

#include "engine/storage/atomic_file.h"

namespace skidline::engine {

RecordFile::RecordFile(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}

RecordFile::LoadResult RecordFile::load() {
    fields_ = nlohmann::json::object();
    FileContents contents = readWholeFile(file_);
    switch (contents.outcome) {
        case FileContents::Outcome::Absent:
            return LoadResult::Absent;
        case FileContents::Outcome::Failed:
            // Moved aside rather than left, so the next save cannot overwrite what may still
            // be the player's data.
            moveAsideAsDamaged(file_, contents.error, log_);
            return LoadResult::Damaged;
        case FileContents::Outcome::Read:
            break;
    }
    auto parsed = nlohmann::json::parse(contents.text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        moveAsideAsDamaged(file_, parsed.is_discarded() ? "not JSON" : "not a JSON object", log_);
        return LoadResult::Damaged;
    }
    fields_ = std::move(parsed);
    return LoadResult::Loaded;
}

bool RecordFile::save() const {
    // Text that is not valid UTF-8 is written with replacement characters instead of
    // throwing, so a save never fails on what a field holds.
    std::string text = fields_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    text += '\n';
    return writeFileAtomically(file_, text, log_);
}

std::optional<nlohmann::json> RecordFile::get(const std::string& key) const {
    auto it = fields_.find(key);
    if (it == fields_.end()) return std::nullopt;
    return *it;
}

void RecordFile::set(const std::string& key, nlohmann::json value) {
    fields_[key] = std::move(value);
}

}  // namespace skidline::engine
