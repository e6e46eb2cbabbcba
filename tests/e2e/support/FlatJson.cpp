/*
 * Parses top down with one position, at_, that moves only forward through the text. Object reads
 * name and value pairs in a loop; Value picks String, Number or null by the next character, and
 * String passes escapes on to Escape and Unicode. A step that meets a fault returns false, and
 * Fail has by then stored the message and byte position that ParseFlatJsonObject hands out.
 */
#include "FlatJson.h"

#include <cctype>
#include <cstring>

namespace {

class Reader {
public:
    // The text is held by reference and must outlive the reader.
    explicit Reader(const std::string& json) : json_(json) {}

    bool Object(std::map<std::string, JsonValue>& fields) {
        if (!Expect('{'))
            return false;
        SkipSpace();
        // The empty object is handled apart because the loop below demands a name first, which
        // also refuses a trailing comma as in {"a":1,}.
        if (Peek() == '}')
            return Expect('}') && End();
        for (;;) {
            std::string name;
            JsonValue value;
            SkipSpace();
            if (!String(name) || !Expect(':') || !Value(value))
                return false;
            if (!fields.emplace(name, value).second)
                return Fail("repeated name \"" + name + "\"");
            SkipSpace();
            if (Peek() == '}')
                return Expect('}') && End();
            if (!Expect(','))
                return false;
        }
    }

    const std::string& Error() const { return error_; }

private:
    // The end reads as '\0', which no caller looks for, so a test for a character simply fails
    // there.
    char Peek() const { return at_ < json_.size() ? json_[at_] : '\0'; }
    void SkipSpace() {
        // strchr also finds the null that ends its list, so without the last test a null byte in
        // the text would pass as white space.
        while (at_ < json_.size() && std::strchr(" \t\r\n", json_[at_]) && json_[at_] != '\0')
            ++at_;
    }
    bool Fail(const std::string& what) {
        error_ = what + " at byte " + std::to_string(at_);
        return false;
    }
    bool Expect(char c) {
        SkipSpace();
        if (Peek() != c)
            return Fail(std::string("expected '") + c + "'");
        ++at_;
        return true;
    }
    bool End() {
        SkipSpace();
        // Compares positions instead of using Peek, so that a trailing null byte is not taken for
        // the end.
        return at_ == json_.size() || Fail("text after the object");
    }

    bool Value(JsonValue& value) {
        SkipSpace();
        if (Peek() == '"') {
            value.kind = JsonValue::String;
            return String(value.text);
        }
        if (json_.compare(at_, 4, "null") == 0) {
            at_ += 4;
            value.kind = JsonValue::Null;
            return true;
        }
        // Whatever is left must be a number; true, false, arrays and nested objects fail there
        // with "expected a value".
        value.kind = JsonValue::Number;
        return Number(value.text);
    }

    bool Digits() {
        const size_t start = at_;
        while (std::isdigit(static_cast<unsigned char>(Peek())))
            ++at_;
        return at_ > start;
    }

    bool Number(std::string& text) {
        const size_t start = at_;
        if (Peek() == '-')
            ++at_;
        // A leading 0 ends the whole part: 01 reads as 0, and Object then refuses the 1 because it
        // wants a comma or a closing brace.
        if (Peek() == '0')
            ++at_;
        else if (!Digits())
            return Fail("expected a value");
        if (Peek() == '.' && (++at_, !Digits()))
            return Fail("expected digits after '.'");
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            if (Peek() == '+' || Peek() == '-')
                ++at_;
            if (!Digits())
                return Fail("expected an exponent");
        }
        text = json_.substr(start, at_ - start);
        return true;
    }

    bool Hex4(unsigned& code) {
        if (at_ + 4 > json_.size())
            return Fail("short \\u escape");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = json_[at_++];
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return Fail("bad \\u escape");
            // For 00e9 the code grows 0, 0, 14, 233.
            code = code * 16 + (std::isdigit(static_cast<unsigned char>(c))
                                    ? c - '0'
                                    : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
        }
        return true;
    }

    // Code 0xE9 takes the two-byte form: 0xC0 | 3 gives 0xC3, and 0x80 | 0x29 gives 0xA9.
    static void AppendUtf8(unsigned code, std::string& text) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool Unicode(std::string& text) {
        unsigned code = 0;
        if (!Hex4(code))
            return false;
        if (code >= 0xD800 && code < 0xDC00) {
            unsigned low = 0;
            if (json_.compare(at_, 2, "\\u") != 0 || (at_ += 2, !Hex4(low)) || low < 0xDC00 ||
                low > 0xDFFF)
                return Fail("lone surrogate");
            // Each half brings 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return Fail("lone surrogate");
        }
        AppendUtf8(code, text);
        return true;
    }

    bool Escape(std::string& text) {
        const char c = json_[at_++];
        const char* from = "\"\\/bfnrt";
        const char* to = "\"\\/\b\f\n\r\t";
        if (c == 'u')
            return Unicode(text);
        // strchr would match a null byte with the end of the list, so that is ruled out first. An
        // n is at index 5 of both lists and gives a line feed.
        const char* found = c ? std::strchr(from, c) : nullptr;
        if (!found)
            return Fail("bad escape");
        text += to[found - from];
        return true;
    }

    bool String(std::string& text) {
        if (Peek() != '"')
            return Fail("expected a string");
        ++at_;
        while (at_ < json_.size()) {
            const char c = json_[at_++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("raw control character in a string");
            // A message set by Escape is kept; an empty error_ means that the text ended right
            // after the backslash.
            if (c != '\\')
                text += c;
            else if (at_ >= json_.size() || !Escape(text))
                return error_.empty() ? Fail("unfinished escape") : false;
        }
        return Fail("unfinished string");
    }

    const std::string& json_;
    size_t at_ = 0;
    std::string error_;
};

} // namespace

// fields is expected to be empty: a name already in it counts as repeated. After a failure it
// keeps the pairs read before the fault.
bool ParseFlatJsonObject(const std::string& json, std::map<std::string, JsonValue>& fields,
                         std::string& error) {
    Reader reader(json);
    const bool parsed = reader.Object(fields);
    error = reader.Error();
    return parsed;
}
