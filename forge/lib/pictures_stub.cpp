// Stand-in until the pictures arrive.
#include "forge/lib/pictures.h"
namespace forge { bool MakePictures(const std::string&, const std::string&) { return true; } }
