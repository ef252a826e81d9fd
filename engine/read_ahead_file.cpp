// A file read through a buffer of its own, for the music stream. The mixer reads a streamed track a callback's
// worth at a time and asks where it stands before each read; through a plain file that is a seek and a read of
// the disk cache every 23 ms, each a system call on the audio thread. Here a read fills the buffer once for many
// callbacks, and asking where it stands costs nothing.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/internal.h"

namespace eng {
namespace {

struct ReadAhead {
  SDL_RWops* file = nullptr;
  std::vector<uint8_t> buffer;
  Sint64 bufferAt = 0;                                 // where in the file buffer[0] came from
  size_t filled = 0;                                   // bytes of the buffer read from there
  Sint64 at = 0;                                       // where the next read starts
  Sint64 fileAt = 0;                                   // where the file itself stands
};

ReadAhead& Of(SDL_RWops* rw) { return *static_cast<ReadAhead*>(rw->hidden.unknown.data1); }

Sint64 SizeOf(SDL_RWops* rw) { return SDL_RWsize(Of(rw).file); }

Sint64 SeekIn(SDL_RWops* rw, Sint64 offset, int whence) {
  ReadAhead& r = Of(rw);
  Sint64 to = offset;
  if (whence == RW_SEEK_CUR) to = r.at + offset;
  if (whence == RW_SEEK_END) {
    const Sint64 size = SDL_RWsize(r.file);
    if (size < 0) return -1;
    to = size + offset;
  }
  if (whence != RW_SEEK_SET && whence != RW_SEEK_CUR && whence != RW_SEEK_END) return SDL_SetError("bad seek");
  if (to < 0) return SDL_SetError("seek before the start");
  r.at = to;                                           // the file itself moves on the next read that needs it
  return to;
}

size_t ReadFrom(SDL_RWops* rw, void* into, size_t size, size_t count) {
  ReadAhead& r = Of(rw);
  if (size == 0 || count == 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(into);
  const size_t wanted = size * count;
  size_t done = 0;
  while (done < wanted) {
    if (r.at < r.bufferAt || r.at >= r.bufferAt + Sint64(r.filled)) {
      if (r.fileAt != r.at && SDL_RWseek(r.file, r.at, RW_SEEK_SET) < 0) break;
      r.fileAt = r.at;
      r.bufferAt = r.at;
      r.filled = SDL_RWread(r.file, r.buffer.data(), 1, r.buffer.size());
      r.fileAt += Sint64(r.filled);
      if (r.filled == 0) break;                        // the end, or an error SDL has said
    }
    const size_t from = size_t(r.at - r.bufferAt);
    const size_t n = std::min(wanted - done, r.filled - from);
    std::memcpy(out + done, r.buffer.data() + from, n);
    done += n;
    r.at += Sint64(n);
  }
  return done / size;
}

size_t NoWrite(SDL_RWops*, const void*, size_t, size_t) {
  SDL_SetError("read-only");
  return 0;
}

int CloseFile(SDL_RWops* rw) {
  ReadAhead* r = &Of(rw);
  const int closed = SDL_RWclose(r->file);
  delete r;
  SDL_FreeRW(rw);
  return closed;
}

}  // namespace

SDL_RWops* OpenReadAhead(const std::string& path, size_t bufferBytes) {
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return nullptr;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_RWclose(file);
    return nullptr;
  }
  auto* r = new ReadAhead;
  r->file = file;
  r->buffer.resize(std::max<size_t>(bufferBytes, 1));
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = r;
  rw->size = SizeOf;
  rw->seek = SeekIn;
  rw->read = ReadFrom;
  rw->write = NoWrite;
  rw->close = CloseFile;
  return rw;
}

}  // namespace eng
