/*
 * Turns a list of entries into the body of an answer and names the content type that goes with it.
 * formatEntries hands the list to one writer per format, and the three writers share formatDate,
 * so a date reads the same in each. They differ in escaping: JSON and XML escape names and texts
 * here, while the pipe form writes them as they come. No state is kept between calls.
 */
#include "board_answer.h"

#include <fmt/format.h>

#include <ctime>

namespace skidline::board {

namespace {

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += fmt::format("\\u{:04x}", static_cast<int>(c));
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string xmlText(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string jsonEntry(const Entry& e) {
    return fmt::format(R"({{"name":{},"score":{},"seconds":{},"text":{},"date":{}}})",
                       jsonString(e.name), jsonString(std::to_string(e.score)),
                       jsonString(std::to_string(e.seconds)), jsonString(e.text),
                       jsonString(formatDate(e.date)));
}

std::string json(const std::vector<Entry>& entries) {
    if (entries.empty()) return R"({"dreamlo":{"leaderboard":null}})";
    std::string list;
    // A lone entry goes out as a bare object, without the brackets of an array of one, since
    // clients scan for exactly that form.
    if (entries.size() == 1) {
        list = jsonEntry(entries[0]);
    } else {
        list = "[";
        for (size_t i = 0; i < entries.size(); ++i) list += (i ? "," : "") + jsonEntry(entries[i]);
        list += "]";
    }
    return R"({"dreamlo":{"leaderboard":{"entry":)" + list + "}}}";
}

// Nothing is escaped, so a '|' or a line break inside a name would shift the fields. This relies
// on decodeText in the request parser refusing both. An empty list gives an empty string.
std::string pipe(const std::vector<Entry>& entries) {
    std::string out;
    for (const Entry& e : entries)
        out +=
            fmt::format("{}|{}|{}|{}|{}\n", e.name, e.score, e.seconds, e.text, formatDate(e.date));
    return out;
}

std::string xml(const std::vector<Entry>& entries) {
    std::string out = "<dreamlo><leaderboard>";
    for (const Entry& e : entries)
        out += fmt::format(
            "<entry><name>{}</name><score>{}</score><seconds>{}</seconds><text>{}</text>"
            "<date>{}</date></entry>",
            xmlText(e.name), e.score, e.seconds, xmlText(e.text), formatDate(e.date));
    return out + "</leaderboard></dreamlo>";
}

}  // namespace

std::string formatDate(int64_t secondsSince1970) {
    std::time_t time = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    // gmtime_r fills the caller's own buffer, whereas gmtime shares one between threads.
    gmtime_r(&time, &utc);
    // Hours 0 and 12 both read as 12, and 13 reads as 1 PM. Time 0 comes out as "1/1/1970 12:00:00
    // AM".
    int hour = utc.tm_hour % 12 == 0 ? 12 : utc.tm_hour % 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_year + 1900, hour, utc.tm_min, utc.tm_sec,
                       utc.tm_hour < 12 ? "AM" : "PM");
}

std::string formatEntries(Format format, const std::vector<Entry>& entries) {
    switch (format) {
        case Format::Json:
            return json(entries);
        case Format::Pipe:
            return pipe(entries);
        case Format::Xml:
            return xml(entries);
    }
    return {};
}

const char* contentType(Format format) {
    switch (format) {
        case Format::Json:
            return "application/json";
        case Format::Xml:
            return "text/xml";
        case Format::Pipe:
            break;
    }
    return "text/plain";
}

}  // namespace skidline::board
