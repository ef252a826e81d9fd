// The two music loops: pads, bass, lead, arpeggio, bells and synthesised drums, written as bars of notes.
// Every note is rendered into a circular buffer one loop long, so the tails of the last bar ring on at the
// start: the loop's end flows into its start with no gap and no click.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/whole_number.h"
#include "forge/lib/sounds.h"

namespace forge {
namespace {

using namespace synth;

// [SECTION] the score

struct Chord {
  const char* Name;
  int Bass;      // MIDI note of the bass root
  int Pad[3];    // MIDI notes of the pad voicing
};

constexpr Chord kChords[] = {
    {"Am", 45, {57, 60, 64}}, {"F", 41, {53, 57, 60}},  {"C", 48, {55, 60, 64}}, {"G", 43, {55, 59, 62}},
    {"Em", 40, {55, 59, 64}}, {"Dm", 38, {57, 62, 65}}, {"E", 40, {56, 59, 64}}, {"Bb", 46, {58, 62, 65}},
    {"Gm", 43, {55, 58, 62}}, {"A", 45, {57, 61, 64}},  {"Fm", 41, {53, 56, 60}},
};

enum class LeadVoice { Bright, Soft };

struct SongPlan {
  double Bpm;
  uint32_t Seed;                    // the noise of the drums and the detune of the pads
  LeadVoice Lead;
  std::vector<const char*> Chords;  // one per bar
  std::vector<const char*> Melody;  // one per bar: "NOTE/EIGHTHS ...", "-" a rest; "" a silent bar
  std::vector<const char*> Bells;   // the same notation, a bell voice
  std::vector<int> BassPattern;     // eight offsets from the root per bar (eighths); -99 a rest
  // Drum bars as 16 sixteenths: kick 'x'; snare 'x' (or 'g' a ghost); hat 'x' closed, 'o' open.
  struct DrumBar {
    const char *Kick, *Snare, *Hat;
  };
  std::vector<DrumBar> DrumBars;
  std::vector<int> DrumOfBar;       // index into DrumBars per bar, -1 silent
  double ArpLevel;                  // 0: no arpeggio
  std::vector<int> ArpBars;         // bars (0-based) with the arpeggio
};

// The game: A minor, driving, four on the floor once the tune comes in.
SongPlan GamePlan() {
  SongPlan s;
  s.Bpm = 124;
  s.Seed = 0x6A3E21u;
  s.Lead = LeadVoice::Bright;
  s.Chords = {"Am", "F", "C", "G", "Am", "F", "C", "G", "F", "G", "Em", "Am", "F", "G", "Dm", "E"};
  s.Melody = {"", "", "", "",
              "E5/2 A5/2 C6/1 B5/1 A5/2", "C6/3 A5/1 F5/2 A5/2", "G5/2 E5/2 G5/1 C6/1 E6/2", "D6/3 B5/1 G5/2 -/2",
              "A5/1 C6/1 F6/2 E6/2 C6/2", "D6/2 B5/2 G5/2 B5/2", "E6/3 D6/1 B5/2 G5/2", "A5/4 -/2 E5/1 G5/1",
              "A5/2 C6/2 F6/1 E6/1 C6/2", "D6/2 G6/2 F6/1 E6/1 D6/2", "F6/3 E6/1 D6/2 A5/2", "G#5/2 B5/2 E6/2 D6/1 B5/1"};
  s.Bells = {"E6/4 C6/4", "A5/8", "G5/4 E6/4", "D6/6 B5/2", "", "", "", "", "", "", "", "", "", "", "", ""};
  s.BassPattern = {0, 0, 12, 0, 0, 12, 0, 7};
  s.DrumBars = {
      {"x.......x.......", "................", "x.x.x.x.x.x.x.x."},   // 0 intro
      {"x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.o."},   // 1 main
      {"x...x...x...x.x.", "....x.......x.g.", "x.x.x.x.x.x.x.x."},   // 2 main, a skip before the next bar
      {"x...x...x...x...", "....x.......xxxx", "x.x.x.x.x.x....."},   // 3 fill back to the start
  };
  s.DrumOfBar = {0, 0, 0, 0, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 3};
  s.ArpLevel = 0.10;
  s.ArpBars = {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 14, 15};
  return s;
}

// The menu: D minor, slower and floating, half-time drums.
SongPlan MenuPlan() {
  SongPlan s;
  s.Bpm = 100;
  s.Seed = 0x2F9C07u;
  s.Lead = LeadVoice::Soft;
  s.Chords = {"Dm", "Bb", "F", "C", "Dm", "Bb", "F", "C", "Gm", "Bb", "F", "C", "Gm", "Bb", "C", "A"};
  s.Melody = {"", "", "", "",
              "A5/4 F5/2 D5/2", "F5/3 D5/1 A#4/4", "C5/2 F5/2 A5/2 C6/2", "G5/6 E5/2",
              "D6/4 C6/2 A5/2", "A#5/3 A5/1 F5/4", "A5/2 G5/2 F5/2 C5/2", "E5/6 -/2",
              "D5/2 G5/2 A#5/2 D6/2", "F6/4 D6/2 A#5/2", "E6/3 D6/1 C6/2 G5/2", "C#6/4 E6/2 A5/2"};
  s.Bells = {"D6/4 A5/4", "F6/4 D6/4", "C6/4 A5/4", "G5/4 E6/4", "", "", "", "", "", "", "", "", "", "", "", ""};
  s.BassPattern = {0, -99, -99, 0, 12, -99, 0, -99};
  s.DrumBars = {
      {"x...............", "................", "x...x...x...x..."},   // 0 intro: pulse only
      {"x.....x.........", "........x.......", "x.x.x.x.x.x.x.o."},   // 1 half time
      {"x.....x...x.....", "........x.....g.", "x.x.x.x.x.x.x.x."},   // 2 half time, a push
      {"x.....x.........", "........x...x.xx", "x.x.x.x.x.x....."},   // 3 fill back to the start
  };
  s.DrumOfBar = {0, 0, 0, 0, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 3};
  s.ArpLevel = 0.08;
  s.ArpBars = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  return s;
}

const Chord& FindChord(const char* name) {
  for (const Chord& c : kChords)
    if (std::strcmp(c.Name, name) == 0) return c;
  return kChords[0];
}

// "A#5" or "Bb4" to MIDI; -1 for a rest "-".
int ParseNote(std::string_view n) {
  if (n.empty() || n[0] == '-') return -1;
  constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int semi = kSemis[n[0] - 'A'];
  size_t i = 1;
  if (i < n.size() && n[i] == '#') { ++semi; ++i; }
  else if (i < n.size() && n[i] == 'b') { --semi; ++i; }
  const int octave = n[i] - '0';
  return 12 * (octave + 1) + semi;
}

struct Event {
  double Beat;     // from the start of the loop
  double Beats;    // held length
  int Note;
};

// "NOTE/EIGHTHS ..." of one bar starting at beat `start`.
void ParseBar(const char* text, double start, std::vector<Event>& out) {
  std::string_view s(text);
  double at = start;
  while (!s.empty()) {
    const size_t space = s.find(' ');
    const std::string_view word = s.substr(0, space);
    s = space == std::string_view::npos ? std::string_view() : s.substr(space + 1);
    const size_t slash = word.find('/');
    if (slash == std::string_view::npos) continue;
    const double beats = ParseWhole<int>(word.substr(slash + 1)).value_or(0) * 0.5;
    const int note = ParseNote(word.substr(0, slash));
    if (note >= 0) out.push_back({at, beats, note});
    at += beats;
  }
}

// [SECTION] the instruments

class Loop {
 public:
  Loop(size_t frames, double samplesPerBeat) : L(frames, 0.0f), R(frames, 0.0f), spb_(samplesPerBeat) {}
  size_t At(double beat) const { return static_cast<size_t>(std::llround(beat * spb_)); }
  double SecondsPerBeat() const { return spb_ / kRate; }
  // Adds a mono note at `beat`, panned (-1 left .. 1 right), wrapping past the loop's end to its start.
  void Add(double beat, const Signal& note, double gain, double pan) {
    const double gl = gain * std::sqrt(0.5 * (1.0 - pan)), gr = gain * std::sqrt(0.5 * (1.0 + pan));
    size_t pos = At(beat) % L.size();
    for (float v : note) {
      L[pos] += static_cast<float>(v * gl);
      R[pos] += static_cast<float>(v * gr);
      if (++pos == L.size()) pos = 0;
    }
  }
  Signal L, R;
 private:
  double spb_;
};

Signal PadNote(double f, double held, double detuneCents, Noise& rnd) {
  const Adsr env{0.35, 0.6, 0.75, 0.9};
  Signal s(Samples(env.Length(held)));
  double p[3] = {rnd.Next() * 0.5 + 0.5, rnd.Next() * 0.5 + 0.5, rnd.Next() * 0.5 + 0.5};
  const double ratio[3] = {std::pow(2.0, -detuneCents / 1200), 1.0, std::pow(2.0, detuneCents / 1200)};
  Svf lp;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (i % 32 == 0) lp.Set(700 + 600 * std::sin(kPi * std::min(t / held, 1.0)), 0.25);
    double v = 0;
    for (int k = 0; k < 3; ++k) {
      const double dt = f * ratio[k] / kRate;
      p[k] += dt;
      v += Saw(p[k], dt);
    }
    s[i] = static_cast<float>(lp.Low(v / 3.0) * env.At(t, held));
  }
  return s;
}

Signal BassNote(double f, double held) {
  const Adsr env{0.003, 0.12, 0.65, 0.06};
  Signal s(Samples(env.Length(held)));
  Svf lp;
  double p = 0;
  const double dt = f / kRate;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (i % 16 == 0) lp.Set(220 + 1600 * std::exp(-t * 16), 0.45);
    p += dt;
    const double v = lp.Low(Saw(p, dt)) + 0.6 * Sine(p);
    s[i] = static_cast<float>(v * env.At(t, held));
  }
  return s;
}

