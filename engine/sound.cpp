// Sounds: WAV files played through SDL2_mixer, one channel per playing sound. Whether a sound is playing is
// kept here from the host clock, so it reads the same with or without an audio device.
//
// Memory: a file's decoded samples are held once, however many sounds are made of it (every block has its hit
// sound, so one short file can be a hundred sounds); a long sound (the music tracks) is not decoded at all but
// read from its file as it plays, on the mixer's one music stream. Only one long sound plays at a time, which
// is what the game's music does.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/internal.h"
#include "platform/platform.h"

namespace eng {

enum class AudioState { Untried, Open, Absent };
static AudioState Audio = AudioState::Untried;

// The device opens on the first sound and stays open for the whole process; without one, sounds are silent.
static bool AudioOpen() {
  if (Audio == AudioState::Untried) {
    Audio = AudioState::Absent;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
        Mix_AllocateChannels(kMixChannels);
        Audio = AudioState::Open;
      } else {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
    // Said once: the game goes on silently, and the player knows why there is no sound.
    if (Audio == AudioState::Absent)
      std::fprintf(stderr, "no sound device (%s): playing without sound\n", SDL_GetError());
  }
  return Audio == AudioState::Open;
}

// Gain of an engine volume: a decibel scale, 1 = full, 0.66 about -34 dB, 0 silence.
float GainOfVolume(float volume) {
  if (volume <= 0) return 0;
  return std::clamp(float(std::pow(10.0, 5.0 * (double(volume) - 1.0))), 0.0f, 1.0f);
}

static int MixVolume(float volume) { return int(std::lround(GainOfVolume(volume) * MIX_MAX_VOLUME)); }

// Larger files are long sounds, streamed rather than decoded.
constexpr size_t kStreamedSoundBytes = 1 << 20;
constexpr size_t kStreamReadAhead = 64 << 10;            // about 0.37 s of CD sound: a read every 16 callbacks

static std::map<std::string, Mix_Chunk*> SharedChunks;   // by resolved path, while the engine is open
static const Sound* ChannelOwner[kMixChannels] = {};   // the sound each mixer channel was last started for
static const Sound* StreamOwner = nullptr;               // the long sound on the music stream

static Sound* FindSound(int handle) {
  auto found = Engine.sounds.find(handle);
  return found == Engine.sounds.end() ? nullptr : &found->second;
}

// The mixer channel of a sound, or -1 when its channel has finished or moved on to another sound.
// Sounds share their samples, so a channel is this sound's only while it is the last one started on it.
static int LiveChannel(const Sound& sound) {
  if (sound.channel < 0 || !sound.chunk || Audio != AudioState::Open) return -1;
  if (sound.channel >= kMixChannels || ChannelOwner[sound.channel] != &sound) return -1;
  if (!Mix_Playing(sound.channel) || Mix_GetChunk(sound.channel) != sound.chunk) return -1;
  return sound.channel;
}

static bool OnStream(const Sound& sound) {
  return sound.stream && StreamOwner == &sound && Audio == AudioState::Open && Mix_PlayingMusic();
}

static void Halt(Sound& sound) {
  int channel = LiveChannel(sound);
  if (channel >= 0) Mix_HaltChannel(channel);
  if (OnStream(sound)) Mix_HaltMusic();
  if (StreamOwner == &sound) StreamOwner = nullptr;
  sound.channel = -1;
  sound.playing = false;
}

bool SoundIsPlaying(Sound& sound) {
  if (sound.playing && !sound.looping && Now() >= sound.endTime) sound.playing = false;
  return sound.playing;
}

static void Start(Sound& sound, int loop) {
  Halt(sound);
  sound.playing = true;
  sound.looping = loop < 0;
  sound.startTime = Now();
  sound.endTime = sound.startTime + sound.duration * double(std::max(loop, 0) + 1);
  ++sound.starts;
  if (sound.chunk && AudioOpen()) {
    sound.channel = Mix_PlayChannel(-1, sound.chunk, loop < 0 ? -1 : loop);
    if (sound.channel >= 0 && sound.channel < kMixChannels) {
      ChannelOwner[sound.channel] = &sound;
      Mix_Volume(sound.channel, MixVolume(sound.volume));
    }
  } else if (sound.stream && AudioOpen()) {
    // The music stream counts plays, not repeats: -1 for ever, else once plus the repeats.
    if (Mix_PlayMusic(sound.stream, loop < 0 ? -1 : loop + 1) == 0) {
      StreamOwner = &sound;
      Mix_VolumeMusic(MixVolume(sound.volume));
    }
  }
}

void StopAllSounds() {
  for (auto& [handle, sound] : Engine.sounds) {
    Halt(sound);
    if (sound.stream) Mix_FreeMusic(sound.stream);
    sound.chunk = nullptr;
    sound.stream = nullptr;
  }
  for (auto& [path, chunk] : SharedChunks) Mix_FreeChunk(chunk);
  SharedChunks.clear();
  std::fill(std::begin(ChannelOwner), std::end(ChannelOwner), nullptr);
  StreamOwner = nullptr;
}

// The whole of an opened sound file.
static bool ReadSound(const platform::RegularFile& file, std::vector<uint8_t>& bytes) {
  bytes.resize(size_t(file.Size()));
  return file.ReadAt(0, bytes.data(), bytes.size());
}

// The decoded samples of a file, read and decoded once while the engine is open.
static Mix_Chunk* SharedChunk(const std::string& path, const platform::RegularFile& file) {
  auto found = SharedChunks.find(path);
  if (found != SharedChunks.end()) return found->second;
  std::vector<uint8_t> bytes;
  if (!ReadSound(file, bytes)) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
  if (chunk) SharedChunks[path] = chunk;
  return chunk;
}

}  // namespace eng

