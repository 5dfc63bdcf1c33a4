/*
 * Runs pack downloads and index refreshes one at a time and hands results back to the polling
 * thread. download() and refreshIndex() leave a request under mutex_; takeNext() claims it, a
 * download ahead of a refresh, and both kinds begin by fetching the index. entryToFetch(),
 * received() and installArchive() carry a download on, and finish() leaves its end in done_ for
 * poll(). Requests, progress, log lines and index_ are shared under mutex_; cancel_ is atomic
 * because transfers read it without the lock. With threads, work() loops over runNext(); in the
 * browser, advance() walks the same stages from poll().
 */
#include "platform/packs/pack_client.h"

#include <utility>

namespace tt::packs {

PackClient::PackClient(ClientSettings settings)
    : settings_(std::move(settings)), store_(settings_.root) {
  store_.recover();
  newest_index_ = store_.newestIndex();
#ifdef __EMSCRIPTEN__
  progress_ = [this](uint64_t bytes) { received(bytes); };
#else
  worker_ = std::thread([this] { work(); });
#endif
}

PackClient::~PackClient() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    pending_.reset();
    // Set under the lock: takeNext() clears cancel_ under it too, but returns first once stop_ is
    // set, so this cancel cannot be undone.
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
    // Before a first verified index the path passes unchecked; entryToFetch() decides later, from
    // the index the job fetches itself.
    if (index_ && !index_->find(path)) return Start::unknown;
    // A download whose end the caller has not yet polled still runs for it.
    if (pending_ || (running_ && !running_cancelled_) || done_) return Start::busy;
    // May be queued while a cancelled job still unwinds; it waits there until takeNext() runs
    // again.
    pending_ = Job{++jobs_, *parsed};
  }
  wake_.notify_one();
  return Start::started;
}

void PackClient::cancel() {
  std::lock_guard lock(mutex_);
  pending_.reset();
  // The job stays in running_ until it has unwound; running_cancelled_ keeps finish() from posting
  // its end meanwhile.
  if (running_ && !running_cancelled_) {
    running_cancelled_ = true;
    cancel_.store(true);
  }
  progress_live_ = false;
  // An end already posted but not yet polled is dropped too.
  done_.reset();
}

void PackClient::refreshIndex() {
  {
    std::lock_guard lock(mutex_);
    refresh_ = true;
  }
  wake_.notify_one();
}

bool PackClient::hasIndex() const {
  std::lock_guard lock(mutex_);
  return index_ != nullptr;
}

