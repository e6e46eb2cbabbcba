// ListenBrainz's API (or any server that speaks it) over HTTP: listens submitted and a token
// checked, each answer judged. The token goes only into the Authorization header, never into
// an error text. Blocking: call it on the sender's own thread.
#pragma once

#include "ListenBrainzAnswer.h"

#include <string>

struct TokenCheck {
    bool answered = false; // false: no clear answer came (error says why)
    bool valid = false;
    std::string userName;
    std::string error;
};

class ListenBrainzClient {
public:
    // apiRoot as ListenBrainzApiRoot gives it.
    ListenBrainzClient(std::string apiRoot, std::string token, unsigned timeoutMs = 15000)
        : root_(std::move(apiRoot)), token_(std::move(token)), timeoutMs_(timeoutMs) {}

    // A submit-listens body (PlanImport's, PlayingNowBody) sent; failures: as JudgeSubmitAnswer.
    AnswerJudgement Submit(const std::string& body, int failures) const;
    TokenCheck ValidateToken() const;

private:
    const std::string root_;
    const std::string token_;
    const unsigned timeoutMs_;
};
