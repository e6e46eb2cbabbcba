// What a request that is carried out away from the network thread answers: the HTTP status and
// the JSON body.
#pragma once

#include <string>

struct JobAnswer {
    unsigned status = 200;
    std::string body;
};
