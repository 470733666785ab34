/*
 * Measures text in one font at one size and cuts it to a given width. The cutting code asks
 * width() about candidate strings, so its results follow the loaded font, or a per-character
 * estimate when font_ is null. wrap() splits the text at line breaks, passes the paragraphs to
 * wrapParagraph() and applies the line limit to the combined result. Cut positions come from the
 * UTF-8 helpers, so a multi-byte character stays whole.
 */
#include "engine/ui/text_layout.h"

#include "engine/ui/utf8.h"

#include <sstream>

namespace skidline::engine::ui {

namespace {

// Average glyph advance and line height as fractions of the size, close to the game's
// rounded typeface, for laying out without a font.
constexpr float kEstimatedAdvance = 0.55f;
constexpr float kEstimatedLineHeight = 1.2f;
const std::string kEllipsis = "...";

}  // namespace

TextLayout::TextLayout(Resources& resources, const std::string& fontName, int size)
    : font_(resources.font(fontName, size)), size_(size) {}

float TextLayout::width(const std::string& text) const {
    if (font_) {
        float w = 0, h = 0;
        font_->measure(text, w, h);
        return w;
    }
    // Counts characters, not bytes: 8 characters at size 20 give 0.55 * 160 = 88, accented or not.
    return kEstimatedAdvance * static_cast<float>(size_ * utf8Count(text));
}

float TextLayout::lineHeight() const {
    if (font_) {
        float w = 0, h = 0;
        font_->measure("Ag", w, h);
        if (h > 0) return h;
    }
    return kEstimatedLineHeight * static_cast<float>(size_);
}

std::shared_ptr<Text> TextLayout::makeText(std::string text, Color color) const {
    auto shown = Text::make(font_, std::move(text));
    shown->color = color;
    return shown;
}

std::vector<std::string> TextLayout::wrap(const std::string& text, float maxWidth,
                                          size_t maxLines) const {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    bool cut = false;
    while (std::getline(paragraphs, paragraph)) {
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        for (auto& line : wrapParagraph(paragraph, maxWidth)) {
            // Reached only when a further line exists, so text of exactly maxLines lines gets no
            // dots.
            if (lines.size() == maxLines) {
                cut = true;
                break;
            }
            lines.push_back(std::move(line));
        }
        if (cut) break;
    }
    // getline yields nothing for empty text, yet callers are promised a line.
    if (lines.empty()) lines.emplace_back();
    if (cut) {
        // Characters go until the dots fit too. If the dots alone are too wide, the line is still
        // "...".
        std::string& last = lines.back();
        while (!last.empty() && width(last + kEllipsis) > maxWidth) utf8PopBack(last);
        last += kEllipsis;
    }
    return lines;
}

std::vector<std::string> TextLayout::wrapParagraph(const std::string& paragraph,
                                                   float maxWidth) const {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream words(paragraph);
    std::string word;
    while (words >> word) {
        std::string candidate = line.empty() ? word : line + " " + word;
        if (width(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) lines.push_back(std::move(line));
        line.clear();
        // A word wider than the whole line is split between characters.
        while (width(word) > maxWidth) {
            // At an estimated 11 per character and a maxWidth of 35, "abcdefg" gives "abc" and
            // "def", and "g" is left over.
            size_t end = 0;
            size_t next = utf8CharLength(word, 0);
            while (next < word.size() && width(word.substr(0, next)) <= maxWidth) {
                end = next;
                next += utf8CharLength(word, next);
            }
            if (end == 0) end = utf8CharLength(word, 0);  // not even one character fits
            lines.push_back(word.substr(0, end));
            word.erase(0, end);
        }
        // The leftover opens the next line, so following words can still join it.
        line = word;
    }
    // A blank paragraph yields one empty line, which keeps blank lines in the wrapped text.
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}

std::string TextLayout::tailThatFits(const std::string& text, float maxWidth) const {
    if (width(text) <= maxWidth) return text;
    // Grow the tail one character at a time from the end until the next would not fit.
    size_t start = text.size();
    while (start > 0) {
        size_t previous = utf8LastCharStart(std::string_view(text).substr(0, start));
        if (width(text.substr(previous)) > maxWidth) break;
        start = previous;
    }
    return text.substr(start);
}

}  // namespace skidline::engine::ui
