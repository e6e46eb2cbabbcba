// How the tool's texts are written to a file or redirected output; a console always gets
// Unicode.
#pragma once

enum class TextEncoding {
    Utf8,
    Utf16, // little-endian, with a byte-order mark, as desktop widget tools often want
};
