#include "platform/packs/pack_client.h"

#include <utility>

namespace tt::packs {

PackClient::PackClient(ClientSettings settings)
    : settings_(std::move(settings)), store_(settings_.root) {
  store_.recover();
#ifndef __EMSCRIPTEN__
  worker_ = std::thread([this] { work(); });
#endif
}

PackClient::~PackClient() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    pending_.reset();
    cancel_.store(true);
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

PackClient::Start PackClient::download(std::string_view path) {
  const std::optional<PackPath> parsed = PackPath::parse(path);
  if (!parsed) return Start::invalid;
  {
    std::lock_guard lock(mutex_);
    if (index_ && !index_->find(path)) return Start::unknown;
    // A download whose end the caller has not yet polled still runs for it.
    if (pending_ || (running_ && !running_cancelled_) || done_) return Start::busy;
    pending_ = Job{++jobs_, *parsed};
  }
  wake_.notify_one();
  return Start::started;
}

void PackClient::cancel() {
  std::lock_guard lock(mutex_);
  pending_.reset();
  if (running_ && !running_cancelled_) {
    running_cancelled_ = true;
    cancel_.store(true);
  }
  progress_live_ = false;
  done_.reset();
}

void PackClient::refreshIndex() {
  {
    std::lock_guard lock(mutex_);
    refresh_ = true;
  }
  wake_.notify_one();
}

std::vector<std::string> PackClient::listing() const {
  std::shared_ptr<const PackIndex> index;
  {
    std::lock_guard lock(mutex_);
    index = index_;
  }
  std::vector<std::string> out;
  if (index)
    for (const IndexEntry& e : index->packs) out.emplace_back(e.path.text());
  return out;
}

bool PackClient::busy() const {
  std::lock_guard lock(mutex_);
  return pending_ || running_;
}

std::optional<PackEvent> PackClient::poll() {
  // Without a worker (the browser has no threads), the work waiting is done
  // here, on the caller's thread, through the page's own fetch.
  if (!worker_.joinable()) runNext();
  std::optional<PackEvent> event;
  {
    std::lock_guard lock(mutex_);
    if (!logs_.empty()) std::swap(logs_, delivering_);
    // The latest progress goes before the end, so every download shows some.
    if (progress_live_ && progress_seq_ != seen_seq_) {
      seen_seq_ = progress_seq_;
      event = PackEvent{PackEvent::Kind::progress, total_, downloaded_, progress_path_};
    } else if (done_) {
      event = std::exchange(done_, std::nullopt);
    }
  }
  for (const std::string& line : delivering_)
    if (settings_.log) settings_.log(line);
  delivering_.clear();
  return event;
}

void PackClient::note(std::string line) {
  std::lock_guard lock(mutex_);
  logs_.push_back(std::move(line));
}

std::string PackClient::address(std::string_view file) const {
  std::string url = settings_.source;
  while (!url.empty() && url.back() == '/') url.pop_back();
  url += '/';
  url += file;
  return url;
}

void PackClient::work() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || pending_ || refresh_; });
      if (stop_) return;
    }
    runNext();
  }
}

void PackClient::runNext() {
  Job job;
  bool refresh = false;
  {
    std::lock_guard lock(mutex_);
    if (stop_ || !(pending_ || refresh_)) return;
    if (pending_) {
      job = *std::exchange(pending_, std::nullopt);
      running_ = job;
      running_cancelled_ = false;
      cancel_.store(false);
      total_ = downloaded_ = 0;
      progress_live_ = true;
      progress_path_ = job.path;
    } else {
      refresh = std::exchange(refresh_, false);
      cancel_.store(false);  // a cancel meant the download before
    }
  }
  if (refresh) {
    fetchIndex();
    return;
  }
  runDownload(job);
  std::lock_guard lock(mutex_);
  running_.reset();
}

std::shared_ptr<const PackIndex> PackClient::fetchIndex() {
  std::string bytes, signature, error;
  if (!fetcher_.fetch(address(kIndexFile), kMaxIndexBytes, settings_.fetch, cancel_, {}, bytes,
                      error) ||
      !fetcher_.fetch(address(kSignatureFile), 1024, settings_.fetch, cancel_, {}, signature,
                      error)) {
    note("packs: index not fetched: " + error);
    return nullptr;
  }
  std::optional<PackIndex> index = verifyIndex(bytes, signature, settings_.public_key, error);
  if (!index) {
    note("packs: " + address(kIndexFile) + " refused: " + error);
    return nullptr;
  }
  auto shared = std::make_shared<const PackIndex>(std::move(*index));
  std::lock_guard lock(mutex_);
  index_ = shared;
  return shared;
}

void PackClient::finish(const Job& job, PackEvent::Kind kind) {
  std::lock_guard lock(mutex_);
  if (running_cancelled_) return;
  done_ = PackEvent{kind, total_, downloaded_, job.path};
  running_.reset();  // over for the caller: the next download may start at once
}

void PackClient::runDownload(const Job& job) {
  const std::string path(job.path.text());
  const std::shared_ptr<const PackIndex> index = fetchIndex();
  const IndexEntry* entry = index ? index->find(path) : nullptr;
  if (!entry) {
    if (index) note("packs: the source holds no " + path);
    if (!cancelled()) finish(job, PackEvent::Kind::error);
    return;
  }
  if (entry->size > settings_.limits.max_archive_bytes) {
    note("packs: " + path + " is " + std::to_string(entry->size) + " bytes, above the limit");
    finish(job, PackEvent::Kind::error);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    total_ = entry->size;
    ++progress_seq_;
  }
  std::string archive, error;
  archive.reserve(entry->size);
  const Fetcher::Progress progress = [this](uint64_t received) {
    std::lock_guard lock(mutex_);
    downloaded_ = received;
    ++progress_seq_;
  };
  if (!fetcher_.fetch(address(entry->file), entry->size, settings_.fetch, cancel_, progress,
                      archive, error)) {
    note("packs: " + path + " not downloaded: " + error);
    finish(job, PackEvent::Kind::error);
    return;
  }
  const InstallResult r = store_.install(*entry, archive, settings_.limits, &cancel_, error);
  if (r == InstallResult::ok) {
    finish(job, PackEvent::Kind::complete);
    return;
  }
  note("packs: " + path + " not installed: " + std::string(describe(r)) +
       (error.empty() ? "" : " (" + error + ")"));
  finish(job, PackEvent::Kind::error);
}

}  // namespace tt::packs
