// Desktop stand-ins for the platform's service extensions.
//
// Each stand-in answers calls as the real service would and sends its later
// results as notifications, with a delay in frames, so the game sees the
// same sequence it would see on a phone. Stand-ins are shared by the
// headless and the desktop backends.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tt::services {

using Json = nlohmann::json;

// What a stand-in may do besides answering: post a notification later.
class Outbox {
 public:
  virtual ~Outbox() = default;
  // Delivered between frames, `delay_frames` from now (0: before the next).
  virtual void post(Json notification, int delay_frames) = 0;
  // As post, but the notification is made when it is due, so it reflects
  // the state of that moment (a cancelled job, the network gone); a null
  // result delivers nothing.
  using Producer = std::function<Json()>;
  virtual void postWhenDue(Producer make, int delay_frames) = 0;
  virtual bool online() const = 0;
};

class DeviceView;

class Service {
 public:
  virtual ~Service() = default;
  virtual std::string_view name() const = 0;
  // The immediate answer of a call; null when the call has none.
  virtual Json call(std::string_view call, const Json& args, Outbox& out) = 0;
  // The typed answer of a yes-or-no call without arguments that the game
  // makes every frame, with no JSON built; nullopt when the call has none,
  // and then it goes through call() with no arguments. Either way the answer
  // is the one call() gives.
  virtual std::optional<bool> flag(std::string_view /*call*/) { return std::nullopt; }
  // The service's own view above the game (device_view.h); most have none.
  virtual DeviceView* deviceView() { return nullptr; }
  // Once a frame, before the frame's notifications are taken: a service
  // whose work runs elsewhere (a worker thread) posts what has come in.
  virtual void tick(Outbox& /*out*/) {}
  // Work of the service runs on the wall clock right now (a transfer on a
  // worker thread): a headless run paces its frames while any does.
  virtual bool inFlight() const { return false; }
};

}  // namespace tt::services
