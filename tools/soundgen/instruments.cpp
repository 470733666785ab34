/*
 * Builds drum hits and pitched notes one sample at a time and adds them to a shared Mix. The drums
 * run their own loops with exponential decays, while bass, lead, pluck and pad hand render a voice
 * lambda that it scales by gain and Envelope. Oscillators and filters live in the calling function
 * and move one step per call, so a voice must be called once per frame, in order.
 */
#include "instruments.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skidline::soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double seconds(long frames) {
    return double(frames) / kSampleRate;
}
// Truncates toward zero: a closed hat of 0.108 s at 44100 Hz is 4762.8, so 4762 frames.
long frames(double seconds) {
    return long(seconds * kSampleRate);
}

// Band-limited step correction, so saws and squares do not alias into whistles.
double polyBlep(double phase, double step) {
    // Just after the wrap the correction climbs from -1 to 0, and just before it from 0 to 1.
    // Subtracted from a saw falling from 1 to -1, it makes both sides meet at 0.
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// Phase counts periods from 0 up to 1. Every waveform call returns the value at the current phase
// and then advances, so two calls per frame would double the pitch.
class Oscillator {
  public:
    explicit Oscillator(double frequency, double startPhase = 0)
        : step_(frequency / kSampleRate), phase_(startPhase) {}

    double saw() { return advance(2 * phase_ - 1 - polyBlep(phase_, step_)); }
    // width: the fraction of each period spent high.
    double pulse(double width) {
        double high = phase_ < width ? 1 : -1;
        // Phase measured from the falling edge: with width 0.25, phase 0.25 gives 0 and phase 0.2
        // gives 0.95. That edge jumps down, so its correction has the opposite sign.
        double fall = std::fmod(phase_ + 1 - width, 1.0);
        return advance(high + polyBlep(phase_, step_) - polyBlep(fall, step_));
    }
    double sine() { return advance(std::sin(kTwoPi * phase_)); }
    // Only the step changes; keeping the phase lets pitch glide without a jump in the wave.
    void bend(double frequency) { step_ = frequency / kSampleRate; }

  private:
    double advance(double value) {
        phase_ += step_;
        if (phase_ >= 1) phase_ -= 1;
        return value;
    }
    double step_, phase_;
};

// Two one-pole stages: a soft 12 dB per octave roll-off.
class LowPass {
  public:
    explicit LowPass(double cutoff) { setCutoff(cutoff); }
    // Leaves both stages' state alone, so the cutoff can sweep during a note.
    void setCutoff(double cutoff) { k_ = 1 - std::exp(-kTwoPi * cutoff / kSampleRate); }
    double operator()(double x) {
        a_ += k_ * (x - a_);
        b_ += k_ * (a_ - b_);
        return b_;
    }

  private:
    double k_ = 1, a_ = 0, b_ = 0;
};

struct Envelope {
    double attack, decay, sustain, release;  // seconds, seconds, level, seconds

    // Level at time t (seconds) of a note held for `held` seconds.
    double at(double t, double held) const {
        auto holding = [&](double u) {
            if (u < attack) return u / attack;
            if (u < attack + decay) return 1 - (1 - sustain) * (u - attack) / decay;
            return sustain;
        };
        if (t < held) return holding(t);
        // Release fades from the level reached at key-up, not from sustain. A pad with a 0.25 s
        // attack held for 0.1 s starts its release at 0.4.
        return holding(held) * std::max(0.0, 1 - (t - held) / release);
    }
    long totalFrames(long held) const { return held + frames(release); }
};

template <typename Voice>
void render(Mix& mix, const Note& note, const Envelope& envelope, Voice voice) {
    const long total = envelope.totalFrames(note.length);
    const double held = seconds(note.length);
    for (long i = 0; i < total; ++i) {
        double t = seconds(i);
        mix.add(note.start + i, float(note.gain * envelope.at(t, held) * voice(t)), note.pan);
    }
}

}  // namespace

double midiFrequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void playKick(Mix& mix, long start, float gain) {
    // The 150 is never heard: the first bend sets 158 Hz before a sample is taken.
    Oscillator body(150);
    const long length = frames(0.30);
    for (long i = 0; i < length; ++i) {
        double t = seconds(i);
        body.bend(48 + 110 * std::exp(-t / 0.035));  // the thump's fast pitch drop
        double click = std::exp(-t / 0.002);
        double v = body.sine() * std::exp(-t / 0.11) + 0.25 * click;
        mix.add(start + i, float(gain * v), 0);
    }
}

void playSnare(Mix& mix, long start, float gain) {
    // The seed depends only on the start frame, and the odd multiplier gives different 32-bit
    // starts different seeds.
    Noise noise(uint32_t(start) * 2654435761u + 1);
    Oscillator tone(185);
    LowPass body(5000);
    double previous = 0;
    const long length = frames(0.22);
    for (long i = 0; i < length; ++i) {
        double t = seconds(i);
        double n = body(noise.next());
        double bright = n - previous;  // a first difference tilts the noise upwards
        previous = n;
        double v = 0.9 * bright * std::exp(-t / 0.07) + 0.5 * tone.sine() * std::exp(-t / 0.03);
        mix.add(start + i, float(gain * v), 0.05f);
    }
}

void playHat(Mix& mix, long start, float gain, bool open) {
    Noise noise(uint32_t(start) * 2246822519u + 7);
    double previous = 0;
    const double decay = open ? 0.09 : 0.018;
    // Six decay constants, where the level is down to about 0.25%.
    const long length = frames(decay * 6);
    for (long i = 0; i < length; ++i) {
        double n = noise.next();
        double v = (n - previous) * std::exp(-seconds(i) / decay);
        previous = n;
        mix.add(start + i, float(0.5 * gain * v), 0.25f);
    }
}

void playBass(Mix& mix, const Note& note) {
    Oscillator saw(note.frequency), sub(note.frequency / 2);
    LowPass filter(400);
    render(mix, note, {0.003, 0.15, 0.55, 0.04}, [&](double t) {
        filter.setCutoff(280 + 1400 * std::exp(-t / 0.06));  // a plucked "wow"
        // The sub, an octave below, is added after the filter, so the sweep from 1680 Hz towards
        // 280 Hz does not touch it.
        return filter(0.6 * saw.saw()) + 0.45 * sub.sine();
    });
}

void playLead(Mix& mix, const Note& note) {
    Oscillator tone(note.frequency, 0.25);
    LowPass filter(3600);
    render(mix, note, {0.006, 0.09, 0.7, 0.07}, [&](double t) {
        // Vibrato that creeps in on held notes only.
        double depth = std::min(1.0, std::max(0.0, (t - 0.18) / 0.25)) * 0.006;
        // Depth grows from 0.18 s to 0.43 s and stops at 0.6%, about 2.6 Hz either way at 440 Hz.
        tone.bend(note.frequency * (1 + depth * std::sin(kTwoPi * 5.5 * t)));
        return filter(tone.pulse(0.5));
    });
}

void playPluck(Mix& mix, const Note& note) {
    Oscillator tone(note.frequency);
    LowPass filter(5000);
    // Sustain is zero, so the note is silent after 0.122 s however long it is held.
    render(mix, note, {0.002, 0.12, 0.0, 0.03}, [&](double t) {
        filter.setCutoff(900 + 5000 * std::exp(-t / 0.05));
        return filter(tone.pulse(0.25));
    });
}

void playPad(Mix& mix, const Note& note) {
    // Two slightly detuned saws, one to each side, for width.
    for (float side : {-1.f, 1.f}) {
        // The differing start phases keep the two saws from starting in step. At 440 Hz they sit
        // near 438.5 and 441.5 Hz.
        Oscillator tone(note.frequency * (1 + side * 0.0035), side > 0 ? 0.37 : 0.0);
        LowPass filter(1300);
        Note half = note;
        // A pan of 0.7 gives 0.1 on one side and 1.3, clamped to 1, on the other.
        half.pan = std::clamp(note.pan + side * 0.6f, -1.f, 1.f);
        render(mix, half, {0.25, 0.3, 0.8, 0.45}, [&](double) { return filter(tone.saw()); });
    }
}

}  // namespace skidline::soundgen
