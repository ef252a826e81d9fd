// A small synthesiser for the game's sounds and music, and the WAV writer and reader.
#include "forge/lib/synth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace forge::synth {
namespace {

// PolyBLEP: removes the step's aliasing from a naive saw or pulse.
double Blep(double t, double dt) {
  // Just after the wrap, u = t/dt in [0,1) gives 2u - u² - 1, rising from -1 to 0. Just before it,
  // u in (-1,0] gives u² + 2u + 1, rising from 0 to 1. Subtracted from a saw near the jump (1 just
  // before, -1 just after), both sides meet near 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Keeps the fractional part, negatives included: -0.25 becomes 0.75.
double Wrap(double p) { return p - std::floor(p); }

}  // namespace

// Twelve notes per octave: note 81 gives 880 Hz and 57 gives 220 Hz.
double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
// Rounds to nearest: 0.5 s gives 22050 samples.
int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

double Sine(double phase) { return std::sin(2.0 * kPi * phase); }

double Saw(double phase, double dt) {
  const double p = Wrap(phase);
  // The naive ramp runs from -1 to 1 and falls at the wrap, where the Blep smooths the step.
  return 2.0 * p - 1.0 - Blep(p, dt);
}

double Pulse(double phase, double dt, double width) {
  const double p = Wrap(phase);
  // High for the first `width` of each cycle: rising edge at phase 0, falling edge at `width`.
  double v = p < width ? 1.0 : -1.0;
  v += Blep(p, dt);
  // Shifting by width puts the falling edge at phase 0 for Blep; it is subtracted because that
  // edge falls.
  v -= Blep(Wrap(p - width + 1.0), dt);
  return v;
}

double Triangle(double phase) {
  const double p = Wrap(phase);
  // Continuous, -1 at 0, 1 at 0.5 and -1 again at 1, so it needs no Blep.
  return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

double Noise::Next() {
  // xorshift32: the same noise on every machine and every run.
  state_ ^= state_ << 13;
  // A zero state would stay zero forever, which is why the constructor turns seed 0 into 1.
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // Divides by 2^31, so the result lies in [-1, 1).
  return static_cast<double>(state_) / 2147483648.0 - 1.0;
}

double Adsr::At(double t, double held) const {
  if (t < 0) return 0;
  auto level = [&](double u) {
    if (u < Attack) return u / Attack;
    u -= Attack;
    if (u < Decay) return 1.0 - (1.0 - Sustain) * (u / Decay);
    return Sustain;
  };
  // Attack ramps 0 to 1, then decay falls linearly to Sustain. With the defaults, level(0.05) = 1
  // - 0.3 * 0.45 = 0.865.
  if (t < held) return level(t);
  const double r = (t - held) / Release;
  // Release starts from the level reached at `held`, even mid-attack, so there is no jump. It
  // fades quadratically: at r = 0.5, 0.865 gives 0.216.
  return r >= 1.0 ? 0.0 : level(held) * (1.0 - r) * (1.0 - r);
}

double Decay(double t, double seconds, double attack) {
  if (t < 0) return 0;
  const double a = t < attack ? t / attack : 1.0;
  // exp(-6.9) is about 0.001, i.e. -60 dB when t reaches `seconds`.
  return a * std::exp(-6.9 * t / seconds);
}

void Svf::Set(double cutoffHz, double resonance) {
  // The upper bound of 19845 Hz stays below Nyquist, where tan would grow without bound.
  const double fc = std::clamp(cutoffHz, 10.0, kRate * 0.45);
  g_ = std::tan(kPi * fc / kRate);
  // Resonance 0 gives k = 2; the 0.98 cap keeps k at 0.04 or more, so some damping always remains.
  k_ = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.98);
}

void Svf::Tick(double x) {
  // Solves the two trapezoidal integrators at once; ic1_ and ic2_ carry their state to the next
  // sample.
  const double a1 = 1.0 / (1.0 + g_ * (g_ + k_));
  const double v3 = x - ic2_;
  const double v1 = a1 * ic1_ + g_ * a1 * v3;
  const double v2 = ic2_ + g_ * v1;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  lp_ = v2;
  bp_ = v1;
  hp_ = x - k_ * v1 - v2;
}

// Each call ticks once, so use one of Low, Band or High per sample per filter.
double Svf::Low(double x) { Tick(x); return lp_; }
double Svf::Band(double x) { Tick(x); return bp_; }
double Svf::High(double x) { Tick(x); return hp_; }

void FadeEdges(Signal& s, double seconds) {
  // Capped at half the length so the two ramps never overlap; 0.01 s is 441 samples.
  const size_t n = std::min(s.size() / 2, static_cast<size_t>(Samples(seconds)));
  for (size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    s[i] *= g;
    s[s.size() - 1 - i] *= g;
  }
  // Also zeroes the end when n is 0.
  if (!s.empty()) s.back() = 0.0f;
}

void Normalise(std::vector<Signal*> channels) {
  float peak = 0.0f;
  for (const Signal* c : channels)
    for (float v : *c) peak = std::max(peak, std::fabs(v));
  if (peak <= 0.0f) return;
  // One gain for all channels keeps the stereo balance: -3 dB is about 0.708, so a peak of 0.5
  // gets a gain of about 1.416. A silent signal is left as it is.
  const float gain = static_cast<float>(std::pow(10.0, kPeakDbfs / 20.0)) / peak;
  for (Signal* c : channels)
    for (float& v : *c) v *= gain;
}

Bytes EncodeWav(const std::vector<const Signal*>& channels, int rate) {
  const size_t frames = channels.empty() ? 0 : channels[0]->size();
  const uint32_t nch = static_cast<uint32_t>(channels.size());
  // Two bytes per sample per channel; frames come from the first channel.
  const uint32_t dataBytes = static_cast<uint32_t>(frames * nch * 2);
  Bytes out;
  out.reserve(44 + dataBytes);
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size counts everything after its own 8 bytes: a 36-byte header rest plus the data.
  PutU32(out, 36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  PutU32(out, 16);
  PutI16(out, 1);  // PCM
  PutI16(out, static_cast<int16_t>(nch));
  PutU32(out, static_cast<uint32_t>(rate));
  // The byte rate comes first, then the block align (one frame's bytes).
  PutU32(out, static_cast<uint32_t>(rate) * nch * 2);
  PutI16(out, static_cast<int16_t>(nch * 2));
  PutI16(out, 16);
  tag("data");
  PutU32(out, dataBytes);
  for (size_t i = 0; i < frames; ++i)
    for (const Signal* c : channels) {
      const double v = std::clamp(static_cast<double>((*c)[i]), -1.0, 1.0);
      // Frames are interleaved; -1 maps to -32767, not -32768.
      PutI16(out, static_cast<int16_t>(std::lround(v * 32767.0)));
    }
  return out;
}

bool DecodeWav(const Bytes& b, WavData& wav, std::string& error) {
  // Little-endian reads.
  auto u16 = [&](size_t p) { return static_cast<uint32_t>(b[p] | (b[p + 1] << 8)); };
  auto u32 = [&](size_t p) { return u16(p) | (u16(p + 2) << 16); };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    const uint32_t size = u32(pos + 4);
    const size_t body = pos + 8;
    // Checks against the remaining bytes, so body + size is never formed past the end.
    if (size > b.size() - body) {
      error = "a chunk runs past the end of the file";
      return false;
    }
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0 && size >= 16) {
      if (u16(body) != 1) {
        error = "not PCM";
        return false;
      }
      wav.Channels = static_cast<int>(u16(body + 2));
      wav.Rate = static_cast<int>(u32(body + 4));
      wav.Bits = static_cast<int>(u16(body + 14));
      haveFormat = true;
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      if (!haveFormat || wav.Bits != 16 || wav.Channels < 1) {
        error = "data before a 16-bit PCM format chunk";
        return false;
      }
      // An odd trailing byte is dropped; decoding stops at the first data chunk.
      wav.Samples.resize(size / 2);
      for (size_t i = 0; i < wav.Samples.size(); ++i) wav.Samples[i] = static_cast<int16_t>(u16(body + 2 * i));
      return true;
    }
    // Chunks are padded to even length; unknown ones are skipped.
    pos = body + size + (size & 1);
  }
  error = "no data chunk";
  return false;
}

}  // namespace forge::synth
