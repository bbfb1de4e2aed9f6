/*
 * Gives the preference store, audio output, random source and log in-memory forms that can be
 * inspected afterwards. The preference methods share one map of typed entries, and a read of the
 * wrong type yields the default. The audio methods record through Call, which stamps each entry
 * with the current clock, while loops mirrors the voices that would be sounding.
 */
#include "platform/services/HeadlessServices.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace hw {

bool MemoryPrefStore::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

bool MemoryPrefStore::HoldsInt(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.isInt;
}

int MemoryPrefStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() || !it->second.isInt ? defaultValue : it->second.i;
}

std::string MemoryPrefStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() || it->second.isInt ? defaultValue : it->second.s;
}

bool MemoryPrefStore::SetInt(const std::string& key, int value) {
  values_[key] = Entry{true, value, {}};
  if (failWrites) return false;
  ++writes;
  return true;
}

bool MemoryPrefStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = Entry{false, 0, value};
  if (failWrites) return false;
  ++writes;
  return true;
}

bool MemoryPrefStore::DeleteKey(const std::string& key) {
  const bool present = values_.erase(key) != 0;
  // The entry is gone even when failWrites turns the answer to false. Deletions do not raise the
  // writes count.
  return present && !failWrites;
}

std::vector<std::string> MemoryPrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [k, v] : values_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Both vectors grow together, so callClocks[n] belongs to calls[n].
void RecordingAudio::Call(std::string call) {
  calls.push_back(std::move(call));
  callClocks.push_back(clock);
}

void RecordingAudio::Play(const std::string& clip, float pitch, float volume) {
  Call("play:" + clip);
  played.push_back(clip);
  sounds.push_back({clip, pitch, volume, clock});
}

void RecordingAudio::SetLoop(const std::string& voice, const std::string& clip, float pitch,
                             float volume) {
  if (muted_) return;
  auto it = loops.find(voice);
  // Only a new voice or another clip is recorded and restarts the since time; the same clip is
  // retuned in place, so repeated pitch changes do not fill calls.
  if (it == loops.end() || it->second.clip != clip) {
    Call("loop:" + voice + ":" + clip);
    loops[voice] = {clip, pitch, volume, clock};
    return;
  }
  it->second.pitch = pitch;
  it->second.volume = volume;
}

void RecordingAudio::StopLoop(const std::string& voice) {
  if (loops.erase(voice)) Call("unloop:" + voice);
}

void RecordingAudio::Stop() {
  Call("stop");
  loops.clear();
}

void RecordingAudio::SetMuted(bool muted) {
  muted_ = muted;
  Call(muted ? "mute" : "unmute");
  // The loops go without unloop entries, and unmuting does not bring them back.
  if (muted) loops.clear();
}

float SeededRandom::Range(float min, float max) {
  // Bounds may come in either order: Range(5, 2) draws from 2 to 5.
  if (max < min) std::swap(min, max);
  // 24 random bits over 2^24 - 1 steps: both ends of the closed range can come up.
  uint32_t bits = static_cast<uint32_t>(engine_()) >> 8;
  // For Range(0, 10), bits of 0 give 0, and bits of 16777215 give a unit of 1 and so 10.
  double unit = static_cast<double>(bits) / static_cast<double>((1u << 24) - 1u);
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

void MemoryLog::Line(const std::string& line) {
  lines.push_back(line);
  if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace hw
