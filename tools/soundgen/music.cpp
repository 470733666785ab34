#include "music.h"

#include "instruments.h"

#include <array>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace skidline::soundgen {

namespace {

constexpr int kStepsPerBar = 16;  // sixteenth notes
// 128 beats a minute: a sixteenth lasts 44100 * 60 / 512 frames, kept as a fraction so
// every bar starts on the same frame on every build.
constexpr long kFramesPerMinute = long(kSampleRate) * 60;
constexpr long kStepsPerMinute = 128 * 4;

long stepFrame(long step) {
    return step * kFramesPerMinute / kStepsPerMinute;
}

// What plays in a bar.
enum Layer : unsigned {
    Kick = 1,      // four on the floor
    HalfKick = 2,  // beats one and three only
    Snare = 4,     // beats two and four
    Roll = 8,      // a snare roll rising into the next section
    Hats = 16,
    Bass = 32,
    Pad = 64,
    Arp = 128,
    Lead = 256,
    LeadHigh = 512,  // the lead doubled an octave up
};

struct Chord {
    int bassRoot;              // MIDI
    std::array<int, 3> tones;  // MIDI, the pad's voicing
};

const std::map<std::string, Chord> kChords = {
    {"Am", {45, {57, 60, 64}}}, {"F", {41, {53, 57, 60}}}, {"C", {48, {55, 60, 64}}},
    {"G", {43, {55, 59, 62}}},  {"E", {40, {56, 59, 64}}},
};

// Lead lines, one bar of sixteenths each: a note name starts a note, "." holds it, "-" rests.
const std::map<std::string, std::string> kLines = {
    // The hook, over Am F C G.
    {"a1", "A4 - C5 - E5 . . D5 C5 - A4 - C5 . D5 ."},
    {"a2", "C5 . . . A4 - F4 - A4 - C5 - F5 . E5 ."},
    {"a3", "E5 . . . G5 . E5 - D5 - C5 - D5 . E5 ."},
    {"a4", "D5 . . . B4 . G4 - B4 - D5 - G5 . . ."},
    // Its answer.
    {"a6", "C5 . . . A4 - F4 - A4 - C5 - A5 . G5 ."},
    {"a7", "E5 . G5 . E5 . C5 - D5 . C5 . G4 . . ."},
    {"a8", "B4 . . . D5 . . . G5 . F5 . E5 . D5 ."},
    // The lift, over F G Am Am F G C E.
    {"b1", "A5 . . . G5 . . . F5 . . . E5 . F5 ."},
    {"b2", "G5 . . . F5 . . . E5 . . . D5 . E5 ."},
    {"b3", "E5 . . . . . . . C5 . D5 . E5 . G5 ."},
    {"b4", "A5 . . . . . . . . . . . - - - -"},
    {"b6", "G5 . . . A5 . . . B5 . . . G5 . . ."},
    {"b7", "C6 . . . B5 . . . G5 . . . E5 . . ."},
    {"b8", "G#5 . . . . . . . B5 . . . E5 . . ."},
};

struct Bar {
    const char* chord;
    unsigned layers;
    const char* line = nullptr;
};

constexpr unsigned kGroove = Kick | Snare | Hats | Bass;

// Intro, hook, lift, hook again brighter, breakdown, build back to the intro.
const std::vector<Bar> kArrangement = {
    {"Am", Pad | Hats | HalfKick},
    {"F", Pad | Hats | HalfKick},
    {"C", Pad | Arp | Hats | HalfKick | Bass},
    {"G", Pad | Arp | Hats | HalfKick | Bass},

    {"Am", kGroove | Pad | Lead, "a1"},
    {"F", kGroove | Pad | Lead, "a2"},
    {"C", kGroove | Pad | Lead, "a3"},
    {"G", kGroove | Pad | Lead, "a4"},
    {"Am", kGroove | Pad | Lead, "a1"},
    {"F", kGroove | Pad | Lead, "a6"},
    {"C", kGroove | Pad | Lead, "a7"},
    {"G", kGroove | Pad | Lead, "a8"},

    {"F", kGroove | Pad | Arp | Lead, "b1"},
    {"G", kGroove | Pad | Arp | Lead, "b2"},
    {"Am", kGroove | Pad | Arp | Lead, "b3"},
    {"Am", kGroove | Pad | Arp | Lead, "b4"},
    {"F", kGroove | Pad | Arp | Lead, "b1"},
    {"G", kGroove | Pad | Arp | Lead, "b6"},
    {"C", kGroove | Pad | Arp | Lead, "b7"},
    {"E", kGroove | Pad | Arp | Lead | Roll, "b8"},

    {"Am", kGroove | Arp | Lead | LeadHigh, "a1"},
    {"F", kGroove | Arp | Lead | LeadHigh, "a2"},
    {"C", kGroove | Arp | Lead | LeadHigh, "a3"},
    {"G", kGroove | Arp | Lead | LeadHigh, "a4"},
    {"Am", kGroove | Arp | Lead | LeadHigh, "a1"},
    {"F", kGroove | Arp | Lead | LeadHigh, "a6"},
    {"C", kGroove | Arp | Lead | LeadHigh, "a7"},
    {"G", kGroove | Arp | Lead | LeadHigh, "a8"},

    {"F", Pad | Arp | Hats},
    {"G", Pad | Arp | Hats},
    {"Am", Pad | Arp | Hats | Bass},
    {"Am", Pad | Arp | Hats | Bass},

    {"F", Kick | Hats | Bass | Pad},
    {"G", Kick | Hats | Bass | Pad},
    {"C", Kick | Hats | Bass | Pad | Roll},
    {"E", Kick | Hats | Bass | Pad | Roll},
};

int noteNumber(const std::string& name) {
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    auto letter = kLetters.find(name.empty() ? '?' : name[0]);
    if (letter == kLetters.end()) throw std::runtime_error("bad note " + name);
    size_t at = 1;
    int semitone = letter->second;
    if (at < name.size() && name[at] == '#') semitone += 1, ++at;
    if (at < name.size() && name[at] == 'b') semitone -= 1, ++at;
    return (std::stoi(name.substr(at)) + 1) * 12 + semitone;
}

struct LineNote {
    int step, length, midi;
};

std::vector<LineNote> parseLine(const std::string& line) {
    std::istringstream tokens(line);
    std::vector<LineNote> notes;
    std::string token;
    int step = 0;
    bool holding = false;
    for (; tokens >> token; ++step) {
        if (token == ".") {
            if (holding) ++notes.back().length;
        } else if (token == "-") {
            holding = false;
        } else {
            notes.push_back({step, 1, noteNumber(token)});
            holding = true;
        }
    }
    if (step != kStepsPerBar)
        throw std::runtime_error("a bar of " + std::to_string(step) + " steps: " + line);
    return notes;
}

Note noteAt(long firstStep, int steps, int midi, float gain, float pan) {
    long start = stepFrame(firstStep);
    return {start, stepFrame(firstStep + steps) - start, midiFrequency(midi), gain, pan};
}

void playDrums(Mix& mix, long barStep, unsigned layers) {
    for (int s = 0; s < kStepsPerBar; ++s) {
        const long frame = stepFrame(barStep + s);
        if ((layers & Kick) && s % 4 == 0) playKick(mix, frame, 0.75f);
        if ((layers & HalfKick) && s % 8 == 0) playKick(mix, frame, 0.7f);
        if ((layers & Snare) && s % 8 == 4) playSnare(mix, frame, 0.5f);
        if (layers & Hats) {
            if (s % 4 == 2)
                playHat(mix, frame, 0.55f, s == 14);  // off-beat, opening at the end
            else
                playHat(mix, frame, 0.22f, false);
        }
        // Eighths in the first half, sixteenths in the second, swelling as they go.
        if ((layers & Roll) && (s >= 8 || s % 2 == 0))
            playSnare(mix, frame, 0.12f + 0.3f * float(s) / kStepsPerBar);
    }
}

void playHarmony(Mix& mix, long barStep, const Bar& bar) {
    const Chord& chord = kChords.at(bar.chord);
    if (bar.layers & Bass) {
        // Eighths on the root, jumping up an octave on the "and" of two and four.
        for (int s = 0; s < kStepsPerBar; s += 2) {
            int midi = chord.bassRoot + ((s == 6 || s == 14) ? 12 : 0);
            playBass(mix, noteAt(barStep + s, 1, midi, 0.45f, 0));
        }
    }
    if (bar.layers & Pad)
        for (int tone : chord.tones) playPad(mix, noteAt(barStep, kStepsPerBar, tone, 0.055f, 0));
    if (bar.layers & Arp) {
        const std::array<int, 4> run = {chord.tones[0], chord.tones[1], chord.tones[2],
                                        chord.tones[0] + 12};
        for (int s = 0; s < kStepsPerBar; ++s) {
            float pan = (s % 2) ? 0.45f : -0.45f;
            playPluck(mix, noteAt(barStep + s, 1, run[s % 4] + 12, 0.07f, pan));
        }
    }
}

void playMelody(Mix& mix, long barStep, const Bar& bar) {
    if (!(bar.layers & Lead) || !bar.line) return;
    // An echo three sixteenths behind, to either side, gives the lead some space.
    constexpr int kEchoSteps = 3;
    for (const LineNote& n : parseLine(kLines.at(bar.line))) {
        const long at = barStep + n.step;
        playLead(mix, noteAt(at, n.length, n.midi, 0.26f, 0));
        playLead(mix, noteAt(at + kEchoSteps, n.length, n.midi, 0.07f, -0.6f));
        playLead(mix, noteAt(at + 2 * kEchoSteps, n.length, n.midi, 0.035f, 0.6f));
        if (bar.layers & LeadHigh) playLead(mix, noteAt(at, n.length, n.midi + 12, 0.07f, 0.1f));
    }
}

}  // namespace

Sound makeMusic() {
    const long steps = long(kArrangement.size()) * kStepsPerBar;
    Mix mix(stepFrame(steps));
    for (size_t i = 0; i < kArrangement.size(); ++i) {
        const long barStep = long(i) * kStepsPerBar;
        const Bar& bar = kArrangement[i];
        playDrums(mix, barStep, bar.layers);
        playHarmony(mix, barStep, bar);
        playMelody(mix, barStep, bar);
    }
    // Below full scale: the engine hum and the clicks play on top of it.
    return mix.master(0.8f);
}

}  // namespace skidline::soundgen
