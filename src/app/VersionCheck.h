// The oldest player version with which every feature of the panel works.
#pragma once

#include "VersionAnswer.h"

// True when (major, minor, build) is below 5.1.10.
bool IsPlayerTooOld(int major, int minor, int build);
