// JPEG encoding of a canvas, with stb_image_write (its one implementation in the generator).
#include "forge/lib/art.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace forge::art {

// stb_image_write may call this several times per image, once per chunk of output; each chunk is
// appended in order to the Bytes passed as the context pointer.
static void AppendStb(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  auto* p = static_cast<const uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

// Flushing first puts pending Cairo drawing into the pixel data. The rows are then copied into a
// tightly packed RGB buffer, because Cairo rows can be longer than four bytes per pixel and the
// stb call takes no stride.
Bytes EncodeJpeg(const Canvas& canvas, int quality) {
  cairo_surface_flush(canvas.Surface());
  const int w = canvas.Width(), h = canvas.Height();
  const unsigned char* data = cairo_image_surface_get_data(canvas.Surface());
  const int stride = cairo_image_surface_get_stride(canvas.Surface());
  // Three bytes per pixel with no row padding, the layout stbi_write_jpg_to_func expects for three
  // components.
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];  // premultiplied: the same as compositing on black
      uint8_t* o = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      // Cairo's ARGB32 keeps red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to 7
      // of each native 32-bit word.
      o[0] = (p >> 16) & 0xFF;
      o[1] = (p >> 8) & 0xFF;
      o[2] = p & 0xFF;
    }
  }
  Bytes out;
  stbi_write_jpg_to_func(AppendStb, &out, w, h, 3, rgb.data(), quality);
  return out;
}

}  // namespace forge::art
