// Small value handles shared across the engine.
//
// Every handle has a "none" value that a failed lookup returns; callers test
// for it instead of catching errors. Entity and image handles are never reused
// within a run, so a stale handle is detected, never dereferenced.
#pragma once

#include <cstdint>

namespace tt {

// Entity handle: slot index plus a generation that grows each time the slot
// is reused. `serial` is the creation number (1, 2, ...) shown in traces.
struct EntityId {
  uint32_t slot = UINT32_MAX;
  uint32_t generation = 0;

  constexpr bool isNone() const { return slot == UINT32_MAX; }
  friend constexpr bool operator==(EntityId, EntityId) = default;
};
inline constexpr EntityId kNoEntity{};

// Type, screen, sound and routine ids index their registries; -1 is none,
// the value a lookup by an unknown name gives.
using TypeId = int32_t;
using ScreenId = int32_t;
using SoundId = int32_t;
using RoutineId = int32_t;
inline constexpr int32_t kNone = -1;

// Image handle: a run-unique number, never given to another image after the
// image is freed. 0 is none.
using ImageId = uint32_t;
inline constexpr ImageId kNoImage = 0;

// Handle of one playing voice of the mixer; 0 is none, never reused.
using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

}  // namespace tt
