/*
 * Finds a folder's best-ranked picture and remembers the answer under the folder's write time.
 * FolderPictureName asks Kept first, and on a miss lists the folder and passes the result to Keep.
 * The remembered entries are shared by all threads under keptLock, which is not held while a
 * folder is listed.
 */
#include "FolderPictures.h"

#include "AnsiText.h"
#include "TextHelpers.h"

#include <windows.h>

#include <deque>
#include <mutex>

namespace {

const char* const kFolderPictureBases[] = {"cover", "folder", "front"};
const char* const kFolderPictureExtensions[] = {".jpg", ".jpeg", ".png"};
// Enough for a play list that moves between a few albums.
constexpr size_t kKeptFolders = 16;

int FolderPictureRank(const std::string& lowered) {
    int rank = 0;
    for (const char* base : kFolderPictureBases)
        for (const char* extension : kFolderPictureExtensions) {
            if (lowered == std::string(base) + extension)
                return rank;
            ++rank;
        }
    return -1;
}

std::wstring ListForPicture(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return {};
    std::wstring best;
    int bestRank = -1;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        const int rank = FolderPictureRank(Lowered(WideToUtf8(found.cFileName)));
        // The order in which the system lists entries does not matter between ranks; of two equal
        // ranks the first listed stays.
        if (rank >= 0 && (bestRank < 0 || rank < bestRank)) {
            bestRank = rank;
            best = found.cFileName;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return best.empty() ? best : folder + best;
}

// A folder's write time changes whenever an entry is added, removed or renamed in it.
bool FolderWriteTime(const std::wstring& folder, FILETIME& written) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(folder.c_str(), GetFileExInfoStandard, &data))
        return false;
    written = data.ftLastWriteTime;
    return true;
}

struct KeptFolder {
    std::wstring folder;
    FILETIME written;
    std::wstring picture;
};

std::mutex keptLock;
std::deque<KeptFolder> kept;

// An empty picture can be a remembered answer too, so the result, not the text, tells whether
// there was a hit.
bool Kept(const std::wstring& folder, const FILETIME& written, std::wstring& picture) {
    const std::lock_guard<std::mutex> lock(keptLock);
    for (const KeptFolder& entry : kept)
        if (entry.folder == folder && CompareFileTime(&entry.written, &written) == 0) {
            picture = entry.picture;
            return true;
        }
    return false;
}

void Keep(const std::wstring& folder, const FILETIME& written, const std::wstring& picture) {
    const std::lock_guard<std::mutex> lock(keptLock);
    // Removing the folder's older entry keeps one per folder, even when two threads listed it at
    // the same time.
    for (auto entry = kept.begin(); entry != kept.end(); ++entry)
        if (entry->folder == folder) {
            kept.erase(entry);
            break;
        }
    kept.push_front({folder, written, picture});
    // Drops the entry stored longest ago; a hit in Kept does not move an entry forward.
    if (kept.size() > kKeptFolders)
        kept.pop_back();
}

} // namespace

std::wstring FolderPictureName(const std::wstring& folder) {
    FILETIME written;
    // The time is taken before listing: a change during the listing then leaves an older time with
    // the answer, and the next call lists again. Without a time nothing is remembered.
    if (!FolderWriteTime(folder, written))
        return ListForPicture(folder);
    std::wstring picture;
    if (Kept(folder, written, picture))
        return picture;
    picture = ListForPicture(folder);
    Keep(folder, written, picture);
    return picture;
}
