// Rows of pixels as SDL's software renderer computes them, a block of pixels at a time: four with SSE2, eight
// with AVX2 where the processor has it (chosen once, at start). A row's last few pixels are drawn as a block
// too, copied out to a padded block and back, so that a small sprite's rows (a letter is nine pixels wide) do
// not spend most of their time one pixel at a time.
#include "engine/soft_rows.h"

#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define QUORVANE_WIDE_ROWS 1
#define WIDE __attribute__((target("avx2")))
#endif

namespace eng {

// SDL's per-pixel alpha blit: a fully transparent pixel leaves the surface alone, an opaque one is copied,
// any other gives, channel by channel, (source x a >> 8) + (surface x (255 - a) >> 8), the alpha channel's
// source weighed by 255 instead of a.
uint32_t BlendPixel(uint32_t source, uint32_t surface) {
  const uint32_t a = source >> 24;
  if (a == 0) return surface;
  if (a == 255) return source;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t s = (source >> shift) & 0xFF, d = (surface >> shift) & 0xFF;
    const uint32_t weight = shift == 24 ? 255 : a;
    out |= (((s * weight) >> 8) + ((d * (255 - a)) >> 8)) << shift;
  }
  return out;
}

// SDL's blend of a tinted picture: the source's colour and alpha scaled by the tint's (x t / 255), its colour
// by its alpha, then surface = source + surface x (255 - alpha) / 255, every division rounding down; the alpha
// channel likewise where the surface has one, none (0) where it has not.
uint32_t TintedBlendPixel(uint32_t source, uint32_t surface, SDL_Color tint, bool surfaceAlpha) {
  const uint32_t a = ((source >> 24) * tint.a) / 255;
  const uint32_t tints[3] = {tint.b, tint.g, tint.r};
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c) {
    const uint32_t s = ((((source >> (8 * c)) & 0xFF) * tints[c]) / 255 * a) / 255;
    const uint32_t d = (surface >> (8 * c)) & 0xFF;
    out |= (s + ((255 - a) * d) / 255) << (8 * c);
  }
  if (surfaceAlpha) out |= (a + ((255 - a) * (surface >> 24)) / 255) << 24;
  return out;
}

void Premultiply(const uint32_t* from, uint32_t* premultiplied, uint16_t* inverse, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t a = from[i] >> 24;
    premultiplied[i] = BlendPixel(from[i], 0);   // over black only the pixel's own part is left
    inverse[i] = uint16_t(a == 0 ? 256 : 255 - a);
  }
}

namespace {

// SDL's copy of a tinted or faded picture without blending: each channel x tint / 255, rounding down; the alpha
// (faded) where the surface has an alpha channel, none (0) where it has not.
[[maybe_unused]] uint32_t TintedCopyPixel(uint32_t source, SDL_Color tint, bool surfaceAlpha) {
  auto scaled = [](uint32_t channel, uint32_t by) { return (channel * by * 0x8081u) >> 23; };   // x / 255, x < 65536
  uint32_t out = scaled((source >> 16) & 0xFF, tint.r) << 16 | scaled((source >> 8) & 0xFF, tint.g) << 8 |
                 scaled(source & 0xFF, tint.b);
  if (surfaceAlpha) out |= scaled(source >> 24, tint.a) << 24;
  return out;
}

#if defined(__SSE2__)
// ---- Four pixels at a time (SSE2): a channel per 16-bit lane, two pixels per register half ----------------------

struct Four {
  const __m128i zero = _mm_setzero_si128();

  __m128i Load(const uint32_t* p) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  void Store(uint32_t* p, __m128i v) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // x / 255 for every x < 65536: (x * 0x8081) >> 23.
  __m128i Divide255(__m128i x) const { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7); }

