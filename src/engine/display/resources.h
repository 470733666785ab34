#pragma once
// Images and fonts, loaded once per file and shared. An image's size is read from its file at
// once, so natural sizes and text metrics are the same on every platform (headless too); its
// pixels are decoded only when a renderer first draws it, and let go once the renderer has its
// own copy. A platform that never draws never decodes, and a screen's first frame waits only
// for what it shows.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace skidline::engine {

class Log;

class Texture {
  public:
    ~Texture();
    // Takes over pixels made elsewhere (a captured frame): an SDL_Surface in
    // SDL_PIXELFORMAT_ARGB8888. `name` stands where a file's path would.
    static std::shared_ptr<Texture> adopt(void* surface, std::string name);
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& path() const { return path_; }  // as asked for, under the asset root
    // Platform-private: the decoded SDL_Surface (SDL_PIXELFORMAT_ARGB8888), decoded from the
    // file on first use (nullptr when it cannot be), and a renderer's cache slot.
    void* surface() const;
    std::shared_ptr<void> rendererData;
    // Lets go of the decoded pixels once a renderer holds its own copy; an image from a file
    // decodes them again if ever asked. Adopted pixels are kept.
    void releasePixels() const;
    bool decoded() const { return surface_ != nullptr; }

  private:
    friend class Resources;
    std::string path_;
    std::filesystem::path file_;  // empty for adopted pixels
    int width_ = 0, height_ = 0;
    mutable void* surface_ = nullptr;
};

class Font {
  public:
    ~Font();
    const std::string& name() const { return name_; }
    int size() const { return size_; }
    // Width and height of one line of text in content units.
    void measure(const std::string& text, float& width, float& height) const;
    void* handle() const { return handle_; }  // platform-private: the TTF_Font

  private:
    friend class Resources;
    std::string name_;
    int size_ = 0;
    void* handle_ = nullptr;
    // Keeps the font library up until the last font is closed, even past Resources.
    std::shared_ptr<void> library_;
};

class Resources {
  public:
    Resources(Log& log, std::filesystem::path assetRoot);
    ~Resources();

    const std::filesystem::path& assetRoot() const { return root_; }
    // A path relative to the asset root ("Images/car10.png"). nullptr, with one console line
    // naming the file, when it is missing or unreadable.
    std::shared_ptr<Texture> image(const std::string& relativePath);
    // Fonts by name: "cartoon" is fonts/cartoon.otf under the asset root; any other name is
    // looked up as fonts/<name>.ttf then .otf. nullptr with a console line when missing.
    std::shared_ptr<Font> font(const std::string& name, int size);
    // The images still in use, and the bytes of their pixels: all of them (what a renderer
    // holds once it has drawn them all) and those decoded here.
    struct Usage {
        size_t count = 0, decoded = 0, bytes = 0, allBytes = 0;
    };
    Usage imageUsage() const;
    // Fails loudly: for fonts the game cannot run without, checked once at start.
    bool hasFont(const std::string& name) const;

  private:
    Log& log_;
    std::filesystem::path root_;
    std::map<std::string, std::weak_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<Texture>> failed_;  // remember misses, say once
    std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts_;
    std::shared_ptr<void> fontLibrary_;
};

}  // namespace skidline::engine