Signal LeadNote(double f, double held, LeadVoice voice) {
  const Adsr env = voice == LeadVoice::Bright ? Adsr{0.008, 0.2, 0.6, 0.18} : Adsr{0.05, 0.3, 0.7, 0.45};
  Signal s(Samples(env.Length(held)));
  Svf lp;
  lp.Set(voice == LeadVoice::Bright ? 3200 : 2200, 0.2);
  double p = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double vibrato = 1.0 + 0.006 * std::min(t / 0.3, 1.0) * Sine(5.5 * t);
    const double dt = f * vibrato / kRate;
    p += dt;
    const double raw = voice == LeadVoice::Bright ? 0.6 * Pulse(p, dt, 0.32) + 0.4 * Saw(p * 1.003, dt)
                                                  : 0.7 * Triangle(p) + 0.3 * Sine(2 * p);
    s[i] = static_cast<float>(lp.Low(raw) * env.At(t, held));
  }
  return s;
}

Signal Pluck(double f, double length) {
  Signal s(Samples(length));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = static_cast<float>((0.7 * Sine(f * t) + 0.3 * Triangle(2 * f * t)) * Decay(t, length, 0.002));
  }
  return s;
}

Signal BellNote(double f, double length) {
  Signal s(Samples(length));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double mod = 0.9 * Decay(t, length * 0.5) * Sine(3.5 * f * t);
    s[i] = static_cast<float>(Sine(f * t + mod / (2 * kPi)) * Decay(t, length, 0.003));
  }
  return s;
}