  void TintedCopy(const uint32_t* from, uint32_t* to, __m128i tints, __m128i keep) const {
    const __m128i s = Load(from);
    const __m128i low = Divide255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tints));
    const __m128i high = Divide255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tints));
    Store(to, _mm_and_si128(_mm_packus_epi16(low, high), keep));
  }

  void Blend(const uint32_t* from, uint32_t* to) const {
    const __m128i s = Load(from);
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i none = _mm_cmpeq_epi32(a, zero), full = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
    if (_mm_movemask_epi8(none) == 0xFFFF) return;   // four transparent pixels: the common case around a sprite
    if (_mm_movemask_epi8(full) == 0xFFFF) return Store(to, s);
    const __m128i alphaLane = _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0);   // the alpha channel's source weight
    const __m128i inverse = _mm_set1_epi16(0xFF);
    const __m128i d = Load(to);
    const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));                // a in both halves of a pixel
    const __m128i aLow = _mm_unpacklo_epi32(a2, a2), aHigh = _mm_unpackhi_epi32(a2, a2);
    auto mix = [&](__m128i s16, __m128i d16, __m128i a16) {
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, _mm_or_si128(a16, alphaLane)), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_xor_si128(a16, inverse)), 8));
    };
    const __m128i mixed = _mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), aLow),
                                           mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), aHigh));
    const __m128i keep = _mm_and_si128(none, d), take = _mm_and_si128(full, s);
    Store(to, _mm_or_si128(_mm_or_si128(keep, take), _mm_andnot_si128(_mm_or_si128(none, full), mixed)));
  }

  // Four prepared pixels (see Premultiply) over four of the surface.
  void PremultipliedBlend(const uint32_t* premultiplied, const uint16_t* inverse, uint32_t* to) const {
    const __m128i d = Load(to);
    const __m128i weights = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(inverse)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(inverse)));
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(weights, weights)), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(weights, weights)), 8);
    Store(to, _mm_add_epi8(Load(premultiplied), _mm_packus_epi16(low, high)));
  }

  void AddGlow(const uint32_t* from, uint32_t* to, __m128i factors) const {
    const __m128i s = Load(from);
    const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), factors), 8);
    const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), factors), 8);
    Store(to, _mm_adds_epu8(Load(to), _mm_packus_epi16(low, high)));
  }

  void TintedBlend(const uint32_t* from, uint32_t* to, __m128i tints, __m128i keep, bool surfaceAlpha) const {
    const __m128i s = Load(from);
    // Four transparent pixels (around a letter, a sprite): the surface's colour stays, its unused byte cleared.
    const bool transparent = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF;
    if (transparent && surfaceAlpha) return;
    const __m128i d = Load(to);
    if (transparent) return Store(to, _mm_and_si128(d, keep));
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i full = _mm_set1_epi16(255);
    auto twoPixels = [&](__m128i s16, __m128i d16) {
      const __m128i tinted = Divide255(_mm_mullo_epi16(s16, tints));
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xFF), 0xFF);   // each pixel's alpha, x4
      const __m128i weights = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, full));
      const __m128i premultiplied = Divide255(_mm_mullo_epi16(tinted, weights));
      return _mm_add_epi16(premultiplied, Divide255(_mm_mullo_epi16(_mm_sub_epi16(full, a), d16)));
    };
    const __m128i low = twoPixels(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = twoPixels(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    Store(to, _mm_and_si128(_mm_packus_epi16(low, high), keep));
  }
};

__m128i TintLanes(SDL_Color tint) { return _mm_setr_epi16(tint.b, tint.g, tint.r, tint.a, tint.b, tint.g, tint.r, tint.a); }
__m128i KeepLanes(bool surfaceAlpha) { return _mm_set1_epi32(surfaceAlpha ? -1 : 0x00FFFFFF); }
#endif

#if QUORVANE_WIDE_ROWS
// ---- Eight pixels at a time (AVX2): the same arithmetic in each 128-bit half --------------------------------

WIDE int WideCopy(const uint32_t* from, uint32_t* to, int count, uint32_t keep) {
  const __m256i mask = _mm256_set1_epi32(int(keep));
  int i = 0;
  for (; i + 8 <= count; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)), mask));
  return i;
}

