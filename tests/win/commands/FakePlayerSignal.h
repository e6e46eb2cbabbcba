// How the stand-in player tells the launch test that it was started.
#pragma once
// Environment variable that carries the name of the semaphore to release.
#define FAKE_PLAYER_SIGNAL_VARIABLE "QC_FAKE_PLAYER_SIGNAL"
