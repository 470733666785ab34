// trackgen: builds the five tracks from their layouts.
//
//   trackgen --layouts tools/trackgen/layouts --out assets/levels     regenerate the level files
//   trackgen --layouts tools/trackgen/layouts --previews DIR          draw a picture per track
//   add --draft while authoring to see a track whose counts are not right yet

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "engine/system/log.h"
#include "trackgen/generator.h"
#include "trackgen/level_writer.h"
#include "trackgen/preview.h"
#include "trackgen/track_catalogue.h"

namespace fs = std::filesystem;
using namespace skidline;

namespace {

// Binary mode keeps "\n" as it is on Windows, so the files are the same bytes on every platform. A
// stream that failed to open also fails the test after the write, so one check covers both cases.
void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// An empty path means the option was not given, and run() decides by that which outputs to make.
struct Options {
    fs::path layouts, out, previews;
    int only = 0;  // one track while authoring; 0 for all
    bool draft = false, quiet = false, trace = false;
    std::vector<double> focus;  // x, y, side
};

// Writes the level files first, then goes through the chosen tracks for reports, traces and
// pictures. Failures leave as exceptions, which main() turns into an exit code of 1.
int run(engine::Log& log, const Options& o) {
    if (!o.out.empty()) {
        fs::create_directories(o.out);
        // With one track chosen, only its level file and the shared asset table are written, and
        // the files of the other tracks stay as they are. The draft switch matters only in this
        // branch, since levelFiles() is not passed it.
        if (o.only > 0) {
            std::vector<std::string> problems;  // a draft is written with its problems listed below
            auto level =
                trackgen::buildTrack(o.layouts, o.only, o.draft ? &problems : nullptr).level;
            writeFile(o.out / (std::string(level.track->level) + ".json"),
                      trackgen::levelText(level));
            writeFile(o.out / "assets.json", trackgen::assetTableText());
        } else {
            for (auto& [name, text] : trackgen::levelFiles(o.layouts))
                writeFile(o.out / name, text);
        }
        log.say("trackgen: wrote the level files into {}", o.out.string());
    }
    if (!o.previews.empty()) fs::create_directories(o.previews);
    // The loop below builds the tracks again for their report or picture. With neither wanted it
    // is skipped, and the trace with it.
    if (o.previews.empty() && o.quiet) return 0;
    for (auto& track : trackgen::kTracks) {
        if (o.only > 0 && track.number != o.only) continue;
        // Stays empty without --draft, because buildTrack() then gets a null pointer instead of
        // this list.
        std::vector<std::string> problems;
        trackgen::BuiltTrack built =
            trackgen::buildTrack(o.layouts, track.number, o.draft ? &problems : nullptr);
        if (!o.quiet)
            for (auto& line : trackgen::describe(built)) log.line(line);
        for (auto& p : problems) log.say("  draft: {}", p);
        if (o.trace) {
            // Steps are numbered from 1 here, so the first entry of stepEnds prints as step 1.
            for (size_t i = 0; i < built.plan.stepEnds.size(); ++i) {
                const auto& end = built.plan.stepEnds[i];
                log.say("  step {:3}: ends at {:8.1f} {:8.1f} heading {:3.0f}", i + 1, end.centre.x,
                        end.centre.y, end.rotation);
            }
            std::string line = "  centre line:";
            for (auto& p : built.plan.centreLine) line += fmt::format(" {:.0f},{:.0f}", p.x, p.y);
            log.line(line);
        }
        // The focus holds either three numbers or none; with none, a default Focus is passed.
        if (!o.previews.empty())
            trackgen::writePreview(built, o.previews / (std::string(track.level) + ".png"),
                                   o.focus.size() == 3
                                       ? trackgen::Focus{o.focus[0], o.focus[1], o.focus[2]}
                                       : trackgen::Focus{});
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds the five tracks of Skidline from their layouts"};
    Options o;
    app.add_option("--layouts", o.layouts, "folder of trackN.json layouts")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--out", o.out, "write assets.json and levelN.json into this folder");
    app.add_option("--previews", o.previews, "draw levelN.png pictures into this folder");
    // The range is checked only when the option is given, so leaving it out keeps the 0 that
    // stands for all tracks.
    app.add_option("--track", o.only, "only this track (1 to 5), while authoring")
        ->check(CLI::Range(1, 5));
    app.add_flag("--draft", o.draft,
                 "go on past wrong counts, listing them (with --track, --out writes the draft)");
    app.add_flag("--quiet", o.quiet, "no report of how each track compares with its design");
    app.add_flag("--trace", o.trace, "list where each layout step ends and the centre line");
    app.add_option("--focus", o.focus, "previews of only the square X Y SIDE, while authoring")
        ->expected(3);
    // On a parse error, or after --help, this macro prints the message and returns from main()
    // with CLI11's exit code, so nothing below runs.
    CLI11_PARSE(app, argc, argv);

    engine::Log log;
    // Catches what run() throws, such as a folder that cannot be created or the error from
    // writeFile(), so that it ends as a logged message.
    try {
        return run(log, o);
    } catch (const std::exception& e) {
        log.say("trackgen: {}", e.what());
        return 1;
    }
}
