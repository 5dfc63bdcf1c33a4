// The headless platform with the GL renderer in place of the recording one:
// the real game's frames, drawn for real, with everything else scripted.
#pragma once

#include "platform/gl/gl_renderer.h"
#include "platform/headless/headless_platform.h"

namespace tt::bench {

// Stands between the game and a headless platform, passing each call but one straight to the
// wrapped object. The exception is renderer(), which hands out a GL renderer owned here, so what
// the game draws through this platform never reaches the inner renderer. Input, clock, files,
// audio, text and services keep their state in the inner platform, and the benches still call
// beginFrame on that one directly before stepping the world.
class GlOverHeadless final : public Platform {
 public:
  // Keeps only a reference, so the inner platform must outlive this object; the benches declare it
  // first for that reason.
  explicit GlOverHeadless(headless::HeadlessPlatform& inner, gl::GlOptions options = {})
      : inner_(inner), renderer_(options) {}

  // The same object as renderer(), under its concrete type, for the set-up the benches do before
  // boot: attachImages, then packImages.
  gl::GlRenderer& gl() { return renderer_; }

  SystemKind system() const override { return inner_.system(); }
  DateTime now() const override { return inner_.now(); }
  uint64_t entropy() override { return inner_.entropy(); }
  std::string deviceLanguage() const override { return inner_.deviceLanguage(); }
  bool online() const override { return inner_.online(); }
  void setPowerSaving(bool allowed) override { inner_.setPowerSaving(allowed); }
  std::string projectDirectory() const override { return inner_.projectDirectory(); }
  void windowSize(int& w, int& h) const override { inner_.windowSize(w, h); }
  InputState& input() override { return inner_.input(); }
  // Must stay the member that gl() returns, or the counts read there would miss the game's draws.
  Renderer& renderer() override { return renderer_; }
  Audio& audio() override { return inner_.audio(); }
  Files& files() override { return inner_.files(); }
  TextRenderer& text() override { return inner_.text(); }
  void debugLine(std::string_view text) override { inner_.debugLine(text); }
  void crashLog(std::string_view text) override { inner_.crashLog(text); }
  void messageBox(std::string_view text) override { inner_.messageBox(text); }
  void openUrl(std::string_view url) override { inner_.openUrl(url); }
  std::optional<std::string> readAsset(std::string_view path) override {
    return inner_.readAsset(path);
  }
  std::optional<ImageDesc> loadImage(std::string_view path) override {
    return inner_.loadImage(path);
  }
  Json callService(std::string_view service, std::string_view call, const Json& args) override {
    return inner_.callService(service, call, args);
  }
  bool serviceFlag(std::string_view service, std::string_view call) override {
    return inner_.serviceFlag(service, call);
  }
  void takeNotifications(std::vector<Json>& out) override { inner_.takeNotifications(out); }
  void screenStarted(std::string_view name) override { inner_.screenStarted(name); }
  void screenEnded(std::string_view name) override { inner_.screenEnded(name); }

 private:
  headless::HeadlessPlatform& inner_;
  gl::GlRenderer renderer_;
};

}  // namespace tt::bench
