// Which pictures are shown: JPEG or PNG by their first bytes, whatever type the tag claims,
// and at most 8 MiB, so that a hostile file cannot make every client fetch a huge body.
#pragma once

#include "FileDetails.h"

#include <cstddef>
#include <string>

constexpr std::size_t kMaxPictureBytes = 8 * 1024 * 1024;

// The picture with its type and version, or no picture when it is not one we show.
CoverPicture AcceptedPicture(std::string bytes);
