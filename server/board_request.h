#pragma once
// What a request path asks of a board. Paths are split at '/' first and each part is then
// percent-decoded once, so "%2F" can never start a new part; a decoded name or text holding
// '/', '|' or '*', a control character or bytes that are not UTF-8 is refused.
//
//   /lb/PRIVATE/add/NAME/SCORE[/SECONDS[/TEXT]]   /lb/PRIVATE/delete/NAME   /lb/PRIVATE/clear
//   /lb/PUBLIC/FORMAT[-seconds|-date][-asc][/COUNT | /START/COUNT]   FORMAT: json, pipe, xml
//   /lb/PUBLIC/pipe-get/NAME

#include "entry.h"

#include <string>
#include <string_view>
#include <variant>

namespace skidline::board {

enum class Action { Add, Delete, Clear, List, Get };
enum class Format { Json, Pipe, Xml };

struct BoardRequest {
    Action action = Action::List;
    std::string code;  // private for Add, Delete and Clear; public otherwise
    Entry entry;       // Add: all but the date; Delete and Get: the name
    Format format = Format::Json;
    Order order;
    Page page;

    bool writes() const {
        return action == Action::Add || action == Action::Delete || action == Action::Clear;
    }
};

struct RequestError {
    int status = 400;
    std::string reason;  // one line, never holding a code
};

// `path` is the request target without its query.
std::variant<BoardRequest, RequestError> parseBoardRequest(std::string_view path);

}  // namespace skidline::board
