#include "TagDetails.h"

#include "CoverPicture.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/xiphcomment.h>

namespace {

using namespace TagLib;

std::string PictureBytes(const ByteVector& data) {
    return std::string(data.data(), data.size());
}

std::string FromId3v2(ID3v2::Tag* tag) {
    if (!tag)
        return {};
    const ID3v2::FrameList& frames = tag->frameListMap()["APIC"];
    const ID3v2::AttachedPictureFrame* first = nullptr;
    for (const ID3v2::Frame* frame : frames) {
        const auto* picture = dynamic_cast<const ID3v2::AttachedPictureFrame*>(frame);
        if (!picture)
            continue;
        if (picture->type() == ID3v2::AttachedPictureFrame::FrontCover)
            return PictureBytes(picture->picture());
        if (!first)
            first = picture;
    }
    return first ? PictureBytes(first->picture()) : std::string();
}

std::string FromBlockPictures(const List<FLAC::Picture*>& pictures) {
    for (const FLAC::Picture* picture : pictures)
        if (picture->type() == FLAC::Picture::FrontCover)
            return PictureBytes(picture->data());
    return pictures.isEmpty() ? std::string() : PictureBytes(pictures.front()->data());
}

std::string FromMp4(MP4::Tag* tag) {
    if (!tag || !tag->contains("covr"))
        return {};
    const MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
    return covers.isEmpty() ? std::string() : PictureBytes(covers.front().data());
}

std::string EmbeddedPicture(File* file) {
    if (auto* mpeg = dynamic_cast<MPEG::File*>(file))
        return FromId3v2(mpeg->ID3v2Tag());
    if (auto* flac = dynamic_cast<FLAC::File*>(file))
        return FromBlockPictures(flac->pictureList());
    if (auto* mp4 = dynamic_cast<MP4::File*>(file))
        return FromMp4(mp4->tag());
    if (auto* xiph = dynamic_cast<Ogg::XiphComment*>(file->tag()))
        return FromBlockPictures(xiph->pictureList());
    return {};
}

std::string Utf8(const String& text) {
    return text.to8Bit(true);
}

unsigned Count(const String& text) {
    bool ok = false;
    const int value = text.stripWhiteSpace().toInt(&ok);
    return ok && value > 0 ? static_cast<unsigned>(value) : 0;
}

// ID3v2 and MP4 give the total after the number ("3/12"); Xiph comments and APE keep it in a
// field of its own, under either of two names in use.
unsigned AlbumTrackCount(const PropertyMap& properties) {
    const StringList numbers = properties["TRACKNUMBER"];
    if (!numbers.isEmpty()) {
        const int slash = numbers.front().find("/");
        if (slash >= 0)
            if (const unsigned count = Count(numbers.front().substr(slash + 1)))
                return count;
    }
    for (const char* name : {"TRACKTOTAL", "TOTALTRACKS"}) {
        const StringList totals = properties[name];
        if (!totals.isEmpty())
            if (const unsigned count = Count(totals.front()))
                return count;
    }
    return 0;
}

} // namespace

FileDetails ReadTagDetails(IOStream& stream) {
    FileDetails details;
    const FileRef ref(&stream, false);
    File* file = ref.file();
    if (!file || !file->isValid())
        return details;
    if (const Tag* tag = file->tag()) {
        details.album = Utf8(tag->album());
        details.year = tag->year();
        details.albumTrack = tag->track();
    }
    const PropertyMap properties = file->properties();
    const StringList albumArtists = properties["ALBUMARTIST"];
    if (!albumArtists.isEmpty())
        details.albumArtist = Utf8(albumArtists.front());
    details.albumTrackCount = AlbumTrackCount(properties);
    details.cover = AcceptedPicture(EmbeddedPicture(file));
    return details;
}
