// Particle systems and emitters: emission over time, motion under gravity and air resistance, life and size,
// simulated from the host clock so that the look does not depend on the frame rate.
#include <algorithm>
#include <cmath>
#include <random>

#include "engine/internal.h"

namespace eng {

constexpr double kLongestStep = 1.0 / 60.0;   // seconds; longer gaps are simulated in several steps
constexpr double kLongestGap = 1.0;           // seconds; a longer stall is not caught up

static std::mt19937& Random() {
  static std::mt19937 generator(12345);
  return generator;
}
static float Uniform(float a, float b) {
  if (a == b) return a;
  std::uniform_real_distribution<float> d(0.0f, 1.0f);
  return a + (b - a) * d(Random());
}

static void Spawn(ParticleSystem& system, const Emitter& emitter, float age) {
  if (int(system.particles.size()) >= system.capacity) return;   // full: the particle is not born
  float dx = Uniform(emitter.dirFrom.x, emitter.dirTo.x), dy = Uniform(emitter.dirFrom.y, emitter.dirTo.y);
  float length = std::sqrt(dx * dx + dy * dy);
  if (length < 1e-6f) {   // no direction given: every direction in the plane
    float angle = Uniform(0.0f, 6.2831853f);
    dx = std::cos(angle);
    dy = std::sin(angle);
  } else {
    dx /= length;
    dy /= length;
  }
  float speed = Uniform(emitter.speedFrom, emitter.speedTo);
  Particle p;
  p.x = emitter.location.x;
  p.y = emitter.location.y;
  p.vx = dx * speed;
  p.vy = dy * speed;
  p.age = age;
  p.life = std::max(system.lifeTime, 0.001f);
  p.sizeStart = Uniform(emitter.scaleFrom.x, emitter.scaleFrom.y);
  p.sizeEnd = Uniform(emitter.scaleTo.x, emitter.scaleTo.y);
  system.particles.push_back(p);
}

static void Move(ParticleSystem& system, float dt) {
  if (system.particles.empty()) return;
  float keep = std::exp(-std::max(system.airResistance, 0.0f) * dt);
  auto& list = system.particles;
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    Particle p = list[i];
    p.age += dt;
    if (p.age >= p.life) continue;
    p.vx = (p.vx + system.gravity.x * dt) * keep;
    p.vy = (p.vy + system.gravity.y * dt) * keep;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    list[kept++] = p;
  }
  list.resize(kept);
}

static void Step(double from, double to) {
  float dt = float(to - from);
  for (auto& [handle, system] : Engine.systems) Move(system, dt);
  for (auto& [handle, emitter] : Engine.emitters) {
    if (emitter.rate <= 0) continue;
    auto found = Engine.systems.find(emitter.system);
    if (found == Engine.systems.end()) continue;
    double active = std::min(to, emitter.emitUntil) - from;
    if (active <= 0) {
      emitter.owed = 0;
      continue;
    }
    emitter.owed += emitter.rate * active;
    int count = int(emitter.owed);
    emitter.owed -= count;
    // Spread the births over the step so that a stream has no gaps.
    for (int i = 0; i < count; ++i) Spawn(found->second, emitter, float(active - active * (i + 0.5) / count));
  }
}

void StepParticles() {
  if (!Engine.open) return;
  double now = Now();
  if (Engine.particleTime < 0 || now < Engine.particleTime) {
    Engine.particleTime = now;
    return;
  }
  double from = Engine.particleTime;
  if (now - from > kLongestGap) {   // after a stall, particles age through it but nothing is emitted for it
    from = now - kLongestGap;
    float skipped = float(from - Engine.particleTime);
    for (auto& [handle, system] : Engine.systems) {
      for (Particle& p : system.particles) p.age += skipped;
      std::erase_if(system.particles, [](const Particle& p) { return p.age >= p.life; });
    }
  }
  while (from < now) {
    double to = std::min(now, from + kLongestStep);
    Step(from, to);
    from = to;
  }
  Engine.particleTime = now;
}

static ParticleSystem* FindSystem(int handle) {
  auto found = Engine.systems.find(handle);
  return found == Engine.systems.end() ? nullptr : &found->second;
}
static Emitter* FindEmitter(int handle) {
  auto found = Engine.emitters.find(handle);
  return found == Engine.emitters.end() ? nullptr : &found->second;
}

}  // namespace eng

using namespace eng;

int iParticleCreate(const char* textureFile, int count) {
  if (!Engine.open || count <= 0) return 0;
  int texture = iTextureCreate(textureFile);
  if (!texture) return 0;
  ParticleSystem system;
  system.texture = Engine.textures[texture].source;
  system.texture->keepPixels = true;   // glows are scaled from its pixels by the engine itself
  Engine.textures.erase(texture);   // the system keeps the pixels; the handle was only a way to load them
  system.capacity = std::min(count, 100000);
  system.particles.reserve(size_t(system.capacity));
  int handle = NewHandle();
  Engine.systems[handle] = std::move(system);
  StepParticles();   // starts the particle clock
  return handle;
}
void iParticleGravitySet(int system, iVector3 gravity) { if (auto s = FindSystem(system)) s->gravity = gravity; }
void iParticleAirResistanceSet(int system, float resistance) { if (auto s = FindSystem(system)) s->airResistance = resistance; }
void iParticleColorSet(int system, iColor3 start, iColor3 end) {
  if (auto s = FindSystem(system)) {
    s->colourStart = start;
    s->colourEnd = end;
  }
}
void iParticleLifeTimeSet(int system, float seconds) { if (auto s = FindSystem(system)) s->lifeTime = seconds; }
void iParticleRenderModeSet(int system, int mode) { if (auto s = FindSystem(system)) s->renderMode = mode; }
void iParticleShow(int system) { if (auto s = FindSystem(system)) s->visible = true; }
void iParticleHide(int system) { if (auto s = FindSystem(system)) s->visible = false; }

int iParticleEmitterCreate(int system) {
  if (!FindSystem(system)) return 0;
  int handle = NewHandle();
  Engine.emitters[handle].system = system;
  return handle;
}
void iParticleEmitterLocationSet(int emitter, iVector3 location) { if (auto e = FindEmitter(emitter)) e->location = location; }
void iParticleEmitterDirectionSet(int emitter, iVector3 from, iVector3 to) {
  if (auto e = FindEmitter(emitter)) {
    e->dirFrom = from;
    e->dirTo = to;
  }
}
void iParticleEmitterSpeedSet(int emitter, float from, float to) {
  if (auto e = FindEmitter(emitter)) {
    e->speedFrom = from;
    e->speedTo = to;
  }
}
void iParticleEmitterScaleSet(int emitter, iVector2 from, iVector2 to) {
  if (auto e = FindEmitter(emitter)) {
    e->scaleFrom = from;
    e->scaleTo = to;
  }
}
void iParticleEmitterEmit(int emitter, float rate, float duration) {
  Emitter* e = FindEmitter(emitter);
  if (!e) return;
  StepParticles();   // what was owed so far is born under the old settings
  e->rate = std::max(rate, 0.0f);
  e->emitUntil = Now() + std::max(duration, 0.0f);
}
