// The sound engine over OpenAL: voices, cached clips, streams and the master volume.
#include "sound/SoundEngine.h"

#include <AL/al.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "sound/SoundDecoder.h"
#include "sound/SoundDevice.h"
#include "sound/SoundReport.h"
#include "sound/SoundSettings.h"
#include "sound/SoundStream.h"

namespace sound {
namespace {

// Well inside the play time of the buffers a stream keeps queued, so a refill is never late.
constexpr std::chrono::milliseconds RefillInterval{10};

// Clamps to 0..1: 1.5 becomes 1, -0.2 becomes 0, and NaN fails the comparison and also becomes 0.
float unitRange(float volume) { return volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f; }

// Called only inside a catch block: names the exception being handled.
void reportCurrentException(const char* operation) noexcept {
  // The bare rethrow raises the exception already being handled again so its type can be tested;
  // with none active it would end the program, which is why this may only be called inside a catch
  // block.
  try {
    throw;
  } catch (const std::exception& error) {
    reportOnce(std::string("[sound] ") + operation + " failed: " + error.what());
  } catch (...) {
    reportOnce(std::string("[sound] ") + operation + " failed");
  }
}

// One sound started by play2D: a source with either a cached clip or a stream of its own.
struct Voice {
  // The name that play2D was given; isCurrentlyPlaying compares against it as a string.
  std::string fileName;
  ALuint source = 0;
  std::unique_ptr<SoundStream> stream;

  // A streamed voice asks its stream whether it has finished instead of reading the source's
  // state.
  bool isPlaying() const {
    if (stream) {
      return !stream->finished();
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }
};

// What play2D starts: a cached buffer, or a freshly opened stream.
struct Playable {
  // Zero means no clip. prepare fills at most one of the two, and neither when the file cannot be
  // played.
  ALuint clip = 0;
  std::unique_ptr<SoundStream> stream;
};

class OpenAlEngine final : public SoundEngine {
 public:
  OpenAlEngine(std::shared_ptr<SoundDevice> device, const SoundSettings& settings)
      : device_(std::move(device)), settings_(settings) {
    // Sets floors on the streaming settings: a count of 0 buffers becomes 2, and 100 frames per
    // buffer become 256.
    settings_.streamBufferFrames = std::max(settings_.streamBufferFrames, 256);
    settings_.streamBufferCount = std::max(settings_.streamBufferCount, 2);
    // Without a device no thread is started, and the destructor's matching test skips the join.
    if (!device_) {
      return;
    }
    try {
      refiller_ = std::thread([this] { refillStreams(); });
    } catch (...) {
      reportCurrentException("Starting the streaming thread");
      // Clearing the device makes the engine silent and keeps the destructor from joining a thread
      // that never started.
      device_.reset();
    }
  }

  ~OpenAlEngine() override {
    if (!device_) {
      return;
    }
    {
      // stopping_ is set under the lock so the thread cannot miss it between testing its predicate
      // and going to sleep.
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    refiller_.join();
    // The thread has been joined, so the voices and the pools are touched here without the lock.
    for (Voice& voice : voices_) {
      release(voice);
    }
    voices_.clear();
    if (!idleSources_.empty()) {
      alDeleteSources(static_cast<ALsizei>(idleSources_.size()), idleSources_.data());
    }
    // Clips are deleted only after every voice has released its source, so no buffer is still
    // attached to one.
    for (const auto& cached : clips_) {
      alDeleteBuffers(1, &cached.second);
    }
  }

  OpenAlEngine(const OpenAlEngine&) = delete;
  OpenAlEngine& operator=(const OpenAlEngine&) = delete;

  void play2D(const char* soundFileName, bool playLooped) override {
    if (!device_ || soundFileName == nullptr) {
      return;
    }
    try {
      start(soundFileName, playLooped);
    } catch (...) {
      reportCurrentException("Playing a sound");
    }
  }

  void stopAllSounds() override {
    if (!device_) {
      return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& voice : voices_) {
      release(voice);
    }
    voices_.clear();
  }

  void setSoundVolume(float volume) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    volume_ = unitRange(volume);
    applyGain();
  }

  float getSoundVolume() const override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return volume_;
  }

  void setPlayerVolume(float volume) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    playerVolume_ = unitRange(volume);
    applyGain();
  }

  float getPlayerVolume() const override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return playerVolume_;
  }

