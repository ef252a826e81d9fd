// A small synthesiser for the game's sounds and music: oscillators, envelopes, noise, filters, mixing,
// and the 16-bit PCM WAV writer. Everything is deterministic (a fixed-seed noise generator, no clock).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forge/lib/output.h"

namespace forge::synth {

constexpr int kRate = 44100;              // samples per second, effects and music
constexpr double kPeakDbfs = -3.0;        // every file is normalised to this peak
constexpr double kPi = 3.14159265358979323846;

using Signal = std::vector<float>;  // mono samples, -1..1

double MidiHz(double note);                        // 69 = A4 = 440 Hz
int Samples(double seconds);                       // seconds to a whole number of samples

// Band-limited oscillators on a phase in cycles (0..1); dt is the phase step per sample.
double Sine(double phase);
double Saw(double phase, double dt);
double Pulse(double phase, double dt, double width);
double Triangle(double phase);

// Deterministic white noise.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
  double Next();  // -1..1
 private:
  uint32_t state_;
};

// Attack, decay to a sustain level, release after the note's held time. Times in seconds.
struct Adsr {
  double Attack = 0.005, Decay = 0.1, Sustain = 0.7, Release = 0.1;
  double At(double t, double held) const;  // t from the note's start
  double Length(double held) const { return held + Release; }
};

// Exponential decay to -60 dB over `seconds`, with a short linear attack against clicks.
double Decay(double t, double seconds, double attack = 0.002);

// Topology-preserving state-variable filter (stable while its cutoff moves).
class Svf {
 public:
  void Set(double cutoffHz, double resonance);  // resonance 0 (none) .. ~0.95
  double Low(double x);                          // each call advances the filter one sample
  double Band(double x);
  double High(double x);
 private:
  void Tick(double x);
  double g_ = 0.1, k_ = 2.0, ic1_ = 0, ic2_ = 0, lp_ = 0, bp_ = 0, hp_ = 0;
};

// Fades the first and last `seconds` in and out (against clicks at the ends of an effect).
void FadeEdges(Signal& s, double seconds);
// Scales so that the loudest sample of all channels sits at kPeakDbfs.
void Normalise(std::vector<Signal*> channels);
// 16-bit PCM WAV; channels interleaved from the given mono signals (all of one length).
Bytes EncodeWav(const std::vector<const Signal*>& channels, int rate);

// Reading a WAV back (tests and checks): 16-bit PCM only.
struct WavData {
  int Channels = 0, Rate = 0, Bits = 0;
  std::vector<int16_t> Samples;  // interleaved
};
bool DecodeWav(const Bytes& bytes, WavData& wav, std::string& error);

}  // namespace forge::synth
