// A request of Last.fm's API as the form it is posted as: its fields signed with the
// application's shared secret (api_sig: every field but format and callback, sorted by name in
// byte order, each name followed by its value, the secret appended, MD5 in hex), then
// form-encoded as UTF-8. The secret itself is never sent.
#pragma once

#include <string>
#include <utility>
#include <vector>

using FormFields = std::vector<std::pair<std::string, std::string>>;

// The application's credentials from Last.fm: the publisher's, not the user's.
struct LastFmApp {
    std::string key;
    std::string secret;
};

// What api_sig is the MD5 of.
std::string SignatureText(const FormFields& fields, const std::string& secret);

// The fields with api_key, api_sig and format=json added.
FormFields SignedFields(FormFields fields, const LastFmApp& app);

// name=value&... with every byte but the unreserved ones percent-encoded.
std::string FormBody(const FormFields& fields);

// A signed request's body: FormBody of SignedFields.
std::string SignedBody(const FormFields& fields, const LastFmApp& app);
