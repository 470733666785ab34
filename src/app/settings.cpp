/*
 * Copies the build's configuration into a fresh Settings; members not assigned here keep the
 * defaults of their declaration.
 */
#include "app/settings.h"

#include "app/build_config.h"

namespace skidline::app {

Settings loadSettings() {
    Settings edit;
    edit.creditsDescription = build::kCredits;
    edit.appUrl = build::kAppUrl;
    edit.adAppKey = build::kAdAppKey;
    edit.dreamloPrivate = build::kDreamloPrivate;
    edit.dreamloPublic = build::kDreamloPublic;
    return edit;
}

}  // namespace skidline::app
