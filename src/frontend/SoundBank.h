#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace hw {
class AudioClip;
class Log;
}  // namespace hw

namespace hw::frontend {

// The sounds the front end plays, as mono float samples in [-1, 1] at a given rate: a clip's
// recording (content/sounds/, compiled in by cmake/SoundEmbed.cmake) where the build carries
// it, else its recipe (Synth.h).

struct EmbeddedSound {
  const char* stem;  // the file name without its extension
  const unsigned char* data;
  size_t size;
};

// The recording named `stem`; null when the build carries none of that name.
const EmbeddedSound* FindEmbeddedSound(const std::string& stem);

// Decodes an Ogg Vorbis file in memory to mono (the channels averaged) at `sampleRate`
// (resampled linearly). Empty, with `error` set, when the data is not Ogg Vorbis.
std::vector<float> DecodeOggVorbis(const unsigned char* data, size_t size, int sampleRate,
                                   std::string* error);

// Cuts a recording's quiet lead-in: everything before the first sample at kLeadInLevel or
// louder, less kLeadInKept seconds, so a sound starts on the moment it answers. A recording
// that is quiet throughout is left as it is.
constexpr float kLeadInLevel = 0.01f;  // -40 dB
constexpr float kLeadInKept = 0.002f;
void TrimLeadIn(std::vector<float>& samples, int sampleRate);

// The clip's samples: its recording (lead-in trimmed) scaled so that its peak is the clip's
// volume (recordings come at every level), or its recipe. A recording that is
// named but missing or broken is logged once (with the clip's name) and the recipe plays.
std::vector<float> ClipSamples(const std::string& name, const AudioClip& clip, int sampleRate,
                               Log& log);

}  // namespace hw::frontend
