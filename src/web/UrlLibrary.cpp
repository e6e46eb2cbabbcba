// Boost.URL's compiled part, built here once: the library ships it as a source to include.
#include <boost/url/src.hpp>
