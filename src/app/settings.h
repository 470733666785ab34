#pragma once
// `edit`: the settings, set once at start-up and never changed afterwards. The configuration
// values (credits, app page, ad key, leaderboard addresses) come from the build.

#include "content/tracks.h"

#include <string>

namespace skidline::app {

struct Settings {
    bool musicEnabled = true;
    bool soundsEnabled = true;
    int max_missions = content::kTrackCount;  // tracks, and missions per difficulty tier
    double difficulty_modifier = 1;
    double coins_modifier = 1;
    std::string creditsDescription;
    std::string appUrl;
    bool adsActive = true;
    std::string adAppKey;        // never printed, shown or traced
    double g_ad_timer = 60000;   // ms between two interstitials at the least
    std::string dreamloPrivate;  // never printed, shown or traced
    std::string dreamloPublic;
};

// The settings with the configuration this build was given.
Settings loadSettings();

}  // namespace skidline::app
