// Where each button's word sits on its word-free art, and how it looks there: the boxes are in
// the units of the art's SVG (see assets/art/menus/), the colours its rims.
#pragma once

#include "game/scene/layout.h"

namespace art_words {

using engine::Color;
using layout::ArtWordStyle;

inline const Color kGreenRim = Color::FromBytes(0x2f, 0x7f, 0x2a);
inline const Color kBlueRim = Color::FromBytes(0x1f, 0x6f, 0xb8);
inline const Color kOrangeRim = Color::FromBytes(0xb4, 0x5c, 0x12);
inline const Color kPurpleRim = Color::FromBytes(0x5a, 0x36, 0xa8);
inline const Color kGreyRim = Color::FromBytes(0x5d, 0x66, 0x73);

// The home screen's big disc: under the play triangle.
inline const ArtWordStyle kPlay{{460, 460}, {112, 308}, {348, 420}, 80, kGreenRim, 7};

// The wide mode buttons: right of the medallion.
inline ArtWordStyle Mode(Color rim) {
  return {{760, 260}, {262, 48}, {724, 214}, 92, rim, 7};
}

// The pill buttons: right of the icon; `width` is the art's (500 for START, 466.7 for AGAIN).
inline ArtWordStyle Pill(float width) {
  return {{width, 200}, {146, 52}, {width - 26, 150}, 74, kGreenRim, 6.5f};
}

// The switches: the side the knob leaves free.
inline ArtWordStyle SwitchOn() {
  return {{260, 140}, {18, 32}, {144, 112}, 42, kGreenRim, 4.5f};
}
inline ArtWordStyle SwitchOff() {
  return {{260, 140}, {116, 32}, {242, 112}, 42, kGreyRim, 4.5f};
}

// The big round buttons: under the icon.
inline ArtWordStyle Round(Color rim) {
  return {{220, 220}, {30, 124}, {190, 190}, 36, rim, 4};
}

}  // namespace art_words
