/*
 * Builds one HTTP request per call from the root, token and time bound fixed at construction, and
 * turns its answer into a result. Submit leaves the judging to JudgeSubmitAnswer, while
 * ValidateToken reads the JSON itself; both take status 0 to mean that no answer came.
 */
#include "ListenBrainzClient.h"

#include "HttpRequest.h"

#include <nlohmann/json.hpp>

AnswerJudgement ListenBrainzClient::Submit(const std::string& body, int failures) const {
    HttpCall call;
    call.method = "POST";
    call.url = root_ + "/submit-listens";
    call.headers = {{"Authorization", "Token " + token_},
                    {"Content-Type", "application/json; charset=utf-8"}};
    call.body = body;
    call.timeoutMs = timeoutMs_;
    const HttpAnswer answer = SendHttp(call);
    AnswerJudgement judgement =
        JudgeSubmitAnswer(answer.status, answer.resetIn, answer.body, failures);
    // The judgement knows only that nothing came; the reason is in the answer's own error.
    if (answer.status == 0)
        judgement.reason += ": " + answer.error;
    return judgement;
}

TokenCheck ListenBrainzClient::ValidateToken() const {
    HttpCall call;
    call.url = root_ + "/validate-token";
    call.headers = {{"Authorization", "Token " + token_}};
    call.timeoutMs = timeoutMs_;
    const HttpAnswer answer = SendHttp(call);
    TokenCheck check;
    if (answer.status == 0) {
        check.error = "no answer from the server: " + answer.error;
        return check;
    }
    const auto json = nlohmann::json::parse(answer.body, nullptr, false);
    // A 401 with a boolean "valid" is still a clear answer; a proxy's HTML page is not, so it does
    // not pass for a refused token.
    if ((answer.status != 200 && answer.status != 401) || !json.is_object() ||
        !json.contains("valid") || !json["valid"].is_boolean()) {
        check.error = "an unclear answer from the server (" + std::to_string(answer.status) + ")";
        return check;
    }
    check.answered = true;
    check.valid = json["valid"].get<bool>();
    if (check.valid && json.contains("user_name") && json["user_name"].is_string())
        check.userName = json["user_name"].get<std::string>();
    return check;
}