Signal Kick() {
  Signal s(Samples(0.4));
  double p = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    p += (48 + 120 * std::exp(-t * 35)) / kRate;
    s[i] = static_cast<float>(Sine(p) * Decay(t, 0.38, 0.0015));
  }
  return s;
}

Signal Snare(Noise& noise) {
  Signal s(Samples(0.25));
  Svf band, high;
  band.Set(1900, 0.3);
  high.Set(700, 0.0);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double n = noise.Next();
    s[i] = static_cast<float>(0.8 * high.High(band.Band(n) * 2.0 + 0.3 * n) * Decay(t, 0.2, 0.001) +
                              0.5 * Sine(185 * t) * Decay(t, 0.1, 0.001));
  }
  return s;
}

Signal Hat(Noise& noise, double length) {
  Signal s(Samples(length + 0.01));
  Svf high;
  high.Set(7500, 0.2);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    s[i] = static_cast<float>(high.High(noise.Next()) * Decay(t, length, 0.0008));
  }
  return s;
}

// Circular feedback echo: y = x + feedback * y delayed, solved round the loop so it wraps seamlessly.
void Echo(const Signal& in, Signal& out, size_t delay, double feedback) {
  const size_t n = in.size();
  Signal y = in;
  for (int pass = 0; pass < 8; ++pass) {  // feedback^8 is below the 16-bit floor
    Signal next(n);
    for (size_t i = 0; i < n; ++i) next[i] = in[i] + static_cast<float>(feedback) * y[(i + n - delay) % n];
    y.swap(next);
  }
  for (size_t i = 0; i < n; ++i) out[i] += y[i] - in[i];  // only the echoes: the dry signal is already there
}

