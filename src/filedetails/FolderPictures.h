// Which picture beside the playing file stands for its folder: cover, folder or front (.jpg,
// .jpeg or .png, any letter case), best first. A folder is listed once and the answer kept
// while its entries stay as they were, so the tracks of a large folder do not each list it
// again; any thread may ask.
#pragma once

#include <string>

// The picture's full name in the folder's own letter case, or empty when there is none.
// folder: with its trailing separator.
std::wstring FolderPictureName(const std::wstring& folder);
