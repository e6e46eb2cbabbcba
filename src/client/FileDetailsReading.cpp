#include "FileDetailsReading.h"

#include "AnsiText.h"
#include "CoverPicture.h"
#include "LocalFileStream.h"
#include "PlayingFileName.h"
#include "TagDetails.h"
#include "TextHelpers.h"

namespace {

// The names a folder picture may have, best first.
const char* const kFolderPictureBases[] = {"cover", "folder", "front"};
const char* const kFolderPictureExtensions[] = {".jpg", ".jpeg", ".png"};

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

// The best-ranked folder picture's name, as the folder lists it (so in its own letter case).
std::wstring FolderPictureName(const std::wstring& folder) {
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
        if (rank >= 0 && (bestRank < 0 || rank < bestRank)) {
            bestRank = rank;
            best = found.cFileName;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return best.empty() ? best : folder + best;
}

CoverPicture FolderPicture(const std::wstring& name) {
    const std::wstring folder = Utf8ToWide(FolderOf(WideToUtf8(name)));
    const std::wstring picture = folder.empty() ? folder : FolderPictureName(folder);
    if (picture.empty())
        return {};
    return AcceptedPicture(ReadWholeFile(OpenLocalFile(picture), kMaxPictureBytes));
}

} // namespace

FileDetails ReadFileDetails(const std::string& name) {
    if (!IsReadableLocalName(name))
        return {};
    const std::wstring wide = Utf8ToWide(name);
    LocalFile file = OpenLocalFile(wide);
    if (!file.handle)
        return {};
    LocalFileStream stream(std::move(file), wide);
    FileDetails details = ReadTagDetails(stream);
    if (!details.cover.Present())
        details.cover = FolderPicture(wide);
    return details;
}
