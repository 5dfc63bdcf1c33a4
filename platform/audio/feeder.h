// Decodes ahead for every playing streamed voice, on its own thread or, when
// built without one, whenever feed() is called (offline rendering in tests).
#pragma once

#include "platform/audio/stream_voice.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tt::audio {

class Feeder {
 public:
  explicit Feeder(bool own_thread);
  ~Feeder();
  Feeder(const Feeder&) = delete;
  Feeder& operator=(const Feeder&) = delete;

  void add(std::shared_ptr<StreamVoice> voice);
  void remove(const StreamVoice* voice);
  // One pass: tops up every ring.
  void feed();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::shared_ptr<StreamVoice>> voices_;  // guarded by mutex_
  std::vector<std::shared_ptr<StreamVoice>> pass_;    // feed()'s copy, reused
  std::mutex feed_mutex_;                             // one feed() at a time
  bool quit_ = false;                                 // guarded by mutex_
  bool added_ = false;  // guarded by mutex_: a new voice wakes the thread early
  std::thread thread_;
};

}  // namespace tt::audio
