// The sound-pack client: downloads a language's pack from the source on a
// worker thread, verifies it (the index's Ed25519 signature before any of its
// entries is trusted, then the archive's size and SHA-256) and installs it
// through the PackStore, wholly or not at all.
//
// The caller's thread (the game's frame) only calls download(), cancel() and
// poll(): none of them waits for the network or the disk. In the browser,
// which has no threads, there is no worker: each poll() takes the job one
// step on (starts the next transfer, or goes on once its bytes are in) and
// returns while a transfer runs; the archive is verified and unpacked in
// the frame its last byte came (a pack is some tens of kilobytes). poll()
// takes one short lock and allocates nothing unless a debug line is waiting.
//
// Events of one download: progress (total and downloaded bytes; the total
// is the index's archive size) as bytes arrive, coalesced to at most one per
// poll and at least one once the archive's transfer has begun, then exactly
// one complete or error. A cancelled download sends
// nothing more; its worker still removes its staging before the next starts.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/packs/fetch.h"
#include "platform/packs/pack_index.h"
#include "platform/packs/pack_path.h"
#include "platform/packs/pack_store.h"

namespace tt::packs {

struct PackEvent {
  enum class Kind : uint8_t { progress, complete, error };
  Kind kind = Kind::progress;
  uint64_t total = 0;       // bytes
  uint64_t downloaded = 0;  // bytes
  PackPath path;
};

struct ClientSettings {
  // The folder holding index.json, index.json.sig and the archives: a
  // file:// folder or an http(s):// address.
  std::string source;
  std::filesystem::path root;  // packs go to root/sound/<code>/
  PublicKey public_key{};
  FetchSettings fetch;
  InstallLimits limits;
  // Debug lines (the real error texts), delivered inside poll() on the
  // caller's thread.
  std::function<void(std::string_view)> log;
  // Called inside poll() on the caller's thread with the pack's path (e.g.
  // "sound/de") as its complete event is delivered: where the data folder
  // needs a write-back of its own (the browser's IndexedDB).
  std::function<void(std::string_view)> installed;
};

// The build's settings: the folder it published (a file:// address) and the
// public key it signed with (TINYTUNES_PACK_SOURCE, TINYTUNES_PACK_PUBLIC_KEY).
ClientSettings defaultSettings(std::filesystem::path root);

class PackClient {
 public:
  enum class Start {
    started,
    invalid,  // not "sound/" + two lower-case letters
    unknown,  // the last verified index does not list it
    busy,     // another download runs, or its end is not yet polled
  };

  // Recovers what an interrupted install left under root, then starts the
  // worker.
  explicit PackClient(ClientSettings settings);
  ~PackClient();  // cancels a running download and waits for the worker
  PackClient(const PackClient&) = delete;
  PackClient& operator=(const PackClient&) = delete;

  Start download(std::string_view path);
  void cancel();
  std::optional<PackEvent> poll();

  // Fetches and verifies the index in the background, for listing().
  void refreshIndex();
  // The paths of the last verified index, in its order; empty until one is.
  std::vector<std::string> listing() const;
  // Whether a verified index has arrived (listing() may then be non-empty);
  // cheap enough for every frame.
  bool hasIndex() const;

  bool isReady(std::string_view path) const { return store_.isReady(path); }
  // A download is queued, runs, or winds down after a cancel.
  bool busy() const;
  // Something travels on the wall clock: a download or an index refresh is
  // asked for or runs, or a download's end waits for poll().
  bool inFlight() const;

 private:
  struct Job {
    uint64_t id = 0;
    PackPath path;
  };

  void work();
  // Takes the waiting download or index refresh, if any, and runs it.
  void runNext();
  // Takes the waiting download (into `job`) or index refresh (`job` empty);
  // false when there is none.
  bool takeNext(std::optional<Job>& job);
  void runDownload(const Job& job);
  std::shared_ptr<const PackIndex> fetchIndex();
  // The steps between transfers, the same with and without a worker.
  std::shared_ptr<const PackIndex> acceptIndex(const std::string& bytes,
                                               const std::string& signature);
  // The index's entry for the job, within the limits; else the job has ended.
  const IndexEntry* entryToFetch(const Job& job, const PackIndex* index);
  void received(uint64_t bytes);
  void installArchive(const Job& job, const IndexEntry& entry, const std::string& archive);
#ifdef __EMSCRIPTEN__
  // The job's next step without a worker; never waits.
  void advance();
  void endStep();
#endif
  bool cancelled() const {
    return cancel_.load(std::memory_order_relaxed);
  }
  void note(std::string line);
  void finish(const Job& job, PackEvent::Kind kind);
  std::string address(std::string_view file) const;

  const ClientSettings settings_;
  PackStore store_;  // installs on the worker; isReady() from any thread
  Fetcher fetcher_;  // worker only

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool refresh_ = false;
  bool indexing_ = false;  // a refresh taken by the worker runs
  uint64_t jobs_ = 0;
  std::optional<Job> pending_;
  std::optional<Job> running_;
  bool running_cancelled_ = false;
  std::atomic<bool> cancel_{false};  // read inside the transfer and the unpacking
  uint64_t total_ = 0;
  uint64_t downloaded_ = 0;
  uint64_t progress_seq_ = 0;
  bool progress_live_ = false;  // the last download's progress may still be told
  PackPath progress_path_;
  std::optional<PackEvent> done_;
  std::vector<std::string> logs_;
  std::shared_ptr<const PackIndex> index_;
  // The newest index version accepted, in this run or an earlier one: the
  // worker's (the only thread that verifies indexes).
  uint64_t newest_index_ = 0;

#ifdef __EMSCRIPTEN__
  // The job running without a worker: its transfer and what came so far.
  enum class Stage : uint8_t { idle, index, signature, archive };
  Stage stage_ = Stage::idle;
  std::optional<Job> job_;  // none: an index refresh
  std::string index_bytes_, signature_, archive_;
  std::shared_ptr<const PackIndex> job_index_;
  const IndexEntry* entry_ = nullptr;  // inside job_index_
  Fetcher::Progress progress_;
#endif

  uint64_t seen_seq_ = 0;  // the caller's thread only
  std::vector<std::string> delivering_;

  std::thread worker_;  // last: starts once everything above exists
};

}  // namespace tt::packs
