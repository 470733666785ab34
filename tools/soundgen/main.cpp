// soundgen: writes the game's sounds (engine hum, click, music) as MP3 files.
//   soundgen --out <assets>/sounds

#include "click.h"
#include "engine/system/log.h"
#include "engine_hum.h"
#include "mp3_writer.h"
#include "music.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <system_error>

namespace {

using namespace skidline::soundgen;

// Returns the process exit code: 0 when every file was written, 1 at the first failure, which is
// logged.
int writeAll(skidline::engine::Log& log, const std::filesystem::path& out) {
    std::error_code error;
    std::filesystem::create_directories(out, error);
    // A folder that already exists is not an error. The error_code overload reports failure here
    // instead of throwing.
    if (error) {
        log.say("soundgen: cannot create {}: {}", out.string(), error.message());
        return 1;
    }
    struct Job {
        const char* file;
        Sound sound;
        Mp3Options options;
    };
    const Mp3Tags music{kMusicTitle, kMusicArtist, kMusicAlbum, "", ""};
    // Building this array synthesises all three sounds before the first file is written. The last
    // option turns on seamless looping, which the click, unlike the other two, does without.
    const Job jobs[] = {
        {"engine.mp3", makeEngineHum(), {96, {"Engine", kMusicArtist, kMusicAlbum}, true}},
        {"click.mp3", makeClick(), {96, {"Click", kMusicArtist, kMusicAlbum}, false}},
        {"music.mp3", makeMusic(), {160, music, true}},
    };
    for (const Job& job : jobs) {
        // Stops at the first problem; files written earlier in the list stay on disk.
        if (auto problem = writeMp3(out / job.file, job.sound, job.options); !problem.empty()) {
            log.say("soundgen: {}", problem);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the game's sounds as MP3 files."};
    std::filesystem::path out;
    app.add_option("--out", out, "folder to write engine.mp3, click.mp3 and music.mp3 into")
        ->required();
    // This macro returns from main itself on a bad command line or on --help, so nothing below
    // runs then.
    CLI11_PARSE(app, argc, argv);
    skidline::engine::Log log;
    return writeAll(log, out);
}
