#include "engine/storage/atomic_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace skidline::engine {

namespace {

std::string errorText(int error) {
    return std::strerror(error);
}

constexpr int kMaxAsideCopies = 99;

// "<name>.bad" for the first copy, "<name>.bad.2" and on for later ones.
std::filesystem::path asideName(const std::filesystem::path& file, int number) {
    std::filesystem::path aside = file;
    aside += number == 1 ? std::string(".bad") : fmt::format(".bad.{}", number);
    return aside;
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

FileContents readWholeFile(const std::filesystem::path& file, size_t maxBytes) {
    // Opened without waiting, so a pipe cannot hold the game up; what was opened is checked
    // before anything is read from it.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {FileContents::Outcome::Absent, {}, {}};
        return {FileContents::Outcome::Failed, {}, errorText(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {FileContents::Outcome::Failed,
                {},
                S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file"};
    }
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            int error = errno;
            ::close(fd);
            return {FileContents::Outcome::Failed, {}, errorText(error)};
        }
        if (got == 0) break;
        if (text.size() + static_cast<size_t>(got) > maxBytes) {
            ::close(fd);
            return {
                FileContents::Outcome::Failed, {}, fmt::format("larger than {} bytes", maxBytes)};
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return {FileContents::Outcome::Read, std::move(text), {}};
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

std::optional<std::filesystem::path> moveAsideAsDamaged(const std::filesystem::path& file,
                                                        std::string_view reason, Log& log) {
    std::string error = "every name for a copy is taken";
    for (int number = 1; number <= kMaxAsideCopies; ++number) {
        std::filesystem::path aside = asideName(file, number);
        // Never over anything already there, whatever it is.
        if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            log.say("{} cannot be used ({}); kept as {}", file.string(), reason, aside.string());
            return aside;
        }
        if (errno != EEXIST) {
            error = errorText(errno);
            break;
        }
    }
    log.say("{} cannot be used ({}) and could not be moved aside: {}", file.string(), reason,
            error);
    return std::nullopt;
}

std::optional<std::filesystem::path> keepCopyAside(const std::filesystem::path& file) {
    for (int number = 1; number <= kMaxAsideCopies; ++number) {
        std::filesystem::path aside = asideName(file, number);
        std::error_code error;
        // copy_file without overwriting fails on any name already taken.
        if (std::filesystem::copy_file(file, aside, std::filesystem::copy_options::none, error))
            return aside;
        if (error != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace skidline::engine