std::vector<std::string> PackClient::listing() const {
  std::shared_ptr<const PackIndex> index;
  {
    std::lock_guard lock(mutex_);
    // Copying the pointer keeps this index alive if a refresh replaces index_ while the list is
    // built outside the lock.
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

bool PackClient::inFlight() const {
  std::lock_guard lock(mutex_);
  return pending_ || running_ || done_ || refresh_ || indexing_;
}

std::optional<PackEvent> PackClient::poll() {
#ifdef __EMSCRIPTEN__
  // Without a worker (the browser has no threads) the job goes one step on
  // here, on the caller's thread, through the page's own fetch.
  advance();
#endif
  std::optional<PackEvent> event;
  {
    std::lock_guard lock(mutex_);
    // Swapping takes the waiting lines at once and lets the callbacks run without the lock; one
    // that calls busy() would otherwise lock mutex_ twice.
    if (!logs_.empty()) std::swap(logs_, delivering_);
    // The latest progress goes before the end, so every download shows some.
    if (progress_live_ && progress_seq_ != seen_seq_) {
      // Skips the updates between: with 3 seen and 7 reached, one event carries the newest
      // figures. An end waiting in done_ then goes out at a later poll.
      seen_seq_ = progress_seq_;
      event = PackEvent{PackEvent::Kind::progress, total_, downloaded_, progress_path_};
    } else if (done_) {
      event = std::exchange(done_, std::nullopt);
    }
  }
  for (const std::string& line : delivering_)
    if (settings_.log) settings_.log(line);
  delivering_.clear();
  if (event && event->kind == PackEvent::Kind::complete && settings_.installed)
    settings_.installed(event->path.text());
  return event;
}

void PackClient::note(std::string line) {
  std::lock_guard lock(mutex_);
  logs_.push_back(std::move(line));
}

std::string PackClient::address(std::string_view file) const {
  // Trailing slashes go first, so "packs//" and "index.json" give "packs/index.json".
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

bool PackClient::takeNext(std::optional<Job>& job) {
  std::lock_guard lock(mutex_);
  job.reset();
  if (stop_ || !(pending_ || refresh_)) return false;
  if (pending_) {
    job = *std::exchange(pending_, std::nullopt);
    // pending_ empties and running_ fills under one lock, so busy() never reads false between
    // them.
    running_ = job;
    running_cancelled_ = false;
    cancel_.store(false);
    total_ = downloaded_ = 0;
    progress_live_ = true;
    progress_path_ = job->path;
  } else {
    refresh_ = false;
    indexing_ = true;
    cancel_.store(false);  // a cancel meant the download before
  }
  return true;
}

void PackClient::runNext() {
  std::optional<Job> job;
  if (!takeNext(job)) return;
  if (!job) {
    fetchIndex();
    std::lock_guard lock(mutex_);
    indexing_ = false;
    return;
  }
  runDownload(*job);
  std::lock_guard lock(mutex_);
  // Still set here after a cancel, since finish() then leaves it alone; a download queued
  // meanwhile sits in pending_ and is untouched.
  running_.reset();
}

std::shared_ptr<const PackIndex> PackClient::fetchIndex() {
  std::string bytes, signature, error;
  if (!fetcher_.fetch(address(kIndexFile), kMaxIndexBytes, settings_.fetch, cancel_, {}, bytes,
                      error) ||
      !fetcher_.fetch(address(kSignatureFile), kMaxSignatureBytes, settings_.fetch, cancel_, {},
                      signature, error)) {
    note("packs: index not fetched: " + error);
    return nullptr;
  }
  return acceptIndex(bytes, signature);
}

std::shared_ptr<const PackIndex> PackClient::acceptIndex(const std::string& bytes,
                                                         const std::string& signature) {
  std::string error;
  std::optional<PackIndex> index = verifyIndex(bytes, signature, settings_.public_key, error);
  if (!index) {
    note("packs: " + address(kIndexFile) + " refused: " + error);
    return nullptr;
  }
  // With 7 accepted before, version 6 is refused, 7 passes without a write and 8 is stored as the
  // new floor.
  if (index->version < newest_index_) {
    note("packs: " + address(kIndexFile) + " refused: version " + std::to_string(index->version) +
         " is older than version " + std::to_string(newest_index_) + ", accepted before");
    return nullptr;
  }
  if (index->version > newest_index_) {
    // Kept before the index is used: a later run refuses what this one would.
    if (!store_.keepNewestIndex(index->version))
      note("packs: cannot keep the index version " + std::to_string(index->version));
    // Raised even when the write failed, so this run still refuses older versions.
    newest_index_ = index->version;
  }
  auto shared = std::make_shared<const PackIndex>(std::move(*index));
  std::lock_guard lock(mutex_);
  index_ = shared;
  indexing_ = false;  // a listing() that sees the index sees the refresh over
  return shared;
}

void PackClient::finish(const Job& job, PackEvent::Kind kind) {
  std::lock_guard lock(mutex_);
  // cancel() takes the same lock: either it came first and nothing is posted, or it finds done_
  // and clears it.
  if (running_cancelled_) return;
  done_ = PackEvent{kind, total_, downloaded_, job.path};
  running_.reset();  // over for the caller: the next download may start at once
}

const IndexEntry* PackClient::entryToFetch(const Job& job, const PackIndex* index) {
  const std::string path(job.path.text());
  const IndexEntry* entry = index ? index->find(path) : nullptr;
  if (!entry) {
    if (index) note("packs: the source holds no " + path);
    if (!cancelled()) finish(job, PackEvent::Kind::error);
    return nullptr;
  }
  if (entry->size > settings_.limits.max_archive_bytes) {
    note("packs: " + path + " is " + std::to_string(entry->size) + " bytes, above the limit");
    finish(job, PackEvent::Kind::error);
    return nullptr;
  }
  std::lock_guard lock(mutex_);
  total_ = entry->size;
  // Counts as progress before the first byte, so poll() can tell the total with 0 downloaded.
  ++progress_seq_;
  return entry;
}

void PackClient::received(uint64_t bytes) {
  std::lock_guard lock(mutex_);
  downloaded_ = bytes;
  ++progress_seq_;
}

void PackClient::installArchive(const Job& job, const IndexEntry& entry,
                                const std::string& archive) {
  std::string error;
  const InstallResult r = store_.install(entry, archive, settings_.limits, &cancel_, error);
  if (r == InstallResult::ok) {
    finish(job, PackEvent::Kind::complete);
    return;
  }
  note("packs: " + std::string(job.path.text()) + " not installed: " + std::string(describe(r)) +
       (error.empty() ? "" : " (" + error + ")"));
  finish(job, PackEvent::Kind::error);
}

void PackClient::runDownload(const Job& job) {
  // Held to the end of the function, because entry points into it.
  const std::shared_ptr<const PackIndex> index = fetchIndex();
  const IndexEntry* entry = entryToFetch(job, index.get());
  if (!entry) return;
  std::string archive, error;
  archive.reserve(entry->size);
  const Fetcher::Progress progress = [this](uint64_t bytes) { received(bytes); };
  // The index's size is also the transfer's cap: for an entry of 40000 bytes, a body of 40001
  // fails the fetch.
  if (!fetcher_.fetch(address(entry->file), entry->size, settings_.fetch, cancel_, progress,
                      archive, error)) {
    note("packs: " + std::string(job.path.text()) + " not downloaded: " + error);
    finish(job, PackEvent::Kind::error);
    return;
  }
  installArchive(job, *entry, archive);
}

#ifdef __EMSCRIPTEN__
void PackClient::advance() {
  if (stage_ == Stage::idle) {
    if (!takeNext(job_)) return;
    stage_ = Stage::index;
    fetcher_.start(address(kIndexFile), kMaxIndexBytes);
  }
  // Only a download stops here; a refresh has no job_ and runs on.
  if (job_ && cancelled()) {  // the transfer's result is dropped unseen
    fetcher_.drop();
    endStep();
    return;
  }
  std::string& into = stage_ == Stage::index       ? index_bytes_
                      : stage_ == Stage::signature ? signature_
                                                   : archive_;
  std::string error;
  const Fetcher::State state =
      fetcher_.poll(stage_ == Stage::archive ? progress_ : Fetcher::Progress{}, into, error);
  if (state == Fetcher::State::pending) return;
  if (state == Fetcher::State::failed) {
    if (stage_ == Stage::archive)
      note("packs: " + std::string(job_->path.text()) + " not downloaded: " + error);
    else
      note("packs: index not fetched: " + error);
    if (job_) finish(*job_, PackEvent::Kind::error);
    endStep();
    return;
  }
  switch (stage_) {
    case Stage::index:
      stage_ = Stage::signature;
      fetcher_.start(address(kSignatureFile), kMaxSignatureBytes);
      return;
    case Stage::signature:
      job_index_ = acceptIndex(index_bytes_, signature_);
      // A refresh has no job and ends here; for a download without a usable entry, entryToFetch()
      // has already ended the job.
      entry_ = job_ ? entryToFetch(*job_, job_index_.get()) : nullptr;
      if (!entry_) break;
      stage_ = Stage::archive;
      fetcher_.start(address(entry_->file), entry_->size);
      return;
    case Stage::archive:
      installArchive(*job_, *entry_, archive_);
      break;
    case Stage::idle:
      break;
  }
  endStep();
}

void PackClient::endStep() {
  stage_ = Stage::idle;
  job_.reset();
  entry_ = nullptr;
  job_index_.reset();
  // Swapping with an empty string gives the memory back, where clear() could keep a pack-sized
  // buffer between jobs.
  for (std::string* bytes : {&index_bytes_, &signature_, &archive_}) std::string().swap(*bytes);
  std::lock_guard lock(mutex_);
  running_.reset();
  indexing_ = false;
}
#endif

}  // namespace tt::packs
