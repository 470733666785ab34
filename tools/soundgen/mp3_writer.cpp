/*
 * Encodes a Sound to MP3 in memory with LAME and writes the finished bytes to disk in one go. For
 * a loop, the sound is first extended at both ends with its own wrapped-round frames, and the LAME
 * tag is then widened by the same amount so that decoders trim them off. The ID3 tags and the LAME
 * tag frame are placed by hand, which is why encode keeps track of the leading tag's size.
 */
#include "mp3_writer.h"

#include "lame_tag.h"

#include <lame/lame.h>

#include <fstream>
#include <memory>
#include <vector>

namespace skidline::soundgen {

namespace {

using Bytes = std::vector<unsigned char>;

// Frames of wrapped-round sound on each side of a loop: one MP3 granule pair, more than the
// codec's overlap.
constexpr int kLoopContext = 1152;

// unique_ptr skips the deleter when it holds null, so lame_close only sees a real handle.
struct LameCloser {
    void operator()(lame_global_flags* gfp) const { lame_close(gfp); }
};
using Encoder = std::unique_ptr<lame_global_flags, LameCloser>;

// id3tag_init clears the tag state, so it has to come before the setters. Empty fields are left
// out of the tag.
void tag(Encoder& lame, const Mp3Tags& tags) {
    id3tag_init(lame.get());
    id3tag_add_v2(lame.get());
    if (!tags.title.empty()) id3tag_set_title(lame.get(), tags.title.c_str());
    if (!tags.artist.empty()) id3tag_set_artist(lame.get(), tags.artist.c_str());
    if (!tags.album.empty()) id3tag_set_album(lame.get(), tags.album.c_str());
    if (!tags.year.empty()) id3tag_set_year(lame.get(), tags.year.c_str());
    if (!tags.comment.empty()) id3tag_set_comment(lame.get(), tags.comment.c_str());
}

Encoder makeEncoder(const Sound& sound, const Mp3Options& options) {
    Encoder lame(lame_init());
    if (!lame) return lame;
    lame_set_num_channels(lame.get(), sound.channels);
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_mode(lame.get(), sound.channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(lame.get(), vbr_off);
    lame_set_brate(lame.get(), options.kbps);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 1);
    // The tags are written by hand below, so the LAME tag frame's place is known.
    lame_set_write_id3tag_automatic(lame.get(), 0);
    tag(lame, options.tags);
    // Settings take effect here, so each one must be made earlier. A rejected combination gives
    // the same null result as a failed lame_init.
    if (lame_init_params(lame.get()) < 0) lame.reset();
    return lame;
}

// The loop's last frames, the loop, then its first frames.
Sound wrappedRound(const Sound& sound) {
    const size_t frames = sound.frames(), channels = size_t(sound.channels);
    Sound out{sound.channels, {}};
    out.samples.reserve((frames + 2 * kLoopContext) * channels);
    auto copyFrame = [&](size_t frame) {
        for (size_t c = 0; c < channels; ++c)
            out.samples.push_back(sound.samples[(frame % frames) * channels + c]);
    };
    const size_t context = kLoopContext;
    // The modulo lets a loop shorter than the context repeat. With 1000 frames this starts at 848
    // and copies 1152 frames, ending on 999, just before the loop's frame 0. The sound must not be
    // empty, as its frame count is the divisor.
    for (size_t i = 0; i < context; ++i) copyFrame(frames - context % frames + i);
    for (size_t i = 0; i < frames + context; ++i) copyFrame(i);
    return out;
}

// ID3v2 tag, the audio frames (the first of which is a blank frame kept for the LAME tag),
// then the ID3v1 tag.
bool encode(Encoder& lame, const Sound& sound, bool loop, Bytes& out) {
    // A call with no buffer only returns the size needed.
    size_t v2Size = lame_get_id3v2_tag(lame.get(), nullptr, 0);
    out.resize(v2Size);
    if (v2Size && lame_get_id3v2_tag(lame.get(), out.data(), v2Size) != v2Size) return false;

    const int frames = static_cast<int>(sound.frames());
    // LAME's documented worst case, 1.25 times the sample count plus 7200 bytes. The flush below
    // reuses the buffer once its contents have been copied out.
    Bytes chunk(frames + frames / 4 + 7200);
    int written =
        sound.channels == 1
            ? lame_encode_buffer_ieee_float(lame.get(), sound.samples.data(), nullptr, frames,
                                            chunk.data(), int(chunk.size()))
            : lame_encode_buffer_interleaved_ieee_float(lame.get(), sound.samples.data(), frames,
                                                        chunk.data(), int(chunk.size()));
    if (written < 0) return false;
    out.insert(out.end(), chunk.begin(), chunk.begin() + written);
    written = lame_encode_flush(lame.get(), chunk.data(), int(chunk.size()));
    if (written < 0) return false;
    out.insert(out.end(), chunk.begin(), chunk.begin() + written);

    // Fetched after the flush, because the tag describes the whole stream, including its final
    // padding.
    Bytes lameTag(lame_get_lametag_frame(lame.get(), nullptr, 0));
    if (lameTag.empty() || v2Size + lameTag.size() > out.size()) return false;
    lame_get_lametag_frame(lame.get(), lameTag.data(), lameTag.size());
    // Adds the context to the encoder's own trim: a delay of 576 becomes 1728. A tag that cannot
    // be widened fails the encode, as the extra frames would otherwise be heard.
    if (loop && !widenTrim(lameTag, kLoopContext, kLoopContext)) return false;
    // Overwrites the blank frame that sits straight after the ID3v2 tag.
    std::copy(lameTag.begin(), lameTag.end(), out.begin() + long(v2Size));

    unsigned char v1[128];
    size_t v1Size = lame_get_id3v1_tag(lame.get(), v1, sizeof v1);
    out.insert(out.end(), v1, v1 + v1Size);
    return true;
}

}  // namespace

std::string writeMp3(const std::filesystem::path& file, const Sound& sound,
                     const Mp3Options& options) {
    // Must come before wrappedRound, which divides by the frame count.
    if (sound.frames() == 0) return "nothing to encode for " + file.string();
    Encoder lame = makeEncoder(sound, options);
    Bytes bytes;
    Sound wrapped;
    if (options.seamlessLoop) wrapped = wrappedRound(sound);
    const Sound& input = options.seamlessLoop ? wrapped : sound;
    if (!lame || !encode(lame, input, options.seamlessLoop, bytes))
        return "the MP3 encoder failed on " + file.string();
    // Opened only after encoding has succeeded, so an encoder failure leaves an existing file as
    // it was.
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    // Flushing pushes buffered bytes out so that a late write error shows; a failed open is caught
    // here too.
    if (!stream.flush()) return "cannot write " + file.string();
    return {};
}

}  // namespace skidline::soundgen