WIDE __m256i Divide255(__m256i x) { return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7); }
WIDE __m256i Load8(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
// A tint's four channels in each pixel's lanes, and the bits a tinted pixel keeps on the surface.
WIDE __m256i WideTints(SDL_Color tint) { return _mm256_broadcastsi128_si256(TintLanes(tint)); }
WIDE __m256i WideKeep(bool surfaceAlpha) { return _mm256_broadcastsi128_si256(KeepLanes(surfaceAlpha)); }

WIDE int WideTintedCopy(const uint32_t* from, uint32_t* to, int count, SDL_Color tint, bool surfaceAlpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tints = WideTints(tint), keep = WideKeep(surfaceAlpha);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = Load8(from + i);
    const __m256i low = Divide255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), tints));
    const __m256i high = Divide255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), tints));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), _mm256_and_si256(_mm256_packus_epi16(low, high), keep));
  }
  return i;
}

// (s x a >> 8) + (d x (255 - a) >> 8) per channel, the alpha channel's source weighed by 255.
WIDE __m256i Mix(__m256i s16, __m256i d16, __m256i a16) {
  const __m256i alphaLane = _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s16, _mm256_or_si256(a16, alphaLane)), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_xor_si256(a16, _mm256_set1_epi16(0xFF))), 8));
}

WIDE int WideBlend(const uint32_t* from, uint32_t* to, int count) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(255);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = Load8(from + i);
    __m256i* target = reinterpret_cast<__m256i*>(to + i);
    const __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i none = _mm256_cmpeq_epi32(a, zero), full = _mm256_cmpeq_epi32(a, opaque);
    if (_mm256_movemask_epi8(none) == -1) continue;
    if (_mm256_movemask_epi8(full) == -1) {
      _mm256_storeu_si256(target, s);
      continue;
    }
    const __m256i d = _mm256_loadu_si256(target);
    const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i aLow = _mm256_unpacklo_epi32(a2, a2), aHigh = _mm256_unpackhi_epi32(a2, a2);
    const __m256i mixed = _mm256_packus_epi16(Mix(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), aLow),
                                              Mix(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), aHigh));
    const __m256i keep = _mm256_and_si256(none, d), take = _mm256_and_si256(full, s);
    _mm256_storeu_si256(target, _mm256_or_si256(_mm256_or_si256(keep, take),
                                                 _mm256_andnot_si256(_mm256_or_si256(none, full), mixed)));
  }
  return i;
}

// Two pixels per half: the source tinted, weighed by its tinted alpha, over the surface.
WIDE __m256i TintedMix(__m256i s16, __m256i d16, __m256i tints) {
  const __m256i alphaLane = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i tinted = Divide255(_mm256_mullo_epi16(s16, tints));
  const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(tinted, 0xFF), 0xFF);   // each pixel's alpha, x4
  const __m256i weights = _mm256_or_si256(_mm256_andnot_si256(alphaLane, a), _mm256_and_si256(alphaLane, full));
  const __m256i premultiplied = Divide255(_mm256_mullo_epi16(tinted, weights));
  return _mm256_add_epi16(premultiplied, Divide255(_mm256_mullo_epi16(_mm256_sub_epi16(full, a), d16)));
}

WIDE int WideTintedBlend(const uint32_t* from, uint32_t* to, int count, SDL_Color tint, bool surfaceAlpha) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i tints = WideTints(tint), keep = WideKeep(surfaceAlpha);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = Load8(from + i);
    __m256i* target = reinterpret_cast<__m256i*>(to + i);
    const bool transparent = _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), zero)) == -1;
    if (transparent && surfaceAlpha) continue;
    const __m256i d = _mm256_loadu_si256(target);
    if (transparent) {
      _mm256_storeu_si256(target, _mm256_and_si256(d, keep));
      continue;
    }
    const __m256i low = TintedMix(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tints);
    const __m256i high = TintedMix(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tints);
    _mm256_storeu_si256(target, _mm256_and_si256(_mm256_packus_epi16(low, high), keep));
  }
  return i;
}

