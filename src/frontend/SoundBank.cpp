/*
 * Turns a clip into playable mono samples. ClipSamples looks up the clip's recording in the
 * compiled-in table, decodes it, trims its quiet start and scales it to the clip's volume. If the
 * name is not in the table or the data does not decode, it logs the reason and falls through to
 * the synthesizer, as it does silently for a clip that names no recording.
 */
#include "frontend/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "frontend/Synth.h"
#include "platform/render/AudioClip.h"
#include "platform/services/Services.h"

// the decoder's implementation, in this file only (a system header: its own warnings stay quiet)
#include <stb/stb_vorbis.h>

namespace hw::frontend {

namespace {
#ifdef HW_EMBEDDED_SOUNDS
#include "EmbeddedSounds.inc"
#else
// An array cannot have zero elements, so a build without recordings gets one entry whose null data
// makes FindEmbeddedSound skip it.
const EmbeddedSound kEmbeddedSounds[] = {{"", nullptr, 0}};
#endif
}  // namespace

// At 44100 Hz keep is 88 samples: with the first loud sample at index 1000, 912 are erased and 88
// stay ahead of it. A sound that starts within those 88 is not cut.
void TrimLeadIn(std::vector<float>& samples, int sampleRate) {
  const size_t keep = size_t(kLeadInKept * float(sampleRate));
  size_t first = 0;
  while (first < samples.size() && std::abs(samples[first]) < kLeadInLevel) ++first;
  if (first == samples.size()) return;  // all quiet: left as it is
  if (first > keep) samples.erase(samples.begin(), samples.begin() + long(first - keep));
}

const EmbeddedSound* FindEmbeddedSound(const std::string& stem) {
  for (const EmbeddedSound& s : kEmbeddedSounds)
    if (s.data && stem == s.stem) return &s;
  return nullptr;
}

std::vector<float> DecodeOggVorbis(const unsigned char* data, size_t size, int sampleRate,
                                   std::string* error) {
  int channels = 0, rate = 0;
  short* pcm = nullptr;
  const int frames = stb_vorbis_decode_memory(data, int(size), &channels, &rate, &pcm);
  // The decoder reports failure through a count of 0 or less; free accepts the null pointer that
  // may come with it.
  if (frames <= 0 || channels <= 0 || rate <= 0 || !pcm) {
    std::free(pcm);
    if (error) *error = "not an Ogg Vorbis file";
    return {};
  }
  std::vector<float> mono(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    int sum = 0;
    for (int c = 0; c < channels; ++c) sum += pcm[size_t(i) * size_t(channels) + size_t(c)];
    // The samples are interleaved 16-bit values, so stereo 16384 and 0 become 16384 / 65536 =
    // 0.25.
    mono[size_t(i)] = float(sum) / (32768.0f * float(channels));
  }
  std::free(pcm);
  if (rate == sampleRate) return mono;
  // Source frames per output sample: from 22050 to 44100 Hz it is 0.5, so output 3 reads at 1.5,
  // midway between frames 1 and 2. Past the last frame the blend runs towards silence.
  const double step = double(rate) / double(sampleRate);
  const size_t n = size_t(double(frames) / step);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double at = double(i) * step;
    const size_t k = size_t(at);
    const float f = float(at - double(k));
    const float a = mono[k], b = k + 1 < mono.size() ? mono[k + 1] : 0.0f;
    out[i] = a + (b - a) * f;
  }
  return out;
}

std::vector<float> ClipSamples(const std::string& name, const AudioClip& clip, int sampleRate,
                               Log& log) {
  if (!clip.sound.empty()) {
    if (const EmbeddedSound* s = FindEmbeddedSound(clip.sound)) {
      std::string error;
      std::vector<float> samples = DecodeOggVorbis(s->data, s->size, sampleRate, &error);
      if (!samples.empty()) {
        TrimLeadIn(samples, sampleRate);
        float peak = 0.0f;
        for (float v : samples) peak = std::max(peak, std::abs(v));
        // A peak of 0.25 and a volume of 0.5 give a gain of 2; a silent recording gets 0 instead
        // of a division by zero.
        const float gain = peak > 0 ? std::clamp(clip.volume, 0.0f, 1.0f) / peak : 0.0f;
        for (float& v : samples) v = std::clamp(v * gain, -1.0f, 1.0f);
        return samples;
      }
      log.Line("AudioClip " + name + ": the recording \"" + clip.sound + "\" is " + error +
               ": playing its recipe");
    } else {
      log.Line("AudioClip " + name + ": no recording \"" + clip.sound +
               "\" in content/sounds: playing its recipe");
    }
  }
  std::string badMelody;
  // Called just for its complaint about the melody; Synthesize asks for the notes again.
  clip.Notes(&badMelody);
  if (!badMelody.empty())
    log.Line("AudioClip " + name + ": \"" + badMelody + "\" in the melody is not a note: skipped");
  if (!clip.unknownWaveform.empty())
    log.Line("AudioClip " + name + ": unknown waveform \"" + clip.unknownWaveform +
             "\", using a sine");
  return Synthesize(clip, sampleRate);
}

}  // namespace hw::frontend
