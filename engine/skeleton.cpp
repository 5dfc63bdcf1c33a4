#include "engine/skeleton.h"

#include "engine/image.h"
#include "engine/platform.h"

namespace tt {

// Not implemented yet: no animation loads.
ImageId loadAnimation(Platform&, ImageStore&, std::string_view) {
  return kNoImage;
}
int findTrack(const ImageStore&, ImageId, std::string_view) {
  return -1;
}
int trackFrames(const ImageStore&, ImageId, int) {
  return 0;
}
std::string_view trackName(const ImageStore&, ImageId, int) {
  return {};
}

}  // namespace tt
