// The four key fields of the options panel's second page: the asset generator draws them into the page's
// picture and the panel prints each key's name inside them, both from these numbers.
#pragma once

namespace key_fields {
// The page's picture (500 x 400) lies with its top-left corner on these screen pixels.
constexpr float kPageX = 327, kPageY = 160;
// Each field in pixels of the page's picture: centred on kCentreX, its middle on the row's y. The fields reach
// from under the row names' ends to just short of the screen's right edge.
constexpr double kCentreX = 340;
constexpr double kWidth = 236, kHeight = 28;
constexpr double kRowY[4] = {176, 211, 245, 281};
// A key's name keeps this far (pixels) from either end of its field.
constexpr double kInset = 8;
}  // namespace key_fields
