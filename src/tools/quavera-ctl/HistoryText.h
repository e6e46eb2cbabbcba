// The three forms in which `history` prints the listens: one line each, a JSON array, or
// comma-separated values with a header. Each text ends with a newline. (ListenBrainz's import
// form is ListenBrainzExport's.)
#pragma once

#include "CtlCommandLine.h"
#include "StoredListen.h"

#include <string>
#include <vector>

std::string RenderHistory(HistoryStyle style, const std::vector<StoredListen>& listens);
