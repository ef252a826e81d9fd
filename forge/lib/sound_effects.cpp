// The game's sound effects: short synthesised sounds, each faded at both ends and normalised.
#include <cmath>

#include "forge/lib/sounds.h"

namespace forge {
namespace {

using namespace synth;

constexpr double kEdgeFade = 0.003;  // seconds faded in and out at the ends of every effect

Signal Render(double seconds, auto&& sample) {
  Signal s(Samples(seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(sample(static_cast<double>(i) / kRate));
  return s;
}

// A short bright glassy tink: a block is hit.
Signal BlockHit() {
  Noise noise(11);
  Svf click;
  click.Set(6000, 0.3);
  return Render(0.22, [&](double t) {
    const double body = Sine(1318.5 * t) * Decay(t, 0.16) + 0.45 * Sine(2637 * t + 0.1) * Decay(t, 0.08) +
                        0.25 * Sine(3951 * t) * Decay(t, 0.05);
    return body + 0.5 * click.Band(noise.Next()) * Decay(t, 0.012, 0.0005);
  });
}

// A heavy metallic clank: the ball strikes a wall block.
Signal WallHit() {
  constexpr double kPartials[][3] = {{412, 1.0, 0.5}, {1037, 0.6, 0.35}, {1563, 0.45, 0.28}, {2291, 0.3, 0.2},
                                     {3178, 0.2, 0.12}};
  Noise noise(12);
  Svf thud;
  thud.Set(300, 0.2);
  return Render(0.55, [&](double t) {
    double v = 0;
    for (const auto& p : kPartials) v += p[1] * Sine(p[0] * t) * Decay(t, p[2]);
    return v + 1.6 * thud.Low(noise.Next()) * Decay(t, 0.06);
  });
}

// A round rubbery bop: the ball bounces off the bat.
Signal BatBounce() {
  double phase = 0;
  return Render(0.16, [&](double t) {
    phase += (180 + 260 * std::exp(-t * 40)) / kRate;
    return (Sine(phase) + 0.3 * Triangle(phase * 2)) * Decay(t, 0.14, 0.001);
  });
}

// A rising chime: a bonus capsule is caught.
Signal BonusCaught() {
  constexpr double kNotes[] = {76, 79, 84, 88};  // E5 G5 C6 E6
  return Render(0.5, [&](double t) {
    double v = 0;
    for (int i = 0; i < 4; ++i) {
      const double s = t - i * 0.055;
      if (s < 0) continue;
      const double f = MidiHz(kNotes[i]);
      v += (0.7 * Sine(f * s) + 0.3 * Sine(f * s * 2)) * Decay(s, 0.3);
    }
    return v;
  });
}

// A bright fanfare with a shimmer: an extra life.
Signal ExtraLife() {
  constexpr double kNotes[] = {72, 76, 79, 84, 88, 91};  // C5 E5 G5 C6 E6 G6
  return Render(1.1, [&](double t) {
    double v = 0;
    for (int i = 0; i < 6; ++i) {
      const double s = t - i * 0.07;
      if (s < 0) continue;
      const double f = MidiHz(kNotes[i]);
      // Two voices a few cents apart beat slowly against each other: the shimmer.
      v += (0.35 * Sine(f * s) + 0.35 * Sine(f * 1.003 * s) + 0.2 * Sine(f * 2.0 * s) + 0.1 * Sine(f * 3 * s)) *
           Decay(s, i == 5 ? 0.9 : 0.45);
    }
    return v;
  });
}

// A laser shot: a square wave swept down fast.
Signal GunShot() {
  double phase = 0;
  Svf tone;
  tone.Set(5000, 0.2);
  return Render(0.2, [&](double t) {
    const double f = 300 + 1700 * std::exp(-t * 28);
    phase += f / kRate;
    return tone.Low(Pulse(phase, f / kRate, 0.3)) * Decay(t, 0.18, 0.001);
  });
}

// A deep blast and rumble: the bat explodes.
Signal BatExplosion() {
  Noise noise(17);
  Svf body, crack;
  crack.Set(3000, 0.1);
  double phase = 0;
  return Render(1.4, [&](double t) {
    body.Set(150 + 2200 * std::exp(-t * 5), 0.3);
    const double n = noise.Next();
    phase += (38 + 50 * std::exp(-t * 6)) / kRate;
    return 1.2 * body.Low(n) * Decay(t, 1.2, 0.002) + 0.4 * crack.Band(n) * Decay(t, 0.15, 0.001) +
           0.9 * Sine(phase) * Decay(t, 0.8, 0.004);
  });
}

// A crunchy burst with a falling zap: an enemy is destroyed.
Signal EnemyDestroyed() {
  Noise noise(23);
  Svf body;
  double phase = 0;
  return Render(0.65, [&](double t) {
    body.Set(400 + 3500 * std::exp(-t * 9), 0.5);
    const double f = 900 * std::exp(-t * 5) + 90;
    phase += f / kRate;
    return 0.9 * body.Low(noise.Next()) * Decay(t, 0.5) + 0.5 * Pulse(phase, f / kRate, 0.5) * Decay(t, 0.35);
  });
}

// A short buzzy knock: an enemy is hit but survives.
Signal EnemyHit() {
  Noise noise(29);
  Svf tone;
  tone.Set(2200, 0.4);
  double phase = 0;
  return Render(0.16, [&](double t) {
    const double f = 260 * std::exp(-t * 6);
    phase += f / kRate;
    return tone.Low(Saw(phase, f / kRate) + 0.3 * noise.Next()) * Decay(t, 0.13, 0.001);
  });
}

// Bell tone for the jingles: a sine with two soft overtones.
double Bell(double f, double s, double length) {
  if (s < 0) return 0;
  return (0.7 * Sine(f * s) + 0.2 * Sine(f * 2.0 * s) + 0.1 * Sine(f * 3.01 * s)) * Decay(s, length, 0.004);
}

struct JingleNote {
  double Start, Note, Length;  // seconds, MIDI, decay seconds
};

Signal Jingle(const JingleNote* notes, int count, double seconds, double pad) {
  return Render(seconds, [&](double t) {
    double v = 0;
    for (int i = 0; i < count; ++i) v += Bell(MidiHz(notes[i].Note), t - notes[i].Start, notes[i].Length);
    // A soft chord under the tune, swelling and fading.
    const double env = std::sin(kPi * std::min(t / seconds, 1.0));
    return v + pad * env * (Triangle(MidiHz(notes[count - 1].Note - 24) * t) * 0.5 +
                            Triangle(MidiHz(notes[count - 1].Note - 17) * t) * 0.3);
  });
}

// A climbing major tune ending on a held chord: the level is cleared.
Signal LevelComplete() {
  constexpr JingleNote kNotes[] = {{0.00, 72, 0.4}, {0.12, 76, 0.4}, {0.24, 79, 0.4}, {0.36, 84, 0.5},
                                   {0.60, 81, 0.4}, {0.72, 84, 0.4}, {0.84, 88, 1.4}, {0.84, 79, 1.4},
                                   {0.84, 72, 1.6}};
  return Jingle(kNotes, 9, 2.4, 0.12);
}

// A slow falling minor phrase: the game is over.
Signal GameOver() {
  constexpr JingleNote kNotes[] = {{0.00, 67, 0.7}, {0.35, 63, 0.7}, {0.70, 60, 0.7}, {1.05, 59, 0.8},
                                   {1.45, 55, 2.0}, {1.45, 48, 2.2}};
  return Jingle(kNotes, 6, 3.0, 0.15);
}

// Tick ... tock: the clock is running out. One second long, so the game repeats it once a second.
Signal OutOfTime() {
  return Render(1.0, [&](double t) {
    auto tick = [](double s, double f) {
      return s < 0 ? 0.0 : (Sine(f * s) + 0.4 * Sine(f * 2.76 * s)) * Decay(s, 0.07, 0.0008);
    };
    return tick(t, 1760) + 0.8 * tick(t - 0.5, 1320);
  });
}

// A soft short blip: the menu selection moves.
Signal MenuMove() {
  double phase = 0;
  return Render(0.09, [&](double t) {
    phase += (880 + 400 * t / 0.09) / kRate;
    return (Sine(phase) + 0.2 * Triangle(phase * 2)) * Decay(t, 0.08, 0.002);
  });
}

// A crisp two-step confirm: a button is clicked.
Signal ButtonClick() {
  return Render(0.14, [&](double t) {
    const double a = Sine(660 * t) * Decay(t, 0.05, 0.001);
    const double s = t - 0.045;
    const double b = s < 0 ? 0.0 : (Sine(990 * s) + 0.3 * Sine(1980 * s)) * Decay(s, 0.08, 0.001);
    return 0.7 * a + b;
  });
}

Signal Finish(Signal s) {
  FadeEdges(s, kEdgeFade);
  Normalise({&s});
  return s;
}

template <Signal (*F)()>
Signal Finished() {
  return Finish(F());
}

constexpr SoundEffect kEffects[] = {
    {"sound/Block1.wav", Finished<BlockHit>},
    {"sound/Block10.wav", Finished<WallHit>},
    {"sound/Bita_Sound.wav", Finished<BatBounce>},
    {"sound/Bonus1.wav", Finished<BonusCaught>},
    {"sound/Bonus6.wav", Finished<ExtraLife>},
    {"sound/Bita_Shot.wav", Finished<GunShot>},
    {"sound/bita_explo.wav", Finished<BatExplosion>},
    {"sound/Enemy1.wav", Finished<EnemyDestroyed>},
    {"sound/EnemyHit.wav", Finished<EnemyHit>},
    {"sound/level_complete.wav", Finished<LevelComplete>},
    {"sound/game_over.wav", Finished<GameOver>},
    {"sound/out_time.wav", Finished<OutOfTime>},
    {"sound/mainmenuchg.WAV", Finished<MenuMove>},
    {"sound/btn_clk.wav", Finished<ButtonClick>},
};

}  // namespace

const SoundEffect* SoundEffects(int& count) {
  count = static_cast<int>(std::size(kEffects));
  return kEffects;
}

}  // namespace forge
