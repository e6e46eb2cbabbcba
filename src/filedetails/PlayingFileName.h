// The playing file's name comes from another process, so it is judged before anything opens
// it: only a full local name (a drive letter, then a path) is read. Refused: UNC and device
// names (\\server\share, \\?\, \\.\: opening a UNC name makes Windows connect to that server
// and offer the user's credentials), relative names, any component made of dots and spaces
// only (".." included, which Windows would fold away), and the reserved device names (CON,
// NUL, COM1, ...) as a component.
#pragma once

#include <string>

bool IsReadableLocalName(const std::string& name);

// The folder part of a name judged readable, with its trailing separator ("C:\Music\").
std::string FolderOf(const std::string& name);
