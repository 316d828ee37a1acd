// Keeps the picture of one screen and plane and brings it up to date by
// composing again only the cells that changed since the last update (as the
// screen and plane tell, machine/frame_changes.h): cells whose text changed
// (with their neighbours, which a double-byte character shares) and cells
// over plane blocks changed since.
#pragma once

#include "machine/frame_changes.h"
#include "picture/picture.h"

class PictureComposer {
 public:
  // Brings the picture up to date with the screen and plane; the first
  // update composes it all. Returns the area composed again (empty when
  // nothing changed); pixels outside it are as they were. The result always
  // equals composePicture(screen, plane). Follows one plane: given another,
  // it composes everything again.
  PixelRect update(const TextScreen& screen, const GraphicPlane& plane);

  const Picture& picture() const { return picture_; }

  // The next update composes the whole picture.
  void invalidate() { shown_.forget(); }

 private:
  Picture picture_;
  ShownFrame shown_;
};
