// `history`: the listening history read beside a running tray, never written.
#pragma once

#include "CtlCommandLine.h"

int RunHistory(const HistoryRequest& request);
