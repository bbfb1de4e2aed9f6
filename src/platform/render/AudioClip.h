#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"

namespace hw {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// A sound (asset). `sound` names a recording of content/sounds/ by its file name without the
// extension ("complete" for complete.oga); the front end plays it, its peak at `volume`, where
// the build carries it. The recipe below is the fallback, and the sound itself where `sound` is
// empty: one voice of `waveform` gliding from `frequency` to `frequencyEnd` Hz (0: no glide) over
// `duration` seconds, shaped by a linear `attack` and an exponential `release` (seconds), at
// `volume` (0 to 1). `repeats` > 1 plays the note again every `repeatGap` seconds, each time
// `repeatPitch` times higher (a two-note chime: repeats 2, repeatPitch 1.5). A `melody` (semitone
// steps from `frequency`, separated by spaces, "-" a rest: "0 4 7 -") plays its notes every
// `repeatGap` seconds in place of the repeats: a tune, looped by the music voice. The front end
// renders every clip once at start; headless runs only record the clip's name.
class AudioClip : public Asset {
  HW_ASSET(AudioClip)
 public:
  void Reflect(Fields& fields) override;

  // Length in seconds of the rendered recipe, repeats or melody included.
  float Length() const;
  // The melody's notes as semitone steps (empty optional: a rest); empty without a melody, and
  // `badMelody` names the first word that is neither a number nor "-".
  std::vector<std::optional<float>> Notes(std::string* badMelody = nullptr) const;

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
  std::string melody;
  std::string sound;  // a recording of content/sounds/ by its file stem; empty: the recipe
  std::string unknownWaveform;  // a name content gave that is not a waveform (reported by users)
};

}  // namespace hw
