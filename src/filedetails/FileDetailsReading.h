// Reads the playing file's details at once, on the calling thread (which may be held up as
// long as the file system takes: FileDetailsReader runs this off every other thread). The
// cover is the embedded picture, else a picture named cover, folder or front (.jpg, .jpeg or
// .png, any letter case) in the file's folder; nothing is read for a name that is refused.
#pragma once

#include "FileDetails.h"

#include <string>

// name: UTF-8, as the player's status gives it.
FileDetails ReadFileDetails(const std::string& name);
