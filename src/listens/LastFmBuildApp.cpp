#include "LastFmKeys.h"

// Given by the build's configuration (CMake's QC_LASTFM_KEY and QC_LASTFM_SECRET, or the
// environment's when it was configured); empty in a build made without them.
LastFmApp BuildLastFmApp() {
    return {QC_LASTFM_KEY, QC_LASTFM_SECRET};
}
