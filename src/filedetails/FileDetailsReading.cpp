/*
 * Gathers a file's details from its tags and looks in its folder only when they hold no cover. A
 * refused name or failed open gives default details.
 */
#include "FileDetailsReading.h"

#include "AnsiText.h"
#include "CoverPicture.h"
#include "FolderPictures.h"
#include "LocalFileStream.h"
#include "PlayingFileName.h"
#include "TagDetails.h"

namespace {

CoverPicture FolderPicture(const std::wstring& name) {
    const std::wstring folder = Utf8ToWide(FolderOf(WideToUtf8(name)));
    // An empty folder must not reach the search, where the pattern would become "*" and list the
    // current directory.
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
