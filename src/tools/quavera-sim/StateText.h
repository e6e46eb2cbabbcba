// The player's state as the lines its main window shows.
#pragma once

#include "PlayerModel.h"

#include <string>

std::string DescribeState(const PlayerModel& model);
