#pragma once
#include <string>

#include "platform/engine/Asset.h"

namespace hw {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// A short sound (asset), described as a synthesis recipe instead of a sound file: one voice of
// `waveform` gliding from `frequency` to `frequencyEnd` Hz (0: no glide) over `duration`
// seconds, shaped by a linear `attack` and an exponential `release` (seconds), at `volume`
// (0 to 1). `repeats` > 1 plays the note again every `repeatGap` seconds, each time
// `repeatPitch` times higher (a two-note chime: repeats 2, repeatPitch 1.5). The front end
// renders every clip once at start; headless runs only record the clip's name.
class AudioClip : public Asset {
  HW_ASSET(AudioClip)
 public:
  void Reflect(Fields& fields) override;

  // Length in seconds of the rendered sound, repeats included.
  float Length() const;

  Waveform waveform = Waveform::Sine;
  float frequency = 440.0f;
  float frequencyEnd = 0.0f;
  float duration = 0.2f;
  float attack = 0.005f;
  float release = 0.1f;
  float volume = 0.5f;
  int repeats = 1;
  float repeatGap = 0.1f;
  float repeatPitch = 1.0f;
  std::string unknownWaveform;  // a name content gave that is not a waveform (reported by users)
};

}  // namespace hw
