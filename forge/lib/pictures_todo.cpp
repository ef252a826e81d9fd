// Temporary: the units still being drawn.
#include "forge/lib/pictures_set.h"
namespace forge::pics {
void AddPanelPictures(PictureSet&) {}
void AddHelpPages(PictureSet&) {}


}
