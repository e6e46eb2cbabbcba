// The HTTP library's types under the names this program uses.
#pragma once

#include <boost/beast/http.hpp>

namespace http = boost::beast::http;

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// Request line and headers, and the body, at most.
constexpr unsigned kHeaderLimit = 8 * 1024;
constexpr unsigned kBodyLimit = 4 * 1024;
