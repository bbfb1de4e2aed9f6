/*
 * Binds a sound's recipe to content names and works out its notes and length. Notes parses the
 * melody text afresh on each call and Length counts the result, so both agree on what a note is,
 * rests included.
 */
#include "platform/render/AudioClip.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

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
  f("melody", melody);
  f("sound", sound);
}

std::vector<std::optional<float>> AudioClip::Notes(std::string* badMelody) const {
  std::vector<std::optional<float>> notes;
  std::istringstream words(melody);
  for (std::string word; words >> word;) {
    if (word == "-") {
      notes.push_back(std::nullopt);
      continue;
    }
    char* end = nullptr;
    const float step = std::strtof(word.c_str(), &end);
    // The whole word must parse: "4" is a note, while "4x" stops at the x and is skipped, taking
    // no step of time.
    if (end == word.c_str() || *end != '\0') {
      if (badMelody && badMelody->empty()) *badMelody = word;
      continue;
    }
    notes.push_back(step);
  }
  return notes;
}

float AudioClip::Length() const {
  const size_t notes = Notes().size();
  // A melody with no usable word falls back to the repeats, at least one.
  const int n = notes > 0 ? int(notes) : std::max(1, repeats);
  // a melody ends a whole step after its last note, so that it loops in time
  if (notes > 0)
    return std::max(
        static_cast<float>(n) * std::max(0.0f, repeatGap),
        std::max(0.0f, duration) + static_cast<float>(n - 1) * std::max(0.0f, repeatGap));
  // No gap follows the last repeat: 2 repeats, duration 0.2 and gap 0.1 give 0.3 seconds.
  return std::max(0.0f, duration) + static_cast<float>(n - 1) * std::max(0.0f, repeatGap);
}

}  // namespace hw
