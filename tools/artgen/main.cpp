// artgen: paints every image of the game into the asset folder, copies the cartoon typeface
// beside them and writes a contact sheet for review. Same pixels on every run.

#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>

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
            for (const Artwork& item : art.items()) item.canvas.writePng(out / item.file);
            Canvas sheet = contactSheet(art, face);
            sheet.writePng(out / "contact_sheet.png");
            log.say("artgen: wrote {} images to {}", art.items().size(), out.string());
        }
        copyFont(font, licence, out);
    } catch (const std::exception& e) {
        log.say("artgen: {}", e.what());
        return 1;
    }
    return 0;
}
