// Meshes (flat textured quads in mesh space) and engine sprites (sprite space) of the scene store.
#include <cstring>

#include "engine/internal.h"
#include "platform/platform.h"

namespace eng {

// Mesh files are read once per process: the game makes hundreds of meshes from the same quad.
static bool MeshQuad(const char* meshFile, float& halfW, float& halfH) {
  // Keyed by the resolved path and kept for the whole process: ClearStore does not empty it. Only
  // successful reads are stored, so a missing or unreadable file is read again on every call.
  static std::map<std::string, std::pair<float, float>> cache;
  std::string path = ResolvePath(meshFile);
  if (auto found = cache.find(path); found != cache.end()) {
    halfW = found->second.first;
    halfH = found->second.second;
    return true;
  }
  std::vector<uint8_t> bytes;
  // Fails for a file that cannot be read or is larger than kLargestMeshFile; the callers then
  // return 0.
  if (!platform::ReadGameFile(path, kLargestMeshFile, bytes)) return false;
  if (!ReadMeshX(reinterpret_cast<const char*>(bytes.data()), bytes.size(), halfW, halfH)) return false;
  cache[path] = {halfW, halfH};
  return true;
}

// Shared lookup for both pools: a pointer to the entry, or null for a handle never made or already
// erased, which makes every setter below a no-op for such a handle.
template <typename T>
static T* Find(HandleMap<T>& pool, int handle) {
  auto found = pool.find(handle);
  return found == pool.end() ? nullptr : &found->second;
}

Mesh*   FindMesh(int handle) { return Find(Engine.meshes, handle); }
Sprite* FindSprite(int handle) { return Find(Engine.sprites, handle); }

}  // namespace eng

using namespace eng;

// ---- Meshes ----------------------------------------------------------------------------------------------------
int iMeshCreate(const char* meshFile) {
  Mesh mesh;
  // Nothing is read while the engine is not open; 0 is the failed handle, and a handle is taken
  // only once the quad is known.
  if (!Engine.open || !MeshQuad(meshFile, mesh.halfW, mesh.halfH)) return 0;
  int handle = NewHandle();
  Engine.meshes[handle] = mesh;
  return handle;
}
// Erasing an unknown handle does nothing.
void iMeshDestroy(int mesh) { Engine.meshes.erase(mesh); }
void iMeshShow(int mesh) { if (Mesh* m = FindMesh(mesh)) m->visible = true; }
void iMeshHide(int mesh) { if (Mesh* m = FindMesh(mesh)) m->visible = false; }
void iMeshLocationSet(int mesh, iVector3 location) { if (Mesh* m = FindMesh(mesh)) m->location = location; }
iVector3 iMeshLocation(int mesh) {
  Mesh* m = FindMesh(mesh);
  // An unknown handle reads as the origin.
  return m ? m->location : iVector3{0, 0, 0};
}
void iMeshScaleSet(int mesh, iVector3 scale) { if (Mesh* m = FindMesh(mesh)) m->scale = scale; }
// The x and y angles and the last argument are ignored.
void iMeshEulerOrientationSet(int mesh, float, float, float z, const char*) {
  if (Mesh* m = FindMesh(mesh)) m->turn = z;   // the quads are flat: only the turn in the screen plane shows
}
void iMeshAlphaSet(int mesh, float alpha) { if (Mesh* m = FindMesh(mesh)) m->alpha = alpha; }
void iMeshTextureSet(int mesh, int texture) { if (Mesh* m = FindMesh(mesh)) m->texture = texture; }
// Texture 0 means no texture; the old texture handle is left alive, unlike in iSpriteTextureSwap.
void iMeshTextureReset(int mesh) { if (Mesh* m = FindMesh(mesh)) m->texture = 0; }
void iMeshRenderPrioritySet(int mesh, int priority) { if (Mesh* m = FindMesh(mesh)) m->priority = priority; }

// ---- Sprites ---------------------------------------------------------------------------------------------------
int iSpriteCreate(const char* meshFile, int) {
  // The second argument is ignored; creation follows iMeshCreate, but into the sprite pool.
  Sprite sprite;
  if (!Engine.open || !MeshQuad(meshFile, sprite.halfW, sprite.halfH)) return 0;
  int handle = NewHandle();
  Engine.sprites[handle] = sprite;
  return handle;
}
void iSpriteShow(int sprite) { if (Sprite* s = FindSprite(sprite)) s->visible = true; }
void iSpriteHide(int sprite) { if (Sprite* s = FindSprite(sprite)) s->visible = false; }
void iSpriteLocationSet(int sprite, iVector2 location) { if (Sprite* s = FindSprite(sprite)) s->location = location; }
void iSpriteScaleSet(int sprite, iVector2 scale) { if (Sprite* s = FindSprite(sprite)) s->scale = scale; }
void iSpriteTextureSet(int sprite, int texture) { if (Sprite* s = FindSprite(sprite)) s->texture = texture; }
void iSpriteTextureReset(int sprite) { if (Sprite* s = FindSprite(sprite)) s->texture = 0; }
// Unlike iSpriteTextureSet, the old texture is destroyed when replaced: with 7 set, swapping to 9
// destroys 7; swapping to 7 again, or from 0, destroys nothing.
void iSpriteTextureSwap(int sprite, int texture) {
  Sprite* s = FindSprite(sprite);
  if (!s) return;
  if (s->texture && s->texture != texture) iTextureDestroy(s->texture);
  s->texture = texture;
}
void iSpritePrioritySet(int sprite, int priority) { if (Sprite* s = FindSprite(sprite)) s->priority = priority; }
