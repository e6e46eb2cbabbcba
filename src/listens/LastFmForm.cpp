/*
 * Turns a list of fields into the body that is posted: api_key is added, the sorted fields and the
 * secret are hashed into api_sig, then everything is percent-encoded. The hash is taken over the
 * raw values, so encoding has to come after signing.
 */
#include "LastFmForm.h"

#include "Md5.h"

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

#include <algorithm>

namespace {

// Neither is signed, as the service's own signing leaves them out.
bool IsUnsigned(const std::string& name) {
    return name == "format" || name == "callback";
}

std::string Encoded(const std::string& text) {
    return boost::urls::encode(text, boost::urls::unreserved_chars);
}

} // namespace

std::string SignatureText(const FormFields& fields, const std::string& secret) {
    FormFields sorted;
    std::copy_if(fields.begin(), fields.end(), std::back_inserter(sorted),
                 [](const auto& field) { return !IsUnsigned(field.first); });
    // Byte order, not number order: artist[10] comes before artist[1], because '0' is lower than
    // ']'.
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const auto& [name, value] : sorted)
        text += name + value;
    return text + secret;
}

FormFields SignedFields(FormFields fields, const LastFmApp& app) {
    fields.emplace_back("api_key", app.key);
    // api_key must already be in the list to be covered by the signature; format is added
    // afterwards and stays out of it.
    fields.emplace_back("api_sig", Md5Hex(SignatureText(fields, app.secret)));
    fields.emplace_back("format", "json");
    return fields;
}

std::string FormBody(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty())
            body += '&';
        body += Encoded(name) + '=' + Encoded(value);
    }
    return body;
}

std::string SignedBody(const FormFields& fields, const LastFmApp& app) {
    return FormBody(SignedFields(fields, app));
}
