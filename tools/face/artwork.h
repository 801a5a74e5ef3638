#pragma once

#include <string>

#include "face/picture.h"

namespace qvl::face {

inline constexpr int kWhiteKeyWidth = 21, kBlackKeyWidth = 12;

// The picture of one kind of control at one size, with the states that the control expects. Throws std::runtime_error
// for a kind that there is none of.
Picture DrawArtwork(const std::string& kind, int width, int height);

// The height of the black keys, when the white ones have this height.
constexpr int BlackKeyHeight(int height) { return height * 6 / 10; }

// The columns of the "keys" picture, each as wide as a white key; state 1 has them pressed. A white key is painted
// after the black key below it, so it leaves a notch for that one.
enum KeyPicture { kPlainWhiteKey, kNotchedWhiteKey, kBlackKey, kKeyPictureCount };

}  // namespace qvl::face
