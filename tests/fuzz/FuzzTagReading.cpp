// The playing file's tags and pictures as TagLib reads them, over any bytes: no crash, no read
// outside the input, and a picture comes out only when it is one the clients may be shown.
#include "CoverPicture.h"
#include "FuzzInput.h"
#include "TagDetails.h"

#include <taglib/tbytevectorstream.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzInput input(data, size);
    TagLib::ByteVectorStream stream(TagLib::ByteVector(reinterpret_cast<const char*>(input.Data()),
                                                       static_cast<unsigned>(size)));
    const FileDetails details = ReadTagDetails(stream);
    if (details.cover.Present()) {
        Require(details.cover.bytes->size() <= kMaxPictureBytes);
        Require(details.cover.contentType != nullptr);
        Require(!details.cover.version.empty());
    }
    return 0;
}
