#include "platform/gl/texture_bank.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tt::gl {

namespace {

constexpr int kBorder = 1;  // upload() copies one edge row and column a side
static_assert(kBorder == 1);
constexpr int kWhiteBlock = 4;  // a white square on every atlas page, for fills
// An atlas page this small or smaller may grow to take more images.
constexpr size_t kGrowableBytes = size_t{1} << 20;
// What a picture on a page of its own must save in texture, bytes: below
// that, one more page to bind costs more than it saves.
constexpr int64_t kAloneSaving = int64_t{1} << 20;

}  // namespace

GLuint makeTexture(int w, int h, const void* pixels) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  if (!tex) return 0;
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  return tex;
}

namespace {

bool hasPixels(const ImageDesc& d) {
  if (d.pixelWidth() <= 0 || d.pixelHeight() <= 0 || d.frames <= 0) return false;
  if (!d.frame_pixels.empty() && d.frame_pixels.size() != static_cast<size_t>(d.frames))
    return false;
  const size_t want = static_cast<size_t>(d.pixelWidth()) * static_cast<size_t>(d.pixelHeight()) *
                      static_cast<size_t>(d.storedFrames()) * 4;
  return d.rgba.size() == want;
}

}  // namespace

void destroyPage(Page& page) {
  if (page.fbo) glDeleteFramebuffers(1, &page.fbo);
  if (page.tex) glDeleteTextures(1, &page.tex);
  page = Page{};
}

TextureBank::TextureBank(int atlas_size, bool pack_new) : pack_new_(pack_new) {
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  if (max > 0) max_size_ = max;
  atlas_size_ = std::clamp(atlas_size, 64, max_size_);
  dropAll();
}

Page TextureBank::makeRenderPage(int w, int h) {
  Page p;
  p.w = w;
  p.h = h;
  p.tex = makeTexture(w, h, nullptr);
  if (!p.tex) return p;
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glGenFramebuffers(1, &p.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.tex, 0);
  const auto shape = std::make_pair(w, h);
  const bool known = std::find(complete_.begin(), complete_.end(), shape) != complete_.end();
  if (known || glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    if (!known) complete_.push_back(shape);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  } else {
    glDeleteFramebuffers(1, &p.fbo);
    p.fbo = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  return p;
}

TextureBank::~TextureBank() {
  for (Page& p : pages_) destroyPage(p);
}

void TextureBank::attach(ImageStore* store) {
  if (store == store_) return;
  dropAll();
  store_ = store;
  packed_up_to_ = 0;  // whatever the store holds is new to this bank
}

void TextureBank::storeClosed() {
  store_ = nullptr;
  dropAll();
}

void TextureBank::dropAll() {
  for (Page& p : pages_) destroyPage(p);
  pages_.clear();
  free_pages_.clear();
  images_.clear();
  first_atlas_ = -1;
  static constexpr uint8_t kWhitePixel[4] = {255, 255, 255, 255};
  Page white;
  white.w = white.h = 1;
  white.tex = makeTexture(1, 1, kWhitePixel);
  white_ = newPage(std::move(white));
}

int TextureBank::atlasPages() const {
  return static_cast<int>(
      std::count_if(pages_.begin(), pages_.end(), [](const Page& p) { return p.atlas; }));
}

size_t TextureBank::textureBytes() const {
  size_t bytes = 0;
  for (const Page& p : pages_)
    if (p.tex) bytes += static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4;
  return bytes;
}

int TextureBank::pagesAtLeast(int w, int h) const {
  return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [&](const Page& p) {
    return p.tex && !p.atlas && p.w >= w && p.h >= h;
  }));
}

PageId TextureBank::newPage(Page page) {
  if (!free_pages_.empty()) {
    const PageId id = free_pages_.back();
    free_pages_.pop_back();
    pages_[static_cast<size_t>(id)] = std::move(page);
    return id;
  }
  pages_.push_back(std::move(page));
  return static_cast<PageId>(pages_.size() - 1);
}

void TextureBank::releasePage(PageId id) {
  destroyPage(pages_[static_cast<size_t>(id)]);
  free_pages_.push_back(id);
  if (id != first_atlas_) return;
  first_atlas_ = -1;
  for (size_t i = 0; i < pages_.size() && first_atlas_ < 0; ++i)
    if (pages_[i].atlas) first_atlas_ = static_cast<PageId>(i);
}

