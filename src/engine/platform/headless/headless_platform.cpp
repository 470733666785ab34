/*
 * Refuses screenshots with a log line and plays a trip to the background as two app events sent
 * back to back.
 */
#include "engine/platform/headless/headless_platform.h"

#include "engine/engine.h"
#include "engine/system/log.h"

namespace skidline::engine {

bool HeadlessPlatform::saveScreenshot(const std::filesystem::path& file) {
    log_.say("no screenshot on the headless platform: {} not written", file.string());
    return false;
}

void HeadlessPlatform::suspendFor(double ms) {
    if (!engine_) {
        log_.line("suspend ignored: the headless platform has no engine yet");
        return;
    }
    engine_->deliverAppEvent(AppEvent::Suspend);
    // Added before Resume goes out, so its handlers already find this absence in suspendedTime().
    suspended_ += ms;
    engine_->deliverAppEvent(AppEvent::Resume);
}

}  // namespace skidline::engine
