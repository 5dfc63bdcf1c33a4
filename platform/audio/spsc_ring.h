// Lock-free ring between exactly one producer thread and one consumer thread.
// Allocates only at construction, so the audio thread may use it.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace tt::audio {

template <typename T>
class SpscRing {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  // Capacity is `min_capacity` rounded up to a power of two.
  explicit SpscRing(size_t min_capacity)
      : buf_(std::bit_ceil(std::max<size_t>(min_capacity, 2))), mask_(buf_.size() - 1) {}
  SpscRing(const SpscRing&) = delete;
  SpscRing& operator=(const SpscRing&) = delete;

  size_t capacity() const { return buf_.size(); }

  // --- producer ---
  size_t freeSpace() const {
    return capacity() -
           (head_.load(std::memory_order_relaxed) - tail_.load(std::memory_order_acquire));
  }
  // Pushes as many of `n` values as fit; returns how many.
  size_t push(const T* data, size_t n) {
    const size_t head = head_.load(std::memory_order_relaxed);
    n = std::min(n, capacity() - (head - tail_.load(std::memory_order_acquire)));
    const size_t at = head & mask_;
    const size_t first = std::min(n, capacity() - at);
    std::copy_n(data, first, buf_.begin() + static_cast<std::ptrdiff_t>(at));
    if (n > first) std::copy_n(data + first, n - first, buf_.begin());
    head_.store(head + n, std::memory_order_release);
    return n;
  }
  bool push(const T& value) {
    const size_t head = head_.load(std::memory_order_relaxed);
    if (head - tail_.load(std::memory_order_acquire) >= capacity()) return false;
    buf_[head & mask_] = value;
    head_.store(head + 1, std::memory_order_release);
    return true;
  }

  // --- consumer ---
  size_t available() const {
    return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_relaxed);
  }
  // Hands up to `n` values to fn(const T* values, size_t count), in at most
  // two contiguous runs, then releases them; returns how many.
  template <typename Fn>
  size_t consume(size_t n, Fn&& fn) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    n = std::min(n, head_.load(std::memory_order_acquire) - tail);
    const size_t at = tail & mask_;
    const size_t first = std::min(n, capacity() - at);
    if (first > 0) fn(buf_.data() + at, first);
    if (n > first) fn(buf_.data(), n - first);
    tail_.store(tail + n, std::memory_order_release);
    return n;
  }
  size_t pop(T* out, size_t n) {
    return consume(
        n, [&out](const T* values, size_t count) { out = std::copy_n(values, count, out); });
  }
  bool pop(T& value) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (head_.load(std::memory_order_acquire) == tail) return false;
    value = buf_[tail & mask_];
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

 private:
  std::vector<T> buf_;
  size_t mask_;
  // Both counters only grow; their difference is the fill.
  alignas(64) std::atomic<size_t> head_{0};  // written by the producer
  alignas(64) std::atomic<size_t> tail_{0};  // written by the consumer
};

}  // namespace tt::audio
