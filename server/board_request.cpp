/*
 * Turns a raw request path into a BoardRequest, or into a RequestError with the status and reason
 * to send back. The path is split first, then the shape of the code picks the branch: a private
 * code leads to parseWrite, a public one to parseRead. Names and texts are decoded and checked by
 * decodeText, numbers by parseNumber. Nothing here asks whether the board exists, and the date of
 * an added entry is left for the caller to set.
 */
#include "board_request.h"

#include "board_codes.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

namespace skidline::board {

namespace {

// Empty parts are kept, so positions stay fixed: "/lb/X/json" gives "", "lb", "X", "json". The
// parts are views into the path and must not outlive it.
std::vector<std::string_view> splitParts(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (true) {
        size_t slash = path.find('/', begin);
        parts.push_back(
            path.substr(begin, slash == std::string_view::npos ? slash : slash - begin));
        if (slash == std::string_view::npos) return parts;
        begin = slash + 1;
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> percentDecode(std::string_view part) {
    std::string out;
    for (size_t i = 0; i < part.size(); ++i) {
        if (part[i] != '%') {
            out += part[i];
            continue;
        }
        // Both digits must lie inside the part: "%4" is refused, "%41" gives 'A'. The output is
        // not scanned again, so "%2541" ends as the text "%41".
        if (i + 2 >= part.size()) return std::nullopt;
        int high = hexValue(part[i + 1]), low = hexValue(part[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool isUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // The leading bits tell the length: 110 means two bytes, 1110 three, 11110 four. A
        // continuation byte in this place matches none of them and gives 0, which is refused
        // below.
        size_t length = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07
        // for four. The bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
        uint32_t point = length == 1 ? c : c & (0x7f >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 2) return false;
            point = (point << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
        static constexpr uint32_t kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The bytes C0 AF would decode to 0x2F, a '/', but two-byte forms start at 0x80, so they
        // are refused.
        if (point < kLowest[length] || (point >= 0xd800 && point <= 0xdfff) || point > 0x10ffff)
            return false;
        i += length;
    }
    return true;
}

// A name or a text after decoding; `what` names it in the reason.
std::variant<std::string, RequestError> decodeText(std::string_view part, std::string_view what,
                                                   bool mayBeEmpty) {
    // Decoding comes before the checks, so "%7C" is refused just as a plain '|' is, and the size
    // limit counts decoded bytes, not characters.
    auto text = percentDecode(part);
    if (!text) return RequestError{400, fmt::format("{} has a broken percent escape", what)};
    if (text->empty() && !mayBeEmpty) return RequestError{400, fmt::format("{} is empty", what)};
    if (text->size() > kMaxTextBytes)
        return RequestError{400, fmt::format("{} is longer than {} bytes", what, kMaxTextBytes)};
    for (unsigned char c : *text) {
        // The loop variable is unsigned for the range test below; the message casts it back
        // because fmt would print an unsigned char as a number.
        if (c == '/' || c == '|' || c == '*')
            return RequestError{400,
                                fmt::format("{} may not hold '{}'", what, static_cast<char>(c))};
        if (c < 0x20 || c == 0x7f)
            return RequestError{400, fmt::format("{} may not hold control characters", what)};
    }
    if (!isUtf8(*text)) return RequestError{400, fmt::format("{} is not UTF-8", what)};
    return *text;
}

// A whole number from 0 to `limit`, digits only.
std::optional<int64_t> parseNumber(std::string_view part, int64_t limit) {
    // Ten digits stay below 10^10, so the sum cannot overflow int64_t. Leading zeros count towards
    // the ten: "007" is 7, but eleven zeros are refused. A limit of more than ten digits would
    // need this bound raised too.
    if (part.empty() || part.size() > 10) return std::nullopt;
    int64_t value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > limit) return std::nullopt;
    return value;
}

RequestError badNumber(std::string_view what) {
    return RequestError{400,
                        fmt::format("{} must be a whole number from 0 to {}", what, kMaxNumber)};
}

RequestError unknownRequest() {
    return RequestError{404, "no such request"};
}

std::variant<BoardRequest, RequestError> parseWrite(BoardRequest request,
                                                    const std::vector<std::string_view>& parts) {
    // parseBoardRequest has made sure of at least four parts, so this index is valid; extra counts
    // what follows the verb.
    std::string_view verb = parts[3];
    size_t extra = parts.size() - 4;
    if (verb == "clear") {
        if (extra != 0) return unknownRequest();
        request.action = Action::Clear;
        return request;
    }
    if (verb == "delete") {
        if (extra != 1) return RequestError{400, "delete takes exactly a name"};
        auto name = decodeText(parts[4], "name", false);
        if (auto* error = std::get_if<RequestError>(&name)) return *error;
        request.action = Action::Delete;
        request.entry.name = std::get<std::string>(name);
        return request;
    }
    if (verb != "add") return unknownRequest();
    // Parts 4 and 5 are the name and the score, 6 the seconds and 7 the text. Seconds or text left
    // out keep the values a new Entry starts with.
    if (extra < 2 || extra > 4)
        return RequestError{400, "add takes a name, a score and at most seconds and a text"};
    auto name = decodeText(parts[4], "name", false);
    if (auto* error = std::get_if<RequestError>(&name)) return *error;
    request.action = Action::Add;
    request.entry.name = std::get<std::string>(name);
    auto score = parseNumber(parts[5], kMaxNumber);
    if (!score) return badNumber("score");
    request.entry.score = *score;
    if (extra >= 3) {
        auto seconds = parseNumber(parts[6], kMaxNumber);
        if (!seconds) return badNumber("seconds");
        request.entry.seconds = *seconds;
    }
    if (extra == 4) {
        // The text may be empty, unlike a name: "/add/N/5/7//" loses one slash at the end and
        // still has an empty eighth part.
        auto text = decodeText(parts[7], "text", true);
        if (auto* error = std::get_if<RequestError>(&text)) return *error;
        request.entry.text = std::get<std::string>(text);
    }
    return request;
}

// "json", "pipe-seconds-asc", ...: the format, then at most one sort key, then "-asc".
bool parseListVerb(std::string_view verb, BoardRequest& request) {
    // Cuts the word off the front of verb if it is there. "json-seconds-asc" shrinks to
    // "-seconds-asc", then "-asc", then nothing.
    auto take = [&verb](std::string_view word) {
        if (!verb.starts_with(word)) return false;
        verb.remove_prefix(word.size());
        return true;
    };
    if (take("json"))
        request.format = Format::Json;
    else if (take("pipe"))
        request.format = Format::Pipe;
    else if (take("xml"))
        request.format = Format::Xml;
    else
        return false;
    if (take("-seconds"))
        request.order.key = SortKey::Seconds;
    else if (take("-date"))
        request.order.key = SortKey::Date;
    if (take("-asc")) request.order.ascending = true;
    // Leftovers mean an unknown verb: "json-asc-seconds" still holds "-seconds" here. The request
    // may be partly filled by then, so the caller must drop it on false.
    return verb.empty();
}

constexpr int64_t kMaxPageNumber = 1000000000;

std::variant<BoardRequest, RequestError> parseRead(BoardRequest request,
                                                   const std::vector<std::string_view>& parts) {
    std::string_view verb = parts[3];
    size_t extra = parts.size() - 4;
    // This must come before parseListVerb, which would take "pipe" and then fail on "-get".
    if (verb == "pipe-get") {
        if (extra != 1) return RequestError{400, "pipe-get takes exactly a name"};
        auto name = decodeText(parts[4], "name", false);
        if (auto* error = std::get_if<RequestError>(&name)) return *error;
        request.action = Action::Get;
        request.format = Format::Pipe;
        request.entry.name = std::get<std::string>(name);
        return request;
    }
    if (!parseListVerb(verb, request)) return unknownRequest();
    request.action = Action::List;
    if (extra > 2) return RequestError{400, "a list takes at most a start and a count"};
    std::vector<size_t> numbers;
    for (size_t i = 4; i < parts.size(); ++i) {
        auto number = parseNumber(parts[i], kMaxPageNumber);
        if (!number)
            return RequestError{
                400,
                fmt::format("start and count must be whole numbers from 0 to {}", kMaxPageNumber)};
        numbers.push_back(static_cast<size_t>(*number));
    }
    // One number is a count, two are a start and a count: "/json/10" asks for 10 entries,
    // "/json/20/10" for 10 with a start of 20. With none, the default page stays.
    if (numbers.size() == 1) request.page.count = numbers[0];
    if (numbers.size() == 2) request.page = Page{numbers[0], numbers[1]};
    return request;
}

}  // namespace

std::variant<BoardRequest, RequestError> parseBoardRequest(std::string_view path) {
    // One slash at the end changes nothing: "/lb/CODE/json/" is "/lb/CODE/json".
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    auto parts = splitParts(path);
    // parts[0] is the empty text before the first slash.
    if (parts.size() < 4 || !parts[0].empty() || parts[1] != "lb") return unknownRequest();
    BoardRequest request;
    request.code = std::string(parts[2]);
    // The code is compared as sent, without percent-decoding. A public code followed by "add"
    // reaches parseRead, which knows no such verb, so a reader's code cannot write.
    if (isPrivateCode(request.code)) return parseWrite(std::move(request), parts);
    if (isPublicCode(request.code)) return parseRead(std::move(request), parts);
    return RequestError{404, "no such board"};
}

}  // namespace skidline::board
