#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace skidline::engine {

namespace {

std::string errorText(int error) {
    return std::strerror(error);
}

// Temporary files are "<name>.tmp.XXXXXX"; ones left by a save that was cut short are
// cleared after the next save that succeeds.
std::string temporaryPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".tmp.";
}

bool writeAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        contents.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes a finished rename survive a power cut. Not every file system can flush a folder; the
// new file is in place either way, so this is best effort.
void flushFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void removeLeftoverTemporaries(const std::filesystem::path& file) {
    std::error_code error;
    std::string prefix = temporaryPrefix(file);
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && entry.is_regular_file(error))
            std::filesystem::remove(entry.path(), error);
    }
}

}  // namespace

FileContents readWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error) && !error)
        return {FileContents::Outcome::Absent, {}, {}};
    if (std::filesystem::is_directory(file, error))
        return {FileContents::Outcome::Failed, {}, "it is a folder"};
    std::ifstream in(file, std::ios::binary);
    if (!in) return {FileContents::Outcome::Failed, {}, errorText(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {FileContents::Outcome::Failed, {}, "read error"};
    return {FileContents::Outcome::Read, std::move(text).str(), {}};
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view contents, Log& log) {
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::string temporary = (folder / temporaryPrefix(file)).string() + "XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        log.say("could not save {}: {}", file.string(), errorText(errno));
        return false;
    }
    // fsync before the rename: otherwise a crash soon after could leave the new name pointing
    // at blocks never written.
    bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    int error = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written || ::rename(temporary.c_str(), file.c_str()) != 0) {
        if (written) error = errno;
        ::unlink(temporary.c_str());
        log.say("could not save {}: {}", file.string(), errorText(error));
        return false;
    }
    flushFolder(folder);
    removeLeftoverTemporaries(file);
    return true;
}

bool moveAsideAsDamaged(const std::filesystem::path& file, std::string_view reason, Log& log) {
    std::filesystem::path aside = file;
    aside += ".bad";
    std::error_code error;
    // rename replaces an older .bad in one step.
    std::filesystem::rename(file, aside, error);
    if (error) {
        log.say("{} cannot be used ({}) and could not be moved aside: {}", file.string(), reason,
                error.message());
        return false;
    }
    log.say("{} cannot be used ({}); kept as {}", file.string(), reason, aside.string());
    return true;
}

}  // namespace skidline::engine
