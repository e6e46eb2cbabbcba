// The oldest player version with which every feature of the panel works.
#pragma once

// A version answer is read as its low 16 bits taken as a signed number.
short VersionPart(long answer);

// True when (major, minor, build) is below 5.1.10.
bool IsPlayerTooOld(int major, int minor, int build);
