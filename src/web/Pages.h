// The pages and their scripts and styles, built into the program from the pages folder: nothing
// is read from disk while serving.
#pragma once

#include <string_view>

struct PageFile {
    std::string_view path; // as requested: "/", "/overlay", "/remote.js"
    std::string_view contentType;
    std::string_view body;
};

// The file served at that path, or null.
const PageFile* FindPage(std::string_view path);
