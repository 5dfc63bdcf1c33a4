/*
 * Feeds vorbisfile from a memory buffer through read, seek and tell callbacks and turns its output
 * into interleaved stereo. open must succeed before anything else: it checks the stream's format
 * and records rate, channels and length. read then advances through the file until ended_ is set,
 * after which it returns 0.
 */
#include "platform/audio/vorbis_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tt::audio {

namespace {

constexpr int kMaxRate = 384000;
constexpr int kMaxHoles = 64;  // consecutive gaps skipped before a file counts as broken

// Index of the front right channel in Vorbis channel order.
int rightChannel(int channels) {
  // Mono has one channel array, so the right side reads the left's.
  if (channels == 1) return 0;
  if (channels == 3 || channels >= 5) return 2;  // L C R ...
  return 1;
}

size_t readMemory(void* ptr, size_t size, size_t count, void* source) {
  auto& s = *static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  const size_t left = s.bytes->size() - s.at;
  // Whole items only: with 10 bytes left and size 4, two items are copied and 2 bytes stay.
  const size_t items = std::min(count, left / size);
  std::memcpy(ptr, s.bytes->data() + s.at, items * size);
  s.at += items * size;
  return items;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto& s = *static_cast<MemorySource*>(source);
  const auto size = static_cast<ogg_int64_t>(s.bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s.at);
  if (whence == SEEK_END) base = size;
  const ogg_int64_t to = base + offset;
  // A position equal to the size is allowed: vorbisfile seeks to the end to measure the file.
  if (to < 0 || to > size) return -1;
  s.at = static_cast<size_t>(to);
  return 0;
}

long tellMemory(void* source) {
  return static_cast<long>(static_cast<MemorySource*>(source)->at);
}

// No close callback, as source_ owns the bytes and nothing needs closing.
constexpr ov_callbacks kMemoryCallbacks{readMemory, seekMemory, nullptr, tellMemory};

}  // namespace

std::unique_ptr<VorbisDecoder> VorbisDecoder::open(Bytes bytes) {
  if (!bytes || bytes->empty()) return nullptr;
  std::unique_ptr<VorbisDecoder> d(new VorbisDecoder());
  // source_ must stay at one address while the file is open; it lives in the heap object, so
  // moving the unique_ptr is harmless.
  d->source_.bytes = std::move(bytes);
  d->file_ = std::make_unique<OggVorbis_File>();
  if (ov_open_callbacks(&d->source_, d->file_.get(), nullptr, 0, kMemoryCallbacks) != 0)
    return nullptr;
  // Set only after a successful open, since the destructor's ov_clear is for opened files; the
  // early returns below rely on it.
  d->opened_ = true;
  const vorbis_info* info = ov_info(d->file_.get(), -1);
  if (!info || info->channels < 1 || info->rate < 1 || info->rate > kMaxRate) return nullptr;
  d->channels_ = info->channels;
  d->rate_ = static_cast<int>(info->rate);
  const ogg_int64_t total = ov_pcm_total(d->file_.get(), -1);
  d->frames_ = total >= 0 ? total : -1;
  return d;
}

VorbisDecoder::~VorbisDecoder() {
  if (opened_) ov_clear(file_.get());
}

size_t VorbisDecoder::read(float* out, size_t max_frames) {
  size_t done = 0;
  int holes = 0;
  while (!ended_ && done < max_frames) {
    float** pcm = nullptr;
    int section = 0;
    const int ask = static_cast<int>(std::min<size_t>(max_frames - done, 4096));
    const long got = ov_read_float(file_.get(), &pcm, ask, &section);
    // The 63rd gap in a row is still skipped; the 64th falls through to the next test, being
    // negative, and ends the file.
    if (got == OV_HOLE && ++holes < kMaxHoles) continue;
    if (got <= 0) {
      ended_ = true;
      break;
    }
    holes = 0;
    // A chained file may change its channel count from one link to the next.
    const vorbis_info* info = ov_info(file_.get(), section);
    const int right = rightChannel(info ? info->channels : channels_);
    for (long i = 0; i < got; ++i) {
      out[2 * done] = pcm[0][i];
      out[2 * done + 1] = pcm[right][i];
      ++done;
    }
  }
  return done;
}

}  // namespace tt::audio
