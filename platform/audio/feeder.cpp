#include "platform/audio/feeder.h"

#include <algorithm>
#include <chrono>

namespace tt::audio {

namespace {
// Well inside the ring's 0.68 s, and cheap when nothing streams.
constexpr auto kPeriod = std::chrono::milliseconds(10);
}  // namespace

Feeder::Feeder(bool own_thread) {
  if (own_thread) thread_ = std::thread([this] { run(); });
}

Feeder::~Feeder() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Feeder::add(std::shared_ptr<StreamVoice> voice) {
  {
    std::lock_guard lock(mutex_);
    voices_.push_back(std::move(voice));
    added_ = true;
  }
  wake_.notify_all();
}

void Feeder::remove(const StreamVoice* voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [voice](const auto& v) { return v.get() == voice; });
}

void Feeder::feed() {
  std::lock_guard feeding(feed_mutex_);
  {
    std::lock_guard lock(mutex_);
    pass_ = voices_;
  }
  for (const auto& voice : pass_) voice->fill();
  pass_.clear();
}

void Feeder::run() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    lock.unlock();
    feed();
    lock.lock();
    // Idle, it sleeps until a voice comes: no wake-ups on a phone at rest.
    const auto woken = [this] { return quit_ || added_; };
    if (voices_.empty()) {
      wake_.wait(lock, woken);
    } else {
      wake_.wait_for(lock, kPeriod, woken);
    }
    added_ = false;
  }
}

}  // namespace tt::audio