PageId TextureBank::newAtlas(bool thrifty, int w, int h) {
  Page p;
  p.atlas = true;
  p.packer = std::make_unique<ShelfPacker>(w, h, thrifty);
  const auto spot = p.packer->place(kWhiteBlock, kWhiteBlock);
  p.white_u = static_cast<float>(spot->x) + kWhiteBlock / 2.0f;
  p.white_v = static_cast<float>(spot->y) + kWhiteBlock / 2.0f;
  fitAtlas(p);
  static constexpr std::array<uint8_t, kWhiteBlock* kWhiteBlock* 4> kWhite = [] {
    std::array<uint8_t, kWhiteBlock * kWhiteBlock * 4> a{};
    a.fill(255);
    return a;
  }();
  if (p.tex)
    glTexSubImage2D(GL_TEXTURE_2D, 0, spot->x, spot->y, kWhiteBlock, kWhiteBlock, GL_RGBA,
                    GL_UNSIGNED_BYTE, kWhite.data());
  const PageId id = newPage(std::move(p));
  if (first_atlas_ < 0) first_atlas_ = id;
  return id;
}

int TextureBank::stepped(int used) const {
  return std::clamp((used + kAtlasStep - 1) / kAtlasStep * kAtlasStep, kAtlasStep, atlas_size_);
}

void TextureBank::fitAtlas(Page& p) {
  const int want_w = stepped(p.packer->usedWidth()), want_h = stepped(p.packer->usedHeight());
  if (p.tex && want_w == p.w && want_h == p.h) return;
  const GLuint fitted = makeTexture(want_w, want_h, nullptr);
  if (!fitted) return;  // the driver refused: what was placed beyond the texture draws nothing
  if (p.tex) {
    // What is kept, read through a framebuffer of the old texture.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.tex, 0);
    // Not checked first: from an incomplete framebuffer the copy is an
    // error that copies nothing, as a refused check would.
    glBindTexture(GL_TEXTURE_2D, fitted);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, std::min(p.w, want_w), std::min(p.h, want_h));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &p.tex);
  }
  p.tex = fitted;
  p.w = want_w;
  p.h = want_h;
}

TextureBank::Region TextureBank::regionFor(const ImageDesc& d, int limit) const {
  Region r;
  const int cw = d.pixelWidth() + 2 * kBorder, ch = d.pixelHeight() + 2 * kBorder;
  if (cw > limit || ch > limit) return {};
  const int cells = d.storedFrames();  // a repeated frame is drawn from its first cell
  r.per_row = std::min(cells, limit / cw);
  r.rows = (cells + r.per_row - 1) / r.per_row;
  if (r.rows > limit / ch) return {};
  r.w = r.per_row * cw;
  r.h = r.rows * ch;
  return r;
}

ImageTexture* TextureBank::entry(ImageId id) {
  if (id >= images_.size()) {
    if (!store_ || !store_->get(id)) return nullptr;  // never size the table by a bad handle
    images_.resize(static_cast<size_t>(id) + 1);
  }
  return &images_[id];
}