  bool isCurrentlyPlaying(const char* soundFileName) override {
    if (!device_ || soundFileName == nullptr) {
      return false;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [soundFileName](const Voice& voice) {
      return voice.fileName == soundFileName && voice.isPlaying();
    });
  }

  // The count starts at 1, which is the creator's reference.
  void grab() override { references_.fetch_add(1); }

  bool drop() override {
    // fetch_sub returns the count from before the decrement, so 1 means this was the last
    // reference.
    if (references_.fetch_sub(1) == 1) {
      delete this;
      return true;
    }
    return false;
  }

 private:
  void start(const std::string& fileName, bool looped) {
    Playable playable = prepare(fileName, looped);
    // Nothing to play, and prepare has already reported why.
    if (playable.clip == 0 && !playable.stream) {
      return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    // Finished voices hand back their sources first, so the new voice can reuse one instead of
    // making another.
    reclaimFinishedVoices();
    const ALuint source = takeSource();
    if (source == 0) {
      reportOnce("[sound] Cannot play '" + fileName + "': no free voice");
      return;
    }
    // The gain is set on every start because a reused source still holds the gain of its last
    // voice; applyGain reaches only live voices.
    alSourcef(source, AL_GAIN, gain());
    Voice voice{fileName, source, std::move(playable.stream)};
    if (voice.stream) {
      voice.stream->startOn(source);
    } else {
      alSourcei(source, AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
      alSourcei(source, AL_BUFFER, static_cast<ALint>(playable.clip));
      alSourcePlay(source);
    }
    // If the list cannot grow, the source goes back to the pool before the exception carries on to
    // play2D.
    try {
      voices_.push_back(std::move(voice));
    } catch (...) {
      release(voice);
      throw;
    }
    // Wakes the streaming thread if it is asleep waiting for a first voice.
    wake_.notify_one();
  }

  // Decoding happens here, outside the lock, so the streaming thread is never kept waiting on it.
  Playable prepare(const std::string& fileName, bool looped) {
    Playable playable;
    // clips_ and unplayable_ are read without the lock; only the main thread uses them.
    const auto cached = clips_.find(fileName);
    if (cached != clips_.end()) {
      playable.clip = cached->second;
      return playable;
    }
    if (unplayable_.count(fileName) != 0) {
      return playable;
    }
    std::string error;
    std::unique_ptr<OggDecoder> decoder = OggDecoder::open(fileName, error);
    if (!decoder) {
      reportOnce("[sound] Cannot play '" + fileName + "': " + error);
      unplayable_.insert(fileName);
      return playable;
    }
    const long long frames = decoder->totalFrames();
    const auto samples = static_cast<unsigned long long>(frames) * static_cast<unsigned>(decoder->channels());
    // A file is cached whole when its 16-bit samples fit largestCachedBytes. For example, 10
    // seconds of stereo at 44100 Hz is 441000 frames × 2 channels × 2 bytes = 1764000 bytes. A
    // negative frame count fails the first test before the cast can matter, so such a file is
    // streamed.
    if (frames >= 0 && samples * sizeof(std::int16_t) <= settings_.largestCachedBytes) {
      playable.clip = decodeClip(fileName, *decoder, static_cast<std::size_t>(frames));
      return playable;
    }
    // Streams are not cached: each play keeps the decoder it opened.
    playable.stream =
        SoundStream::create(std::move(decoder), looped, settings_.streamBufferFrames, settings_.streamBufferCount);
    if (!playable.stream) {
      reportOnce("[sound] Cannot play '" + fileName + "': no audio buffers left");
    }
    return playable;
  }

  ALuint decodeClip(const std::string& fileName, OggDecoder& decoder, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(decoder.channels());
    std::vector<std::int16_t> pcm(frames * channels);
    std::size_t decoded = 0;
    // Reads until the frame count is filled or the decoder returns nothing, so a short read still
    // keeps the frames that were decoded.
    while (decoded < frames) {
      const std::size_t got = decoder.read(pcm.data() + decoded * channels, frames - decoded);
      if (got == 0) {
        break;
      }
      decoded += got;
    }
    // Only a file that yields no frame at all is marked unplayable. Running out of buffers is
    // reported, but the file is tried again on the next play.
    if (decoded == 0) {
      reportOnce("[sound] Cannot play '" + fileName + "': no audio could be decoded");
      unplayable_.insert(fileName);
      return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (buffer == 0) {
      reportOnce("[sound] Cannot play '" + fileName + "': no audio buffers left");
      return 0;
    }
    // The byte count comes from the frames actually decoded, not the frames announced.
    alBufferData(buffer, decoder.alFormat(), pcm.data(),
                 static_cast<ALsizei>(decoded * channels * sizeof(std::int16_t)), decoder.sampleRate());
    try {
      // If the map cannot take the entry, the buffer is deleted instead of leaked.
      clips_.emplace(fileName, buffer);
    } catch (...) {
      alDeleteBuffers(1, &buffer);
      throw;
    }
    return buffer;
  }

  // Requires mutex_. What a voice of this engine is heard at.
  float gain() const { return volume_ * playerVolume_; }

  // Requires mutex_.
  void applyGain() const {
    for (const Voice& voice : voices_) {
      alSourcef(voice.source, AL_GAIN, gain());
    }
  }

  // Requires mutex_. Sources are kept for reuse rather than deleted, so a one-shot restarted
  // every few seconds keeps using the same one.
  ALuint takeSource() {
    // A reused source still carries the relative, zero-rolloff settings it got when it was made,
    // since release resets only its buffer and looping.
    if (!idleSources_.empty()) {
      const ALuint source = idleSources_.back();
      idleSources_.pop_back();
      return source;
    }
    ALuint source = 0;
    alGenSources(1, &source);
    // A zero source means OpenAL made none; start reports that as no free voice.
    if (source != 0) {
      // The source sits relative to the listener, at its origin, with no rolloff, so every voice
      // is heard at the same level wherever the listener is.
      alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
      alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    }
    return source;
  }

  // Requires mutex_. Stops the voice and gives its source back to the idle pool.
  void release(Voice& voice) {
    // The source is stopped and emptied before the stream is reset, so nothing the stream queued
    // is still attached when the stream is destroyed.
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    alSourcei(voice.source, AL_LOOPING, AL_FALSE);
    voice.stream.reset();
    try {
      idleSources_.push_back(voice.source);
    } catch (...) {
      // If the pool cannot grow, the source is deleted instead of leaked.
      alDeleteSources(1, &voice.source);
    }
    voice.source = 0;
  }

  // Requires mutex_.
  void reclaimFinishedVoices() {
    // Playing voices move to the front. The order among them is not kept, which nothing here
    // relies on.
    const auto finished = std::partition(voices_.begin(), voices_.end(),
                                         [](const Voice& voice) { return voice.isPlaying(); });
    for (auto voice = finished; voice != voices_.end(); ++voice) {
      release(*voice);
    }
    voices_.erase(finished, voices_.end());
  }

  void refillStreams() {
    // The thread holds the lock except while it waits, so refills, reclaims and the main thread's
    // locked calls never overlap.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      try {
        if (voices_.empty()) {
          // While nothing plays, this sleeps with no timeout until start's notify or the
          // destructor wakes it.
          wake_.wait(lock, [this] { return stopping_ || !voices_.empty(); });
          continue;
        }
        for (const Voice& voice : voices_) {
          if (voice.stream) {
            voice.stream->refill();
          }
        }
        // Finished voices are also freed here between plays, so their sources come back without
        // waiting for the next play2D.
        reclaimFinishedVoices();
      } catch (...) {
        // The error is reported and the loop carries on after the usual interval.
        reportCurrentException("Streaming a sound");
      }
      // wait_for releases the lock while it waits and returns early only for a stop.
      wake_.wait_for(lock, RefillInterval, [this] { return stopping_; });
    }
  }

  std::shared_ptr<SoundDevice> device_;
  SoundSettings settings_;
  std::atomic<int> references_{1};

  // Only the main thread touches the clip cache and the list of files that cannot be played. A
  // file that failed once is not opened again: the thunder bed asks for its file every frame.
  std::unordered_map<std::string, ALuint> clips_;
  std::unordered_set<std::string> unplayable_;

  // Shared with the streaming thread.
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  float volume_ = 1.0f;
  float playerVolume_ = 1.0f;
  std::vector<Voice> voices_;
  std::vector<ALuint> idleSources_;

  std::thread refiller_;
};

}  // namespace

SoundEngine* createSoundDevice(const SoundSettings& settings) {
  // The engine is built even when acquire gives no device; every call on it then does nothing.
  return new OpenAlEngine(SoundDevice::acquire(), settings);
}

// Uses the default settings.
SoundEngine* createSoundDevice() { return createSoundDevice(SoundSettings{}); }

}  // namespace sound
