/*
 * Sends each Last.fm call as a signed POST and turns the answer into a judgement. Every request
 * goes through Post, which has the answer checked for a general error; its callers read further
 * into the body only when that check says Taken. An answer that passes but lacks the token or
 * session key it should hold becomes a Retry. Results come back through reference parameters, so
 * no call leaves state behind for the next.
 */
#include "LastFmClient.h"

#include "HttpRequest.h"
#include "ListenBrainzAnswer.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// A member's text, empty when it is missing or no string.
std::string Text(const Json& object, const char* name) {
    if (!object.is_object() || !object.contains(name) || !object[name].is_string())
        return "";
    return object[name].get<std::string>();
}

LastFmJudgement Unclear(const char* what) {
    return {LastFmMeaning::Retry,
            RetryWaitSeconds(0),
            std::string("an unclear answer from Last.fm (no ") + what + ")",
            {},
            {}};
}

} // namespace

LastFmJudgement LastFmClient::Post(const FormFields& fields, int failures, std::string& body,
                                   int& status) const {
    HttpCall call;
    call.method = "POST";
    call.url = root_;
    call.headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}};
    call.body = SignedBody(fields, app_);
    call.timeoutMs = timeoutMs_;
    const HttpAnswer answer = SendHttp(call);
    body = answer.body;
    status = answer.status;
    LastFmJudgement judgement = JudgeLastFmError(answer.status, answer.body, failures);
    // Status 0 means that no HTTP answer came, so the body explains nothing and the transport's
    // own error is added to the reason.
    if (answer.status == 0)
        judgement.reason += ": " + answer.error;
    return judgement;
}

LastFmJudgement LastFmClient::Scrobble(const ScrobbleBatch& batch, int failures) const {
    std::string body;
    int status = 0;
    LastFmJudgement judgement = Post(batch.fields, failures, body, status);
    if (judgement.meaning != LastFmMeaning::Taken)
        return judgement;
    // An answer without a general error can still hold scrobbles that were ignored, so it is
    // judged again against the number sent.
    return JudgeScrobbleAnswer(status, body, batch.ids.size(), failures);
}

LastFmJudgement LastFmClient::NowPlaying(const Listen& listen,
                                         const std::string& sessionKey) const {
    std::string body;
    int status = 0;
    return Post(NowPlayingFields(listen, sessionKey), 0, body, status);
}

LastFmJudgement LastFmClient::GetToken(std::string& token) const {
    std::string body;
    int status = 0;
    LastFmJudgement judgement = Post({{"method", "auth.getToken"}}, 0, body, status);
    if (judgement.meaning != LastFmMeaning::Taken)
        return judgement;
    // With false as its last argument, parse returns a discarded value for broken JSON and does
    // not throw. Text finds no object in it and gives an empty token, which ends as a Retry.
    token = Text(Json::parse(body, nullptr, false), "token");
    return token.empty() ? Unclear("token") : judgement;
}

LastFmJudgement LastFmClient::GetSession(const std::string& token, LastFmSession& session,
                                         int& errorCode) const {
    std::string body;
    int status = 0;
    LastFmJudgement judgement =
        Post({{"method", "auth.getSession"}, {"token", token}}, 0, body, status);
    // Set before the meaning is tested: when the call fails, this code is what tells the caller
    // whether to go on polling (14) or to give up (15).
    errorCode = LastFmErrorCode(body);
    if (judgement.meaning != LastFmMeaning::Taken)
        return judgement;
    const Json answer = Json::parse(body, nullptr, false);
    const Json found =
        answer.is_object() && answer.contains("session") ? answer["session"] : Json::object();
    session = {Text(found, "key"), Text(found, "name")};
    return session.key.empty() ? Unclear("session key") : judgement;
}

std::string LastFmClient::AuthorizeAddress(const std::string& token,
                                           const std::string& authorizePage) const {
    return authorizePage + "?" + FormBody({{"api_key", app_.key}, {"token", token}});
}
