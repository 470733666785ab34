// artgen: paints every image of the game into the asset folder, copies the cartoon typeface
// beside them and writes a contact sheet for review. Same pixels on every run.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app_icon.h"
#include "artwork.h"
#include "buttons.h"
#include "cars.h"
#include "contact_sheet.h"
#include "controls.h"
#include "engine/system/log.h"
#include "glyphs.h"
#include "grounds.h"
#include "markers.h"
#include "obstacles.h"
#include "road_art.h"
#include "screens.h"
#include "typeface.h"

namespace fs = std::filesystem;
using namespace skidline;
using namespace skidline::artgen;

namespace {

// PNG compression is most of the tool's time; the images are independent, so several are
// compressed at once. Each file's bytes do not depend on the order.
void writeAll(const std::vector<std::pair<const Canvas*, fs::path>>& files) {
    // One atomic counter hands out the indices, so each file is claimed by exactly one worker, and
    // a worker that finishes early takes the next.
    std::atomic<size_t> next{0};
    std::mutex failureLock;
    std::string failure;
    auto work = [&] {
        // With 3 files and 8 workers, three claims get 0, 1 and 2; every later claim gets 3 or
        // more and ends that worker's loop.
        for (size_t i = next++; i < files.size(); i = next++) {
            // An exception escaping a thread's function would end the program through
            // std::terminate, so it is kept as text and the worker goes on to the next file.
            try {
                files[i].first->writePng(files[i].second);
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(failureLock);
                failure = e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, so the result is held within 1
    // to 8: 0 gives 1, 4 gives 4 and 16 gives 8.
    unsigned count = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < count; ++i) workers.emplace_back(work);
    // The join must come before failure is read without its lock, and before the locals captured
    // by reference go out of scope.
    for (std::thread& t : workers) t.join();
    if (!failure.empty()) throw std::runtime_error(failure);
}

void copyFont(const fs::path& font, const fs::path& licence, const fs::path& out) {
    fs::create_directories(out / "fonts");
    fs::copy_file(font, out / "fonts" / "cartoon.otf", fs::copy_options::overwrite_existing);
    fs::copy_file(licence, out / "fonts" / "cartoon-LICENSE.txt",
                  fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log log;
    CLI::App app{"Paints the images of Skidline"};
    fs::path out, font, licence = "/usr/share/doc/fonts-comic-neue/copyright";
    app.add_option("--out", out, "asset folder to write into")->required();
    app.add_option("--font", font, "the cartoon typeface (OpenType file)")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("--licence", licence, "the typeface's licence text")->check(CLI::ExistingFile);
    CLI11_PARSE(app, argc, argv);

    try {
        Typeface face(font);
        {
            ArtSet art;
            paintRoadPieces(art);
            paintGrounds(art);
            paintCars(art);
            paintObstacles(art);
            paintMarkers(art);
            paintButtons(art, face);
            paintControls(art, face);
            paintScreens(art, face);
            paintGlyphs(art, face);
            paintAppIcons(art);
            Canvas sheet = contactSheet(art, face);
            // The pairs hold addresses of canvases, not copies, so art and sheet must stay alive
            // and unchanged until writeAll returns.
            std::vector<std::pair<const Canvas*, fs::path>> files;
            files.emplace_back(&sheet, out / "contact_sheet.png");
            for (const Artwork& item : art.items())
                files.emplace_back(&item.canvas, out / item.file);
            // Folders are made up front because an item's file may name a subfolder; the workers
            // then only write.
            for (const auto& file : files) fs::create_directories(file.second.parent_path());
            writeAll(files);
            log.say("artgen: wrote {} images to {}", art.items().size(), out.string());
        }
        // The font is copied last, so a failure while painting or writing skips it and ends with
        // exit code 1.
        copyFont(font, licence, out);
    } catch (const std::exception& e) {
        log.say("artgen: {}", e.what());
        return 1;
    }
    return 0;
}
