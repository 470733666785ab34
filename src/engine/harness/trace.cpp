#include "engine/harness/trace.h"

namespace skidline::engine::harness {

Json alertJson(const std::optional<ui::AlertView>& alert) {
    if (!alert) return nullptr;
    return {{"title", alert->title}, {"message", alert->message}, {"buttons", alert->buttons}};
}

Json dumpLine(const DumpFacts& facts) {
    Json texts = Json::array();
    for (const ShownText& shown : facts.texts)
        texts.push_back({{"text", shown.text}, {"x", shown.x}, {"y", shown.y}});
    return {{"label", facts.label}, {"t", facts.time},           {"frame", facts.frame},
            {"scene", facts.scene}, {"texts", std::move(texts)}, {"alert", alertJson(facts.alert)},
            {"log", facts.log}};
}

void writeTraceLine(std::ostream& trace, const Json& line) {
    // Replace, not throw, on text that is not UTF-8: a trace line must always be written.
    trace << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    trace.flush();
}

}  // namespace skidline::engine::harness