using namespace eng;

int iSoundCreate(const char* file, int) {
  if (!Engine.open) return 0;
  Sound sound;
  sound.file = file ? file : "";
  // Only a regular file of a sound's size is read (a pipe or a device in its place would never end).
  const std::string path = ResolvePath(file);
  platform::RegularFile opened;
  if (path.empty() || !opened.Open(path) || opened.Size() < 12 || opened.Size() > kLargestSoundFile) return 0;
  if (AudioOpen() && opened.Size() > kStreamedSoundBytes) {
    // Not read here: the stream reads the file from the start as it plays, a buffer at a time.
    sound.stream = Mix_LoadMUSType_RW(OpenReadAhead(path, kStreamReadAhead), MUS_WAV, 1);
    if (!sound.stream) return 0;
    sound.duration = std::max(Mix_MusicDuration(sound.stream), 0.0);
  } else if (AudioOpen()) {
    sound.chunk = SharedChunk(path, opened);
    if (!sound.chunk) return 0;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    sound.duration = bytesPerSecond > 0 ? sound.chunk->alen / bytesPerSecond : 0;
  } else {
    std::vector<uint8_t> bytes;
    if (!ReadSound(opened, bytes)) return 0;
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buffer, &length)) return 0;
    double bytesPerSecond = double(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
    sound.duration = bytesPerSecond > 0 ? length / bytesPerSecond : 0;
    SDL_FreeWAV(buffer);
  }
  int handle = NewHandle();
  Engine.sounds[handle] = sound;
  return handle;
}

void iSoundPlayNow(int sound, int loop) { if (Sound* s = FindSound(sound)) Start(*s, loop); }

void iSoundPlay(int sound, int loop) {
  Sound* s = FindSound(sound);
  if (s && !SoundIsPlaying(*s)) Start(*s, loop);
}

int iSoundPlaying(int sound) {
  Sound* s = FindSound(sound);
  return s && SoundIsPlaying(*s) ? 1 : 0;
}

void iSoundStop(int sound, int) { if (Sound* s = FindSound(sound)) Halt(*s); }

void iSoundVolumeSet(int sound, float volume) {
  Sound* s = FindSound(sound);
  if (!s) return;
  s->volume = volume;
  int channel = LiveChannel(*s);
  if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
  if (OnStream(*s)) Mix_VolumeMusic(MixVolume(volume));
}
