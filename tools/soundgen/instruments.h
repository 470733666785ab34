#pragma once
// The music's instruments. Each plays one note or hit into a mix; frames are sample
// positions in the piece, and a note that rings past the end of the mix wraps round.

#include "mix.h"

namespace skidline::soundgen {

struct Note {
    long start = 0;   // frame
    long length = 0;  // frames the key is held; the release rings on after it
    double frequency = 440;
    float gain = 1;
    float pan = 0;
};

// Equal temperament, A4 = MIDI 69 = 440 Hz.
double midiFrequency(int midi);

void playKick(Mix& mix, long start, float gain);
void playSnare(Mix& mix, long start, float gain);
void playHat(Mix& mix, long start, float gain, bool open);

void playBass(Mix& mix, const Note& note);
void playLead(Mix& mix, const Note& note);
void playPluck(Mix& mix, const Note& note);
void playPad(Mix& mix, const Note& note);

}  // namespace skidline::soundgen