void TextureBank::upload(const ImageDesc& d, PageId page, int x, int y, const Region& r,
                         ImageTexture& out) {
  const Page& p = pages_[static_cast<size_t>(page)];
  // Texels: a picture drawn for a denser screen has more than its units.
  const int pw = d.pixelWidth(), ph = d.pixelHeight();
  const int cw = pw + 2 * kBorder, ch = ph + 2 * kBorder;
  const auto w = static_cast<size_t>(pw);
  const size_t frame_bytes = w * static_cast<size_t>(ph) * 4;
  out.frames.clear();
  out.frames.reserve(static_cast<size_t>(d.frames));
  out.looks.clear();
  out.looks.reserve(static_cast<size_t>(d.frames));
  glBindTexture(GL_TEXTURE_2D, p.tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Each frame's run of alike frames (the frames a held pose steps through
  // look the same, so stepping within one changes no pixel).
  const auto pixelsOf = [&](int f) {
    return d.rgba.data() + frame_bytes * static_cast<size_t>(d.pixelFrame(f));
  };
  for (int f = 0; f < d.frames; ++f) {
    const bool as_before = f > 0 && (d.pixelFrame(f) == d.pixelFrame(f - 1) ||
                                     std::memcmp(pixelsOf(f - 1), pixelsOf(f), frame_bytes) == 0);
    out.looks.push_back(as_before ? out.looks.back() : f);
  }
  const int cells = d.storedFrames();
  for (int f = 0; f < cells; ++f) {
    const uint8_t* src = d.rgba.data() + frame_bytes * static_cast<size_t>(f);
    const int cx = x + (f % r.per_row) * cw, cy = y + (f / r.per_row) * ch;
    // The frame itself, straight from its pixels (a frame's rows are
    // contiguous), then its border: the edge rows and columns repeated.
    glTexSubImage2D(GL_TEXTURE_2D, 0, cx + kBorder, cy + kBorder, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE,
                    src);
    const auto edgeRow = [&](int row, int ty) {
      const uint8_t* line = src + static_cast<size_t>(row) * w * 4;
      scratch_.resize(static_cast<size_t>(cw) * 4);
      std::memcpy(scratch_.data(), line, 4);
      std::memcpy(scratch_.data() + 4, line, w * 4);
      std::memcpy(scratch_.data() + 4 + w * 4, line + (w - 1) * 4, 4);
      glTexSubImage2D(GL_TEXTURE_2D, 0, cx, ty, cw, 1, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    };
    const auto edgeColumn = [&](size_t column, int tx) {
      scratch_.resize(static_cast<size_t>(ph) * 4);
      for (size_t yy = 0; yy < static_cast<size_t>(ph); ++yy)
        std::memcpy(scratch_.data() + yy * 4, src + (yy * w + column) * 4, 4);
      glTexSubImage2D(GL_TEXTURE_2D, 0, tx, cy + kBorder, 1, ph, GL_RGBA, GL_UNSIGNED_BYTE,
                      scratch_.data());
    };
    edgeRow(0, cy);
    edgeRow(ph - 1, cy + ch - 1);
    edgeColumn(0, cx);
    edgeColumn(w - 1, cx + cw - 1);
    out.frames.push_back({static_cast<float>(cx + kBorder), static_cast<float>(cy + kBorder),
                          static_cast<float>(cx + kBorder + pw),
                          static_cast<float>(cy + kBorder + ph)});
  }
  scratch_.clear();
  scratch_.shrink_to_fit();
  if (cells < d.frames) {  // each frame drawn from the cell of its pixels
    const std::vector<FrameRect> cell = std::move(out.frames);
    out.frames.clear();
    for (int f = 0; f < d.frames; ++f)
      out.frames.push_back(cell[static_cast<size_t>(d.pixelFrame(f))]);
  }
  out.page = page;
  out.w = d.width;
  out.h = d.height;
  out.opaque = true;
  for (size_t a = 3; a < d.rgba.size() && out.opaque; a += 4) out.opaque = d.rgba[a] == 255;
  out.state = ImageTexture::State::kReady;
}

const ImageTexture* TextureBank::lookup(ImageId id) {
  if (!store_ || id == kNoImage) return nullptr;
  ImageTexture* e = entry(id);
  if (!e) return nullptr;
  if (e->state == ImageTexture::State::kUntried && pack_new_ && id >= packed_up_to_) {
    packNew();  // drawn in the frame it was added: its batch goes in now
    e = entry(id);
  }
  if (e->state == ImageTexture::State::kReady) return e;
  if (e->state == ImageTexture::State::kNone) return nullptr;
  const ImageDesc* d = store_->get(id);
  if (!d) return nullptr;
  e->state = ImageTexture::State::kNone;
  const Region r = regionFor(*d, max_size_);
  if (!hasPixels(*d) || r.w == 0) return nullptr;
  Page p;
  p.w = r.w;
  p.h = r.h;
  p.tex = makeTexture(r.w, r.h, nullptr);
  if (!p.tex) return nullptr;
  upload(*d, newPage(std::move(p)), 0, 0, r, *e);
  store_->releasePixels(id);
  return e;
}

void TextureBank::addCandidate(ImageId id, const ImageDesc& d) {
  if (id < images_.size() && images_[id].state != ImageTexture::State::kUntried) return;
  const Region r = regionFor(d, atlas_size_);
  if (hasPixels(d) && r.w > 0) candidates_.push_back({id, r});
}

void TextureBank::packAll() {
  if (!store_) return;
  candidates_.clear();
  store_->forEachLive([&](ImageId id, const ImageDesc& d) { addCandidate(id, d); });
  packed_up_to_ = store_->nextId();
  packCandidates();
}

void TextureBank::packNew() {
  if (!store_ || !pack_new_) return;
  const ImageId end = store_->nextId();
  if (packed_up_to_ >= end) return;
  candidates_.clear();
  for (ImageId id = std::max<ImageId>(packed_up_to_, 1); id < end; ++id)
    if (const ImageDesc* d = store_->get(id)) addCandidate(id, *d);
  packed_up_to_ = end;
  packCandidates();
}

TextureBank::PagePlan TextureBank::planPage(const Candidate* from) const {
  const Candidate* end = candidates_.data() + candidates_.size();
  // The smallest texture of a new page taking first..end: thrifty shelves
  // or not, on a page as wide as the atlas or narrower (more shelves); a
  // layout that leaves some out counts as a full page. On a tie the wider
  // page, which has more room left beside its shelves.
  struct Layout {
    int64_t texels;
    bool thrifty;
    int width;
  };
  const auto layout = [&](const Candidate* first) {
    Layout best{int64_t{atlas_size_} * atlas_size_, true, atlas_size_};
    int widest = kWhiteBlock;
    for (const Candidate* c = first; c != end; ++c) widest = std::max(widest, c->region.w);
    for (int width = atlas_size_; width >= widest; width -= kAtlasStep) {
      for (const bool thrifty : {true, false}) {
        ShelfPacker trial(width, atlas_size_, thrifty);
        trial.place(kWhiteBlock, kWhiteBlock);
        bool all = true;
        for (const Candidate* c = first; c != end && all; ++c)
          all = trial.place(c->region.w, c->region.h).has_value();
        const int64_t texels = int64_t{stepped(trial.usedWidth())} * stepped(trial.usedHeight());
        if (all && texels < best.texels) best = {texels, thrifty, width};
      }
    }
    return best;
  };
  const Layout together = layout(from);
  PagePlan plan{together.thrifty, together.width, false};
  // The tallest alone, on a page of its size: a strip much taller than
  // the rest would otherwise leave most of its shelf empty.
  const Region& tall = from->region;
  if (from + 1 == end || tall.h + kWhiteBlock > atlas_size_) return plan;
  const int64_t alone =
      int64_t{stepped(std::max(tall.w, kWhiteBlock))} * stepped(tall.h + kWhiteBlock) +
      layout(from + 1).texels;
  plan.alone = (together.texels - alone) * 4 >= kAloneSaving;
  return plan;
}

void TextureBank::packCandidates() {
  // Tallest first keeps the shelves even.
  std::stable_sort(candidates_.begin(), candidates_.end(),
                   [](const Candidate& a, const Candidate& b) { return a.region.h > b.region.h; });
  // Every spot first, so each page is sized once for the batch: on a page
  // within its texture as it is, else on a page small enough to grow (the
  // old texture lives on while it is copied), else on a new page. A screen's
  // batch so gets a page of its own, which goes with the screen.
  const auto growable = [](const Page& p) {
    return static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4 <= kGrowableBytes;
  };
  for (Candidate& c : candidates_) {
    for (int pass = 0; pass < 2 && c.page < 0; ++pass) {
      for (size_t i = 0; i < pages_.size() && c.page < 0; ++i) {
        const Page& p = pages_[i];
        if (!p.atlas || (pass == 1 && !growable(p))) continue;
        const auto s = pass == 0 ? p.packer->place(c.region.w, c.region.h, p.w, p.h)
                                 : p.packer->place(c.region.w, c.region.h);
        if (s) {
          c.page = static_cast<PageId>(i);
          c.spot = *s;
        }
      }
    }
    if (c.page >= 0) continue;
    const PagePlan plan = planPage(&c);
    const PageId fresh = plan.alone ? newAtlas(true, stepped(std::max(c.region.w, kWhiteBlock)),
                                               stepped(c.region.h + kWhiteBlock))
                                    : newAtlas(plan.thrifty, plan.width, atlas_size_);
    if (const auto s = pages_[static_cast<size_t>(fresh)].packer->place(c.region.w, c.region.h)) {
      c.page = fresh;
      c.spot = *s;
    } else {  // only beside the white block: it is drawn from a texture of its own
      releasePage(fresh);
    }
  }
  // Then page by page, so that pictures' pixels go before the next texture
  // is made: first the pages taking theirs within their texture as it is,
  // then the others, the one taking the most first, each sized (made or
  // grown) just before its pictures go in.
  struct Taker {
    PageId page;
    bool as_is;
    size_t bytes;
  };
  std::vector<Taker> takers;
  for (const Candidate& c : candidates_) {
    if (c.page < 0) continue;
    const auto t = std::find_if(takers.begin(), takers.end(),
                                [&](const Taker& k) { return k.page == c.page; });
    const size_t bytes = static_cast<size_t>(c.region.w) * static_cast<size_t>(c.region.h) * 4;
    if (t != takers.end()) {
      t->bytes += bytes;
      continue;
    }
    const Page& p = pages_[static_cast<size_t>(c.page)];
    const bool as_is =
        stepped(p.packer->usedWidth()) == p.w && stepped(p.packer->usedHeight()) == p.h;
    takers.push_back({c.page, as_is, bytes});
  }
  std::stable_sort(takers.begin(), takers.end(), [](const Taker& a, const Taker& b) {
    return a.as_is != b.as_is ? a.as_is : a.bytes > b.bytes;
  });
  for (const Taker& t : takers) {
    Page& p = pages_[static_cast<size_t>(t.page)];
    fitAtlas(p);
    for (const Candidate& c : candidates_) {
      if (c.page != t.page) continue;
      if (c.spot.x + c.region.w > p.w || c.spot.y + c.region.h > p.h) {  // could not grow
        p.packer->release(c.spot);
        continue;
      }
      ImageTexture* e = entry(c.id);
      upload(*store_->get(c.id), c.page, c.spot.x, c.spot.y, c.region, *e);
      e->spot = c.spot;
      ++p.live;
      store_->releasePixels(c.id);
    }
  }
  for (Page& p : pages_)  // the rest, to the shelves left since the last packing
    if (p.atlas) fitAtlas(p);
  candidates_.clear();
}

ImageId TextureBank::createCanvas(ImageStore& store, int w, int h) {
  w = std::clamp(w, 1, max_size_);
  h = std::clamp(h, 1, max_size_);
  ImageDesc d;
  d.width = w;
  d.height = h;
  const ImageId id = store.add(std::move(d));
  Page p = makeRenderPage(w, h);
  if (!p.fbo) {
    destroyPage(p);
    return id;  // an image that draws nothing, as on a device out of memory
  }
  ImageTexture* e = entry(id);
  e->page = newPage(std::move(p));
  e->w = w;
  e->h = h;
  e->frames = {{0, 0, static_cast<float>(w), static_cast<float>(h)}};
  e->state = ImageTexture::State::kReady;
  return id;
}

ImageId TextureBank::adopt(ImageStore& store, Page page) {
  const int w = page.w, h = page.h;
  ImageDesc d;
  d.width = w;
  d.height = h;
  const ImageId id = store.add(std::move(d));
  ImageTexture* e = entry(id);
  e->page = newPage(std::move(page));
  e->w = w;
  e->h = h;
  e->frames = {{0, 0, static_cast<float>(w), static_cast<float>(h)}};
  e->state = ImageTexture::State::kReady;
  return id;
}

void TextureBank::imageFreed(ImageId id) {
  if (id >= images_.size()) return;
  ImageTexture& e = images_[id];
  if (e.page >= 0) {
    Page& p = pages_[static_cast<size_t>(e.page)];
    if (!p.atlas) {
      destroyPage(p);
      free_pages_.push_back(e.page);
    } else {
      p.packer->release(e.spot);
      if (--p.live <= 0) releasePage(e.page);
    }
  }
  e = ImageTexture{};
}

}  // namespace tt::gl
