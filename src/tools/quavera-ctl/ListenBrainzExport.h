// `history --listenbrainz-json`: the listens as the import requests ListenBrainz's API takes
// (POST <base>/1/submit-listens), one request body a line, each within the service's limits,
// so that a history kept here moves to an account by sending each line. A listen the service
// would never take is left out and told, with the reason.
#pragma once

#include "ListenBrainzListens.h"

#include <string>
#include <vector>

struct ListenBrainzExport {
    std::string lines;                // each {"listen_type":"import","payload":[…]} and \n
    std::vector<std::string> leftOut; // one line each: the listen and why
};

ListenBrainzExport ExportForListenBrainz(const std::vector<StoredListen>& listens,
                                         const SubmissionClient& client);
