#pragma once
#include <vector>

namespace hw {
class AudioClip;
}

namespace hw::frontend {

// Renders a clip's recipe (AudioClip.h) to mono float samples in [-1, 1]. Deterministic: the
// noise waveform uses its own fixed-seed generator.
std::vector<float> Synthesize(const AudioClip& clip, int sampleRate);

}  // namespace hw::frontend