WIDE int WideAddGlow(const uint32_t* from, uint32_t* to, int count, __m128i factors) {
  const __m256i zero = _mm256_setzero_si256(), wideFactors = _mm256_broadcastsi128_si256(factors);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i s = Load8(from + i);
    __m256i* target = reinterpret_cast<__m256i*>(to + i);
    const __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), wideFactors), 8);
    const __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), wideFactors), 8);
    _mm256_storeu_si256(target, _mm256_adds_epu8(_mm256_loadu_si256(target), _mm256_packus_epi16(low, high)));
  }
  return i;
}

WIDE int WidePremultipliedBlend(const uint32_t* premultiplied, const uint16_t* inverse, uint32_t* to, int count) {
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m256i* target = reinterpret_cast<__m256i*>(to + i);
    const __m256i d = _mm256_loadu_si256(target);
    // Each half of the register holds four pixels: its half of the weights, each twice, then four times over.
    const __m256i eight = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(inverse + i)));
    const __m256i halves = _mm256_permute4x64_epi64(eight, 0x50);
    const __m256i weights = _mm256_unpacklo_epi16(halves, halves);
    const __m256i low = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi32(weights, weights)), 8);
    const __m256i high = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi32(weights, weights)), 8);
    const __m256i part = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(premultiplied + i));
    _mm256_storeu_si256(target, _mm256_add_epi8(part, _mm256_packus_epi16(low, high)));
  }
  return i;
}

bool ProcessorHasWideRows() {
  __builtin_cpu_init();   // may run before the constructors that would have done it
  return __builtin_cpu_supports("avx2");
}
#else
// Never called (wideRows stays false): the rows then start at their first pixel.
bool ProcessorHasWideRows() { return false; }
int WideCopy(const uint32_t*, uint32_t*, int, uint32_t) { return 0; }
int WideTintedCopy(const uint32_t*, uint32_t*, int, SDL_Color, bool) { return 0; }
int WideBlend(const uint32_t*, uint32_t*, int) { return 0; }
int WideTintedBlend(const uint32_t*, uint32_t*, int, SDL_Color, bool) { return 0; }
int WidePremultipliedBlend(const uint32_t*, const uint16_t*, uint32_t*, int) { return 0; }
#endif

bool wideRows = ProcessorHasWideRows();

#if defined(__SSE2__)
// Calls `tail` with the count (1 to 3) as a constant, so that its copies are of known size: a few moves, not the
// calls to memcpy a loop of one to three turns into.
template <typename Tail>
void WithConstantCount(int n, const Tail& tail) {
  switch (n) {
  case 1: return tail(std::integral_constant<size_t, 1>{});
  case 2: return tail(std::integral_constant<size_t, 2>{});
  default: return tail(std::integral_constant<size_t, 3>{});
  }
}

// Draws pixels i.. of the row four at a time, the last one to three in a block padded with transparent pixels
// (which no block draws anything for: their results are not copied back).
template <typename Block>
void FourAtATime(const uint32_t* from, uint32_t* to, int i, int count, const Block& block) {
  for (; i + 4 <= count; i += 4) block(from + i, to + i);
  if (i == count) return;
  WithConstantCount(count - i, [&](auto n) {
    uint32_t source[4] = {}, target[4] = {};
    std::memcpy(source, from + i, n * 4);
    std::memcpy(target, to + i, n * 4);
    block(source, target);
    std::memcpy(to + i, target, n * 4);
  });
}
#endif

}  // namespace

bool UseWideRows(bool wide) {
  wideRows = wide && ProcessorHasWideRows();
  return wideRows;
}

void CopyRow(const uint32_t* from, uint32_t* to, int count, uint32_t keep) {
  int i = wideRows && count >= 8 ? WideCopy(from, to, count, keep) : 0;   // eight at a time first, where it can
  for (; i < count; ++i) to[i] = from[i] & keep;
}

