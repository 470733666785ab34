#pragma once
// Where fuzz targets write their inputs: every input is written to a file and every save is
// flushed to the disk, so in memory when the machine offers a folder there, or the fuzzer
// would wait on the disk.

#include <filesystem>
#include <system_error>

namespace skidline::fuzz {

inline std::filesystem::path scratchRoot() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

}  // namespace skidline::fuzz
