/*
 * Turns a recorded melody into an Ogg file without holding up a frame. A "keep" call has
 * melodyScore check and convert the JSON, then creates a render and answers at once. Each tick
 * then advances that render by one step, posting progress, and the tick that finishes it hands the
 * bytes to the shelf and posts "kept" or "failed". The render pointer is the whole state machine:
 * while it is set, further "keep" calls get "busy".
 */
#include "platform/services/melody_keeper.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tt::services {

namespace {

constexpr size_t kMaxSounds = 8;
constexpr size_t kMaxNotes = 10000;  // far beyond 30 s of five fingers
constexpr int64_t kMaxStep = 900;    // the longest recording

Json failed(std::string_view reason) {
  return {{"service", "melody"}, {"event", "failed"}, {"reason", reason}};
}

std::string_view reasonOf(ShelfResult::Status status) {
  return status == ShelfResult::Status::kNoRoom ? "no_room" : "no_folder";
}

}  // namespace

// One bad sound or note rejects the whole score, so a caller never gets a partial melody.
std::optional<audio::MelodyScore> melodyScore(const Json& args) {
  if (!args.is_array() || args.size() != 1 || !args[0].is_object()) return std::nullopt;
  const Json& a = args[0];
  const auto name = a.find("name");
  const auto sounds = a.find("sounds");
  const auto notes = a.find("notes");
  if (name == a.end() || !name->is_string() || sounds == a.end() || !sounds->is_array() ||
      sounds->empty() || sounds->size() > kMaxSounds || notes == a.end() || !notes->is_array() ||
      notes->empty() || notes->size() > kMaxNotes)
    return std::nullopt;
  audio::MelodyScore score;
  score.title = name->get<std::string>();
  for (const Json& s : *sounds) {
    if (!s.is_string()) return std::nullopt;
    const std::string path = s.get<std::string>();
    score.sounds.push_back({path, path, 1.0});
  }
  for (const Json& n : *notes) {
    if (!n.is_array() || n.size() != 2 || !n[0].is_number_integer() || !n[1].is_number_integer())
      return std::nullopt;
    const int64_t step = n[0].get<int64_t>();
    const int64_t key = n[1].get<int64_t>();
    // Keys index the sounds of this very call: with three sounds, 0 to 2 pass and 3 is refused.
    if (step < 0 || step > kMaxStep || key < 0 || key >= static_cast<int64_t>(score.sounds.size()))
      return std::nullopt;
    // Multiplying before dividing keeps the precision: step 45 lands at 1.5 times kRate.
    score.notes.push_back(
        {step * audio::MelodyRender::kRate / MelodyKeeper::kStepsPerSecond, static_cast<int>(key)});
  }
  // A restarted recording joins two runs of steps: played in time order.
  std::stable_sort(
      score.notes.begin(), score.notes.end(),
      [](const audio::MelodyNote& x, const audio::MelodyNote& y) { return x.frame < y.frame; });
  return score;
}

MelodyKeeper::MelodyKeeper(std::unique_ptr<MelodyShelf> shelf, audio::ByteReader read_asset)
    : shelf_(std::move(shelf)), read_asset_(std::move(read_asset)) {}

Json MelodyKeeper::call(std::string_view call, const Json& args, Outbox& /*out*/) {
  if (call != "keep") return nullptr;
  if (render_) return "busy";
  std::optional<audio::MelodyScore> score = melodyScore(args);
  if (!score) return "none";
  // Copied before the score is moved into the render, since the file is named only when the render
  // ends.
  stem_ = score->title;
  render_ = std::make_unique<audio::MelodyRender>(std::move(*score), read_asset_);
  return "start";
}

// One slice a frame, so no frame waits for the whole file.
void MelodyKeeper::tick(Outbox& out) {
  if (!render_) return;
  // The fraction is cut, so progress 0.37 gives 18 of 50 and posts only if 18 was not the last
  // value shown.
  if (!render_->step()) {
    // A step of the bar at a time, not a notification every frame.
    const int shown = static_cast<int>(render_->progress() * kProgressSteps);
    if (shown != shown_) {
      shown_ = shown;
      out.post({{"service", "melody"}, {"event", "progress"}, {"done", render_->progress()}}, 0);
    }
    return;
  }
  shown_ = -1;
  // Taking the render out first clears the busy state on every path below, while the local keeps
  // the bytes alive for the shelf.
  const std::unique_ptr<audio::MelodyRender> render = std::move(render_);
  if (render->failed()) {
    out.post(failed("none"), 0);
    return;
  }
  const ShelfResult kept = shelf_->keep(stem_, render->ogg());
  if (kept.status != ShelfResult::Status::kKept) {
    out.post(failed(reasonOf(kept.status)), 0);
    return;
  }
  out.post({{"service", "melody"}, {"event", "kept"}, {"where", kept.where}}, 0);
}

}  // namespace tt::services
