// `cover --output FILE`: the playing file's picture, as the web front serves it, to a file.
#pragma once

#include "PlayerSession.h"

#include <string>

// The process's exit code: 1 when no player answers or its file has no picture.
int RunCover(PlayerSession& session, const std::string& outputPath);
