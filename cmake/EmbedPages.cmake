# Writes a C++ source that holds every file of the pages folder and the files built for them,
# for FindPage (Pages.h):
#   cmake -DPAGES_DIR=<folder> [-DEXTRA_FILES=<path;...>] -DOUTPUT=<file.cpp> -P EmbedPages.cmake
# remote.html is served at "/", overlay.html at "/overlay", pair.html at "/pair", history.html
# at "/history", every other file at "/<name>".
file(GLOB files ${PAGES_DIR}/*)
list(APPEND files ${EXTRA_FILES})
list(SORT files COMPARE FILE_BASENAME)

set(types_html "text/html; charset=utf-8")
set(types_js "text/javascript; charset=utf-8")
set(types_css "text/css; charset=utf-8")
set(types_svg "image/svg+xml")
set(types_png "image/png")
set(types_webmanifest "application/manifest+json")

set(arrays "")
set(rows "")
set(index 0)
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  get_filename_component(extension ${name} LAST_EXT)
  string(SUBSTRING "${extension}" 1 -1 extension)
  if(NOT DEFINED types_${extension})
    message(FATAL_ERROR "pages: no content type for ${name}")
  endif()
  if(name STREQUAL "remote.html")
    set(path "/")
  elseif(name STREQUAL "overlay.html")
    set(path "/overlay")
  elseif(name STREQUAL "pair.html")
    set(path "/pair")
  elseif(name STREQUAL "history.html")
    set(path "/history")
  else()
    set(path "/${name}")
  endif()
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "const char kFile${index}[] = {${bytes} 0};\n")
  string(APPEND rows "    {\"${path}\", \"${types_${extension}}\", {kFile${index}, ${size}}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(WRITE ${OUTPUT}.new "// Written by cmake/EmbedPages.cmake from the pages folder; not edited by hand.
#include \"Pages.h\"

namespace {

${arrays}
const PageFile kPages[] = {
${rows}    {{}, {}, {}},
};

} // namespace

const PageFile* FindPage(std::string_view path) {
    for (const PageFile& page : kPages)
        if (!page.path.empty() && page.path == path)
            return &page;
    return nullptr;
}
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
