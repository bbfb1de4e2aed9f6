/*
 * Plays the game's sounds through the browser's Web Audio API. The constructor opens an audio
 * context, renders each AudioClip asset to mono samples and uploads them, keeping a buffer index
 * per clip name. Play and SetLoop look that index up, clamp pitch and volume, and pass them to
 * JavaScript functions that build the audio nodes. The JavaScript state lives in Module.hwAudio,
 * which exists only once hw_audio_open has succeeded, so the methods test open_ before calling
 * across.
 */
#include "frontend/web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <vector>

#include "frontend/Synth.h"
#ifdef HW_EMBEDDED_SOUNDS
#include "frontend/SoundBank.h"
#endif
#include "platform/engine/AssetStore.h"
#include "platform/render/AudioClip.h"

// clang-format off
EM_JS(int, hw_audio_open, (int sampleRate, int voices), {
  var Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return 0;
  try {
    var a = {ctx: new Context(), rate: sampleRate, maxVoices: voices, buffers: [], voices: []};
    // Browsers hold a new context suspended until the user interacts, so these gestures resume it.
    // The hidden flag stops a gesture from undoing hw_audio_pause.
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

// HEAPF32 is indexed in floats, hence the shift: byte address 4096 is element 1024. The samples
// are copied, so the caller may free them. An empty clip gets one silent sample because
// createBuffer rejects length 0.
EM_JS(int, hw_audio_add, (const float* samples, int count), {
  var a = Module.hwAudio;
  var buffer = a.ctx.createBuffer(1, Math.max(count, 1), a.rate);
  if (count > 0) buffer.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
  a.buffers.push(buffer);
  return a.buffers.length - 1;
});

// Sounds asked for while the context is not running are dropped; queued, they would all start
// together on resume. At the voice limit the oldest one is stopped to make room.
EM_JS(void, hw_audio_play, (int index, float pitch, float volume), {
  var a = Module.hwAudio;
  if (a.ctx.state !== 'running') return;
  if (a.voices.length >= a.maxVoices) a.voices.shift().stop();
  var source = a.ctx.createBufferSource();
  source.buffer = a.buffers[index];
  source.playbackRate.value = pitch;
  var gain = a.ctx.createGain();
  gain.gain.value = volume;
  source.connect(gain);
  gain.connect(a.ctx.destination);
  source.onended = function() {
    // A voice already shifted out or cleared by hw_audio_stop is not found, and splicing at -1
    // would remove the newest voice instead.
    var i = a.voices.indexOf(source);
    if (i >= 0) a.voices.splice(i, 1);
  };
  a.voices.push(source);
  source.start();
});

// One looping voice per name: started with its buffer, or retuned (rate and gain glide, within
// about 50 ms); a volume below 0 stops it.
EM_JS(void, hw_audio_loop, (const char* voiceName, int index, float pitch, float volume), {
  var a = Module.hwAudio;
  a.loops = a.loops || {};
  var name = UTF8ToString(voiceName);
  var loop = a.loops[name];
  if (loop && (volume < 0 || loop.index !== index)) {
    // A source's buffer cannot be replaced once set, so a changed clip needs a new source.
    loop.source.stop();
    delete a.loops[name];
    loop = null;
  }
  if (volume < 0 || a.ctx.state !== 'running') return;
  if (!loop) {
    var source = a.ctx.createBufferSource();
    source.buffer = a.buffers[index];
    source.loop = true;
    var gain = a.ctx.createGain();
    gain.gain.value = volume;
    source.playbackRate.value = pitch;
    source.connect(gain);
    gain.connect(a.ctx.destination);
    source.start();
    // Stored only once started, so a loop requested while the context is suspended begins at a
    // later call. Later retuning uses a time constant of 0.02 s, covering about 92% of a change in
    // 50 ms.
    a.loops[name] = {source: source, gain: gain, index: index};
    return;
  }
  var now = a.ctx.currentTime;
  loop.source.playbackRate.cancelScheduledValues(now);
  loop.gain.gain.cancelScheduledValues(now);
  loop.source.playbackRate.setTargetAtTime(pitch, now, 0.02);
  loop.gain.gain.setTargetAtTime(volume, now, 0.02);
});

EM_JS(void, hw_audio_stop, (), {
  var a = Module.hwAudio;
  a.voices.forEach(function(v) { v.stop(); });
  a.voices = [];
  var loops = a.loops || {};
  Object.keys(loops).forEach(function(k) { loops[k].source.stop(); });
  a.loops = {};
});

// Suspending freezes the context's clock, so voices and loops carry on from the same point after
// resuming.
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
#ifdef HW_EMBEDDED_SOUNDS
      const std::vector<float> samples = ClipSamples(name, *clip, kSampleRate, log);
#else  // a page built without the recordings plays the recipes
      if (!clip->unknownWaveform.empty())
        log.Line("AudioClip " + name + ": unknown waveform \"" + clip->unknownWaveform +
                 "\", using a sine");
      const std::vector<float> samples = Synthesize(*clip, kSampleRate);
#endif
      clips_[name] = hw_audio_add(samples.data(), int(samples.size()));
    }
}

// An unknown clip name is silently ignored. Out-of-range values are clamped: pitch 8 plays at 4,
// volume 1.5 at 1.
void WebAudio::Play(const std::string& clip, float pitch, float volume) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || muted_ || !open_) return;
  hw_audio_play(it->second, std::clamp(pitch, 0.25f, 4.0f), std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::SetLoop(const std::string& voice, const std::string& clip, float pitch,
                       float volume) {
  auto it = clips_.find(clip);
  if (it == clips_.end() || muted_ || !open_) return;
  // Remembered so that StopLoop can tell a requested voice from an unknown one. Clamping below
  // keeps a volume of -0.2 at 0, a silent loop, since a negative value would mean stop.
  loops_[voice] = it->second;
  hw_audio_loop(voice.c_str(), it->second, std::clamp(pitch, 0.25f, 4.0f),
                std::clamp(volume, 0.0f, 1.0f));
}

void WebAudio::StopLoop(const std::string& voice) {
  if (!open_ || !loops_.erase(voice)) return;
  // The negative volume makes hw_audio_loop return before the index is used, so -1 never reaches
  // the buffers.
  hw_audio_loop(voice.c_str(), -1, 1.0f, -1.0f);
}

void WebAudio::Stop() {
  loops_.clear();
  if (open_) hw_audio_stop();
}

// Muting forgets the loops, so unmuting stays silent until SetLoop is called again.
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
