// GL textures of the images of one ImageStore. Images are packed into
// shared atlas pages in batches: every image added since the last batch
// goes in at the next beginFrame, or as soon as one of them is drawn, so the
// images a screen loads together share pages. An image too large for a page
// gets its own texture on first draw. Once uploaded, the store's copy of the
// pixels is released. Canvases and snapshots are textures the store holds no
// pixels for.
//
// Freed images give their room back (ShelfPacker, a shelf at a time); an
// atlas page left with no images is destroyed. An atlas page is laid out
// atlas_size a side but its texture is only as wide and as tall as the
// shelves on it, in steps of kAtlasStep: at each packing it is fitted to
// them again, its content copied, so a page holding one tall image is no
// wider than it and a screen's rows left empty go back. Only a small page
// takes images beyond its texture (see packCandidates). Uploads read the
// image's own pixels, with only its border rows and columns copied aside,
// so no second copy of a large image is made.
//
// Layout of an image on its page: its frames side by side in cells, as
// many to a row as the page takes, each frame with a 1-pixel border copied
// from its edge so filtering never reads a neighbour.
#pragma once

#include "engine/image.h"
#include "platform/gl/gl.h"
#include "platform/gl/shelf_packer.h"

#include <memory>
#include <vector>

namespace tt::gl {

using PageId = int32_t;

struct Page {
  GLuint tex = 0;
  GLuint fbo = 0;  // render target: canvases only
  int w = 0, h = 0;
  bool atlas = false;
  int live = 0;                    // images placed on an atlas page, not yet freed
  float white_u = 0, white_v = 0;  // centre of a white block, texels; atlas pages only
  std::unique_ptr<ShelfPacker> packer;
};

// Texture coordinates (0..1) of a frame. In an ImageTexture: texels of its
// page, which may grow; uv() gives the coordinates of the page as it is.
struct FrameRect {
  float u0, v0, u1, v1;
};

struct ImageTexture {
  enum class State : uint8_t { kUntried, kReady, kNone };
  State state = State::kUntried;
  PageId page = -1;
  int w = 0, h = 0;     // one frame as drawn: layout units (canvas pixels)
  bool opaque = false;  // every pixel's alpha is full: drawn with blending off
  std::vector<FrameRect> frames;
  ShelfPacker::Spot spot{};  // where it sits on an atlas page
};

inline FrameRect uv(const FrameRect& texels, const Page& page) {
  const auto w = static_cast<float>(page.w), h = static_cast<float>(page.h);
  return {texels.u0 / w, texels.v0 / h, texels.u1 / w, texels.v1 / h};
}

inline constexpr int kAtlasStep = 64;  // an atlas texture's sides change in these

// A linear-filtered, edge-clamped RGBA texture (pixels may be nullptr);
// left bound to GL_TEXTURE_2D. 0 when the driver refuses.
GLuint makeTexture(int w, int h, const void* pixels);
void destroyPage(Page& page);

// Not the store's listener itself: the renderer is, so it can draw what is
// pending before a texture goes, then forwards.
class TextureBank {
 public:
  // pack_new: whether images added after packAll are packed too; false
  // gives each of them its own texture on first draw.
  TextureBank(int atlas_size, bool pack_new);
  ~TextureBank();
  TextureBank(const TextureBank&) = delete;
  TextureBank& operator=(const TextureBank&) = delete;

  // Serves `store` from now on (dropping every texture of the last one);
  // createCanvas and adopt take that store only.
  void attach(ImageStore* store);
  ImageStore* store() const { return store_; }

  // The image's texture, uploaded on first use; nullptr when it has none
  // (freed, no pixels, malformed, too large).
  const ImageTexture* lookup(ImageId id);
  const Page& page(PageId id) const { return pages_[static_cast<size_t>(id)]; }
  // A 1 x 1 white texture for fills when no atlas page is bound.
  PageId whitePage() const { return white_; }
  PageId firstAtlas() const { return first_atlas_; }
  int atlasPages() const;
  // Bytes of every texture held, at four a texel.
  size_t textureBytes() const;
  int maxSize() const { return max_size_; }
  // A texture with a framebuffer to draw into; transparent. A zero
  // framebuffer (and texture) when the driver refuses. Completeness is asked
  // once per shape: each asking waits for all the GL work queued (in a
  // browser, a trip to the GPU process), and a shape that was complete on
  // this context stays so.
  Page makeRenderPage(int w, int h);

  // Packs every live image that has pixels and no texture yet.
  void packAll();
  // Packs the images added since the last packing (packAll or this); cheap
  // when there are none.
  void packNew();
  // Images were added since the last packing: a lookup may pack them.
  bool packPending() const { return pack_new_ && store_ && store_->nextId() > packed_up_to_; }
  ImageId createCanvas(ImageStore& store, int w, int h);
  // Takes ownership of `page` (a texture, a framebuffer too if it has one)
  // as a new image of `store`.
  ImageId adopt(ImageStore& store, Page page);
  // Canvases and snapshots at least w x h.
  int pagesAtLeast(int w, int h) const;

  void imageFreed(ImageId id);
  void storeClosed();

 private:
  struct Region {
    int per_row = 1, rows = 1, w = 0, h = 0;
  };
  struct Candidate {
    ImageId id;
    Region region;
    PageId page = -1;  // where it was placed
    ShelfPacker::Spot spot{};
  };
  Region regionFor(const ImageDesc& d, int limit) const;
  void addCandidate(ImageId id, const ImageDesc& d);
  void packCandidates();
  void releasePage(PageId id);
  ImageTexture* entry(ImageId id);
  PageId newPage(Page page);
  // A new atlas page laid out w x h texels at most.
  PageId newAtlas(bool thrifty, int w, int h);
  // How a new page takes the candidates from `from` on (none of which a
  // page has taken yet; the batch's tallest first): with thrifty shelves
  // (ShelfPacker) or not, and how wide, whichever makes the smallest
  // texture, or `from`, the tallest, alone on a page of its own size when
  // that and a page for the rest save a megabyte or more.
  struct PagePlan {
    bool thrifty = true;
    int width = 0;  // of the page's layout, texels
    bool alone = false;
  };
  PagePlan planPage(const Candidate* from) const;
  // A texture side taking `used` texels: kAtlasStep steps, within a page.
  int stepped(int used) const;
  // Sizes an atlas page's texture to its shelves.
  void fitAtlas(Page& page);
  void upload(const ImageDesc& d, PageId page, int x, int y, const Region& r, ImageTexture& out);
  void dropAll();

  ImageStore* store_ = nullptr;
  int atlas_size_;
  bool pack_new_;
  ImageId packed_up_to_ = 0;  // handles below it have been offered to packing
  int max_size_ = 2048;
  std::vector<std::pair<int, int>> complete_;  // render page shapes found complete
  std::vector<Page> pages_;
  std::vector<PageId> free_pages_;
  std::vector<ImageTexture> images_;  // index = ImageId
  PageId white_ = -1;
  PageId first_atlas_ = -1;
  std::vector<uint8_t> scratch_;       // a border row or column being uploaded
  std::vector<Candidate> candidates_;  // of the packing under way
};

}  // namespace tt::gl
