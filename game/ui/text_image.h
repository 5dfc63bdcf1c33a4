// Text images: a text rendered once into an image at a size, style and
// wrapping width, drawn and tinted like any other image afterwards. The
// origin is the centre of the visible ink, so a text drawn at a button's
// centre looks centred whatever margins the renderer leaves.
//
// Whoever asks for a text image owns it and frees it (ImageStore::free)
// when it is replaced or no longer drawn.
#pragma once

#include "engine/color.h"
#include "engine/ids.h"
#include "engine/image.h"
#include "engine/text.h"

#include <string_view>

namespace tt {
class World;
}

namespace tt::game {

// The renderer's style of every interface text.
inline constexpr int kInterfaceTextStyle = 6;
// zet_resize's height limit when none is given, pixels.
inline constexpr int kDefaultMaxTextHeight = 1000;

// Where center_text_image puts the origin along one axis of the ink box.
enum class InkAlign : int { kStart = 0, kCentre = 1, kEnd = 2 };

// The pair every text image is made with: the platform's renderer and the
// store the image goes to.
struct TextImageMaker {
  TextRenderer& text;
  ImageStore& images;
  // The screen's picture scale: a text is drawn with that many pixels a
  // unit, over the size (and box, mask, origin) it has at 1x.
  int scale = 1;
};

// The maker for texts shown on this screen: the platform's renderer, the
// world's images, the screen's picture scale (a 1x text on a 2x screen is
// scaled up soft).
TextImageMaker screen_text_maker(World& world);

// A new image of `text` at `size` in `style`, wrapped at `max_width` pixels
// (0 or negative: no limit); exactly the laid-out size, origin on the ink's
// centre. kNoImage for an empty text or a size of 0 or less.
ImageId _text_to_sprite(const TextImageMaker& maker, std::string_view text, int size, int style = 0,
                        int max_width = 0);

// A new text image that fits max_width x max_height, made at the largest
// size not above `size` that fits, going down by 2; each image too big is
// freed before the next attempt. It stops at the renderer's smallest size
// and returns that image whatever its size, so a text that never fits still
// ends. With no width limit (0) it renders once, without wrapping.
ImageId zet_resize(const TextImageMaker& maker, int size, std::string_view text, int style,
                   int max_width = 0, int max_height = kDefaultMaxTextHeight);

// The size a text in `language`'s script is drawn at so that it looks as
// big as a Latin text at `latin_size`: a letter of the script (х, ه, क, ก,
// 中) is measured against the Latin x at that size on the fonts in use and
// weighed by eye, as scripts differ in how much of the em their letters
// fill. `latin_size` for Latin and unknown codes; within 2/3 and 2 times it.
// Renders two letters: for making text images, not for every frame.
int script_size(const TextImageMaker& maker, std::string_view language, int latin_size);

// Moves the image's origin to the start, centre or end of its ink box on
// each axis; an image without ink uses its whole frame. Unknown images are
// ignored.
void center_text_image(ImageStore& images, ImageId image, InkAlign horizontal, InkAlign vertical);

// Draws a text image with its origin at layout point (x, y), tinted, at
// `scale`; an image that does not exist draws nothing.
void draw_text_image(World& world, ImageId image, float x, float y, Color tint, float scale = 1);

}  // namespace tt::game
