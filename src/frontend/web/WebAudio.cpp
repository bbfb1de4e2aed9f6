#include "frontend/web/WebAudio.h"

#include <emscripten.h>

#include <vector>

#include "frontend/Synth.h"
#include "platform/engine/AssetStore.h"
#include "platform/render/AudioClip.h"

// clang-format off
EM_JS(int, hw_audio_open, (int sampleRate, int voices), {
  var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return 0;
  try {
    var a = {ctx: new Context(), rate: sampleRate, maxVoices: voices, buffers: [], voices: []};
    var wake = function() { if (a.ctx.state === 'suspended' && !a.hidden) a.ctx.resume(); };
    ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, wake, {capture: true, passive: true});
    });
    Module.hwAudio = a;
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, hw_audio_add, (const float* samples, int count), {
  var a = Module.hwAudio;
  var buffer = a.ctx.createBuffer(1, Math.max(count, 1), a.rate);
  if (count > 0) buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
  a.buffers.push(buffer);
  return a.buffers.length - 1;
});

EM_JS(void, hw_audio_play, (int index), {
  var a = Module.hwAudio;
  if (a.ctx.state !== 'running') return;
  if (a.voices.length >= a.maxVoices) a.voices.shift().stop();
  var source = a.ctx.createBufferSource();
  source.buffer = a.buffers[index];
  source.connect(a.ctx.destination);
  source.onended = function() {
    var i = a.voices.indexOf(source);
    if (i >= 0) a.voices.splice(i, 1);
  };
  a.voices.push(source);
  source.start();
});

EM_JS(void, hw_audio_stop, (), {
  var a = Module.hwAudio;
  a.voices.forEach(function(v) { v.stop(); });
  a.voices = [];
});

EM_JS(void, hw_audio_pause, (int hidden), {
  var a = Module.hwAudio;
  a.hidden = !!hidden;
  if (hidden) a.ctx.suspend(); else a.ctx.resume();
});
// clang-format on

namespace hw::frontend {

WebAudio::WebAudio(AssetStore& assets, Log& log) {
  open_ = hw_audio_open(kSampleRate, kVoices) != 0;
  if (!open_) {
    log.Line("no Web Audio in this browser: sound is off");
    return;
  }
  for (const auto& [name, asset] : assets.All())
    if (const auto* clip = dynamic_cast<const AudioClip*>(asset.get())) {
      if (!clip->unknownWaveform.empty())
        log.Line("AudioClip " + name + ": unknown waveform \"" + clip->unknownWaveform +
                 "\", using a sine");
      const std::vector<float> samples = Synthesize(*clip, kSampleRate);
      clips_[name] = hw_audio_add(samples.data(), int(samples.size()));
    }
}

void WebAudio::Play(const std::string& clip) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || muted_ || !open_) return;
  hw_audio_play(it->second);
}

void WebAudio::Stop() {
  if (open_) hw_audio_stop();
}

void WebAudio::SetMuted(bool muted) {
  muted_ = muted;
  if (muted) Stop();
}

void WebAudio::Suspend() {
  if (open_) hw_audio_pause(1);
}

void WebAudio::Resume() {
  if (open_) hw_audio_pause(0);
}

}  // namespace hw::frontend
