#include "platform/render/AudioClip.h"

#include <algorithm>

#include "platform/content/NamedEnum.h"
#include "platform/engine/Reflect.h"

namespace hw {

HW_DEFINE_ASSET(AudioClip)

namespace {
const char* const kWaveformNames[] = {"sine", "square", "triangle", "saw", "noise"};
}

void AudioClip::Reflect(Fields& f) {
  NamedEnumField(f, "waveform", waveform, kWaveformNames, &unknownWaveform);
  f("frequency", frequency);
  f("frequencyEnd", frequencyEnd);
  f("duration", duration);
  f("attack", attack);
  f("release", release);
  f("volume", volume);
  f("repeats", repeats);
  f("repeatGap", repeatGap);
  f("repeatPitch", repeatPitch);
}

float AudioClip::Length() const {
  const int n = std::max(1, repeats);
  return std::max(0.0f, duration) + static_cast<float>(n - 1) * std::max(0.0f, repeatGap);
}

}  // namespace hw
