// The generated sounds: each decodes with SDL_mixer as the game loads it, the engine hum
// loops without a seam, the music is long enough and names itself for the credits, and the
// sound tool writes the same bytes every time.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

fs::path soundsDir() {
    return fs::path(SKIDLINE_TEST_ASSETS) / "sounds";
}

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
struct MusicDeleter {
    void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

class SoundsTest : public ::testing::Test {
  protected:
    // A mono device at the files' own rate, so decoded samples are the files' samples. The
    // dummy driver plays nowhere, whatever sound hardware the machine has or lacks.
    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // The whole sound as fractions of full scale, as Mix_LoadWAV gives it to a channel.
    static std::vector<float> decode(const std::string& name) {
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk(Mix_LoadWAV((soundsDir() / name).c_str()));
        if (!chunk) {
            ADD_FAILURE() << name << ": " << Mix_GetError();
            return {};
        }
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        std::vector<float> out(chunk->alen / sizeof(Sint16));
        for (size_t i = 0; i < out.size(); ++i) out[i] = samples[i] / 32768.0f;
        return out;
    }
};

float rms(const std::vector<float>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i) sum += double(s[i]) * s[i];
    return float(std::sqrt(sum / double(count)));
}

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

std::vector<char> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
};

void PrintTo(const SoundCase& c, std::ostream* out) {
    *out << c.file;
}

class EverySound : public SoundsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(EverySound, DecodesToAudibleSoundOfTheRightLength) {
    const SoundCase& c = GetParam();
    const auto samples = decode(c.file);
    const double seconds = double(samples.size()) / kRate;
    EXPECT_GE(seconds, c.minSeconds) << c.file;
    EXPECT_LE(seconds, c.maxSeconds) << c.file;
    EXPECT_GT(peak(samples), 0.1f) << c.file << " is all but silent";
    EXPECT_LT(peak(samples), 0.99f) << c.file << " clips";
}

// A click is a blip, the hum a short loop, the music at least a minute.
INSTANTIATE_TEST_SUITE_P(Sounds, EverySound,
                         ::testing::Values(SoundCase{"click.mp3", 0.005, 0.3},
                                           SoundCase{"engine.mp3", 0.5, 10},
                                           SoundCase{"music.mp3", 60, 600}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

// The hum plays with loops -1 for the whole race. An encoder's silent lead-in or tail would
// be heard as a tick every time round, and so would a jump from the last sample to the first.
TEST_F(SoundsTest, EngineHumLoopsWithoutSeam) {
    const auto hum = decode("engine.mp3");
    const size_t edge = kRate / 100;  // 10 ms
    ASSERT_GT(hum.size(), 4 * edge);
    const float middle = rms(hum, hum.size() / 2, edge);
    EXPECT_GT(rms(hum, 0, edge), 0.5f * middle) << "quiet lead-in";
    EXPECT_GT(rms(hum, hum.size() - edge, edge), 0.5f * middle) << "quiet tail";

    float largestStep = 0;
    for (size_t i = 1; i < hum.size(); ++i)
        largestStep = std::max(largestStep, std::abs(hum[i] - hum[i - 1]));
    EXPECT_LE(std::abs(hum.front() - hum.back()), largestStep) << "a jump at the loop point";
}

// The credits name the music by the title in its tag.
TEST_F(SoundsTest, MusicStreamsWithItsTitle) {
    std::unique_ptr<Mix_Music, MusicDeleter> music(
        Mix_LoadMUS((soundsDir() / "music.mp3").c_str()));
    ASSERT_TRUE(music) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music.get()), MUS_MP3);
    EXPECT_STREQ(Mix_GetMusicTitleTag(music.get()), "Skidline Sunset Run");
    EXPECT_GE(Mix_MusicDuration(music.get()), 60.0);
}

TEST(SoundTool, WritesTheSameBytesEveryRun) {
    const fs::path tool = fs::path(SKIDLINE_BINARY_DIR) / "soundgen";
    ASSERT_TRUE(fs::exists(tool));
    const skidline::testing::ScratchFolder scratch("soundgen");
    const fs::path out = scratch.path();
    const std::string command = "'" + tool.string() + "' --out '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* file : {"engine.mp3", "click.mp3", "music.mp3"}) {
        const auto built = bytesOf(soundsDir() / file);
        ASSERT_FALSE(built.empty()) << file;
        EXPECT_TRUE(built == bytesOf(out / file)) << file << " differs between runs";
    }
}

}  // namespace
