#include "engine/storage/record_file.h"

#include "engine/storage/atomic_file.h"

#include <fmt/format.h>

#include <string_view>

namespace skidline::engine {

RecordFile::RecordFile(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}

namespace {

// Deeper than `most` levels of [ and { outside strings. Checked before parsing, so no bound
// ever depends on how the parser or the writer recurse.
bool nestsDeeperThan(std::string_view text, int most) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

RecordFile::LoadResult RecordFile::load() {
    fields_ = nlohmann::json::object();
    keptAs_.reset();
    mustNotOverwrite_ = false;
    // Moved aside rather than left, so the next save cannot overwrite what may still be the
    // player's data; when it cannot be moved, saves are refused instead.
    auto damaged = [this](std::string_view reason) {
        keptAs_ = moveAsideAsDamaged(file_, reason, log_);
        mustNotOverwrite_ = !keptAs_;
        return LoadResult::Damaged;
    };
    FileContents contents = readWholeFile(file_);
    switch (contents.outcome) {
        case FileContents::Outcome::Absent:
            return LoadResult::Absent;
        case FileContents::Outcome::Failed:
            return damaged(contents.error);
        case FileContents::Outcome::Read:
            break;
    }
    if (nestsDeeperThan(contents.text, kMaxDepth))
        return damaged(fmt::format("nested deeper than {} levels", kMaxDepth));
    auto parsed = nlohmann::json::parse(contents.text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object())
        return damaged(parsed.is_discarded() ? "not JSON" : "not a JSON object");
    fields_ = std::move(parsed);
    return LoadResult::Loaded;
}

bool RecordFile::keepCopyAside() {
    keptAs_ = engine::keepCopyAside(file_);
    mustNotOverwrite_ = !keptAs_;
    return keptAs_.has_value();
}

bool RecordFile::save() const {
    if (mustNotOverwrite_) {
        log_.say("not saving {}: what it holds could not be kept aside", file_.string());
        return false;
    }
    // Compact, so the file is no bigger than its contents need. Text that is not valid UTF-8
    // is written with replacement characters instead of throwing, so a save never fails on
    // what a field holds.
    std::string text = fields_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
