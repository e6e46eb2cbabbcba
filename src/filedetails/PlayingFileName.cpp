#include "PlayingFileName.h"

#include "TextHelpers.h"

#include <cctype>
#include <vector>

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts(1);
    for (const char c : path) {
        if (IsSeparator(c))
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool OnlyDotsAndSpaces(const std::string& part) {
    return part.find_first_not_of(". ") == std::string::npos;
}

// CON, NUL, COM1 ... name a device in any folder and with any extension.
bool IsDeviceName(const std::string& part) {
    std::string base = Lowered(part.substr(0, part.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static const char* const kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
    for (const char* device : kDevices)
        if (base == device)
            return true;
    return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

} // namespace

bool IsReadableLocalName(const std::string& name) {
    if (name.size() < 4 || !std::isalpha(static_cast<unsigned char>(name[0])) || name[1] != ':' ||
        !IsSeparator(name[2]))
        return false;
    const std::vector<std::string> parts = Components(name.substr(3));
    for (const std::string& part : parts)
        if (part.empty() || OnlyDotsAndSpaces(part) || IsDeviceName(part) ||
            part.find(':') != std::string::npos)
            return false;
    return true;
}

std::string FolderOf(const std::string& name) {
    const std::size_t last = name.find_last_of("\\/");
    return last == std::string::npos ? std::string() : name.substr(0, last + 1);
}