MusicTrack Render(const SongPlan& plan) {
  const double spb = kRate * 60.0 / plan.Bpm;
  const int bars = static_cast<int>(plan.Chords.size());
  const size_t frames = static_cast<size_t>(std::llround(bars * 4 * spb));
  Loop mix(frames, spb), lead(frames, spb);
  Noise rnd(plan.Seed);
  const double beatSec = 60.0 / plan.Bpm;

  for (int bar = 0; bar < bars; ++bar) {
    const double b0 = bar * 4.0;
    const Chord& chord = FindChord(plan.Chords[bar]);
    // Pads: each chord tone a little to its own side, left and right slightly apart in tuning.
    for (int k = 0; k < 3; ++k) {
      const double f = MidiHz(chord.Pad[k]);
      const double pan = (k - 1) * 0.5;
      mix.Add(b0, PadNote(f, 4 * beatSec, 9, rnd), 0.16, pan - 0.25);
      mix.Add(b0, PadNote(f * 1.0015, 4 * beatSec, 6, rnd), 0.16, pan + 0.25);
    }
    // Bass in eighths.
    for (int e = 0; e < 8; ++e) {
      const int offset = plan.BassPattern[e];
      if (offset == -99) continue;
      mix.Add(b0 + e * 0.5, BassNote(MidiHz(chord.Bass + offset), 0.42 * beatSec), 0.42, 0.0);
    }
    // Arpeggio in sixteenths over two octaves of the chord.
    if (plan.ArpLevel > 0 && std::find(plan.ArpBars.begin(), plan.ArpBars.end(), bar) != plan.ArpBars.end()) {
      constexpr int kOrder[8] = {0, 1, 2, 3, 4, 5, 4, 2};
      for (int st = 0; st < 16; ++st) {
        const int idx = kOrder[st % 8];
        const int note = chord.Pad[idx % 3] + 12 * (1 + idx / 3);
        mix.Add(b0 + st * 0.25, Pluck(MidiHz(note), 0.22), plan.ArpLevel, (st % 2 ? 0.6 : -0.6));
      }
    }
    // Drums.
    const int d = plan.DrumOfBar[bar];
    if (d >= 0) {
      const auto& db = plan.DrumBars[d];
      for (int st = 0; st < 16; ++st) {
        const double beat = b0 + st * 0.25;
        if (db.Kick[st] == 'x') mix.Add(beat, Kick(), 0.85, 0.0);
        if (db.Snare[st] == 'x') mix.Add(beat, Snare(rnd), 0.42, 0.08);
        if (db.Snare[st] == 'g') mix.Add(beat, Snare(rnd), 0.15, 0.08);
        if (db.Hat[st] == 'x') mix.Add(beat, Hat(rnd, 0.045), st % 4 == 2 ? 0.16 : 0.10, -0.3);
        if (db.Hat[st] == 'o') mix.Add(beat, Hat(rnd, 0.25), 0.14, -0.3);
      }
    }
    // Melody and bells.
    std::vector<Event> notes;
    ParseBar(plan.Melody[bar], b0, notes);
    for (const Event& n : notes)
      lead.Add(n.Beat, LeadNote(MidiHz(n.Note), n.Beats * beatSec * 0.92, plan.Lead), 0.22, 0.1);
    notes.clear();
    ParseBar(plan.Bells[bar], b0, notes);
    for (const Event& n : notes) lead.Add(n.Beat, BellNote(MidiHz(n.Note), 1.6), 0.2, -0.15);
  }

  // The lead and bells echo left and right at different dotted times, which gives the space.
  Signal echoL(frames, 0.0f), echoR(frames, 0.0f);
  Echo(lead.L, echoR, mix.At(0.75), 0.38);
  Echo(lead.R, echoL, mix.At(1.0), 0.35);
  MusicTrack track;
  track.Left.resize(frames);
  track.Right.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    track.Left[i] = mix.L[i] + lead.L[i] + 0.5f * echoL[i];
    track.Right[i] = mix.R[i] + lead.R[i] + 0.5f * echoR[i];
  }
  // Gentle saturation takes the edge off the kick's peaks, so the loop sits as loud as the effects.
  Normalise({&track.Left, &track.Right});
  constexpr float kDrive = 2.2f;
  for (Signal* c : {&track.Left, &track.Right})
    for (float& v : *c) v = std::tanh(kDrive * v);
  Normalise({&track.Left, &track.Right});
  return track;
}

}  // namespace

MusicTrack MakeMenuMusic() { return Render(MenuPlan()); }
MusicTrack MakeGameMusic() { return Render(GamePlan()); }

}  // namespace forge