void TintedCopyRow(const uint32_t* from, uint32_t* to, int count, SDL_Color tint, bool surfaceAlpha) {
  int i = wideRows && count >= 8 ? WideTintedCopy(from, to, count, tint, surfaceAlpha) : 0;
#if defined(__SSE2__)
  const Four four;
  const __m128i tints = TintLanes(tint), keep = KeepLanes(surfaceAlpha);
  FourAtATime(from, to, i, count, [&](const uint32_t* f, uint32_t* t) { four.TintedCopy(f, t, tints, keep); });
#else
  for (; i < count; ++i) to[i] = TintedCopyPixel(from[i], tint, surfaceAlpha);
#endif
}

void BlendRow(const uint32_t* from, uint32_t* to, int count) {
  int i = wideRows && count >= 8 ? WideBlend(from, to, count) : 0;
#if defined(__SSE2__)
  const Four four;
  FourAtATime(from, to, i, count, [&](const uint32_t* f, uint32_t* t) { four.Blend(f, t); });
#else
  for (; i < count; ++i) to[i] = BlendPixel(from[i], to[i]);
#endif
}

void TintedBlendRow(const uint32_t* from, uint32_t* to, int count, SDL_Color tint, bool surfaceAlpha) {
  int i = wideRows && count >= 8 ? WideTintedBlend(from, to, count, tint, surfaceAlpha) : 0;
#if defined(__SSE2__)
  const Four four;
  const __m128i tints = TintLanes(tint), keep = KeepLanes(surfaceAlpha);
  FourAtATime(from, to, i, count,
              [&](const uint32_t* f, uint32_t* t) { four.TintedBlend(f, t, tints, keep, surfaceAlpha); });
#else
  for (; i < count; ++i) to[i] = TintedBlendPixel(from[i], to[i], tint, surfaceAlpha);
#endif
}

void AddGlowRow(const uint32_t* glow, uint32_t* to, int count, uint16_t b, uint16_t g, uint16_t r) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i factors = _mm_setr_epi16(b, g, r, 0, b, g, r, 0);
#if QUORVANE_WIDE_ROWS
  if (wideRows && count >= 8) i = WideAddGlow(glow, to, count, factors);
#endif
  const Four four;
  FourAtATime(glow, to, i, count, [&](const uint32_t* f, uint32_t* t) { four.AddGlow(f, t, factors); });
#else
  const uint32_t colour[4] = {b, g, r, 0};
  for (; i < count; ++i) {
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
      const uint32_t sum = ((to[i] >> (8 * c)) & 0xFF) + ((((glow[i] >> (8 * c)) & 0xFF) * colour[c]) >> 8);
      out |= std::min<uint32_t>(sum, 255) << (8 * c);
    }
    to[i] = out;
  }
#endif
}

void PremultipliedBlendRow(const uint32_t* premultiplied, const uint16_t* inverse, uint32_t* to, int count) {
  int i = wideRows && count >= 8 ? WidePremultipliedBlend(premultiplied, inverse, to, count) : 0;
#if defined(__SSE2__)
  const Four four;
  for (; i + 4 <= count; i += 4) four.PremultipliedBlend(premultiplied + i, inverse + i, to + i);
  if (i == count) return;
  // The last one to three, padded with pixels that keep the surface (as a transparent one does).
  WithConstantCount(count - i, [&](auto n) {
    uint32_t part[4] = {0, 0, 0, 0}, target[4] = {0, 0, 0, 0};
    uint16_t weights[4] = {256, 256, 256, 256};
    std::memcpy(part, premultiplied + i, n * 4);
    std::memcpy(weights, inverse + i, n * 2);
    std::memcpy(target, to + i, n * 4);
    four.PremultipliedBlend(part, weights, target);
    std::memcpy(to + i, target, n * 4);
  });
#else
  for (; i < count; ++i) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
      out |= ((premultiplied[i] >> shift & 0xFF) + ((to[i] >> shift & 0xFF) * inverse[i] >> 8)) << shift;
    to[i] = out;
  }
#endif
}

}  // namespace eng
