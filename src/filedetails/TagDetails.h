// The album, album artist, year, track within the album, the album's track count and the
// embedded cover, read with TagLib from a stream of the file's bytes. The picture is the front
// cover when the file has one, else its first picture; what AcceptedPicture refuses counts as
// none. A stream that is no file TagLib knows, or is cut short, gives what could be read.
#pragma once

#include "FileDetails.h"

namespace TagLib {
class IOStream;
}

FileDetails ReadTagDetails(TagLib::IOStream& stream);
