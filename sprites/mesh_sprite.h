// Flat pictures placed in screen pixels (engine meshes with a texture), glowing two-picture buttons,
// and textures read from one entry of a picture pack.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"

// The mappings between screen pixels (800 x 600, origin top-left, y down) and mesh space, as plain functions.
iVector3 MeshLocationForScreen(float x, float y);             // ((x - 400) / 8, (300 - y) / 8, 1)
iVector3 MeshScaleForScreenSize(float width, float height);   // (w * 20 / 256, h * 20 / 256, 1)
float    ScreenXFromMesh(iVector3 location);                  // x * 8 + 400
float    ScreenYFromMesh(iVector3 location);                  // 300 - y * 8
// Where a particle emitter stands for the field point (x, y): (3.12 x, 3 y, 1.5) in the particles' space.
iVector3 EmitterAt(long double x, long double y);

// One directory entry of a picture pack: 8 bytes at index * 8, little-endian offset and size.
struct PackEntry {
  bool FileFound = false;
  bool Valid = false;                // the directory entry and the bytes it names lie inside the file
  uint32_t Offset = 0, Size = 0;
};
PackEntry FindPackEntry(const std::string& realFile, uint16_t index); // realFile: a real path, not a game name

// One step of a button's glow: +-0.05 per frame, held within [0, 0.99]; a disabled button only fades out.
float NextGlowAlpha(float alpha, int32_t fadeDir, bool enabled);

void SetMeshScreenPos(int mesh, float x, float y);          // (x, y) in screen pixels becomes the mesh's centre
void SetMeshScreenSize(int mesh, float width, float height); // in screen pixels
// 0 when the pack cannot be read or the entry (or the bytes it names) lies outside the file; nothing is read
// out of bounds. packFile is a game name ("data\\MainMenu.dat"), resolved inside the working folder.
int  LoadPackTexture(const std::string& packFile, uint16_t index, int textureId);

class TMeshSprite {
public:
  int32_t Mesh = 0;                  // engine mesh of the quad
  int32_t Texture = 0;               // texture this sprite made and owns; 0 for blank sprites

  void Create(const std::string& fileName, float width, float height, float x, float y, int priority, bool centered);
  void CreateFromPack(const std::string& packFile, uint16_t index, int textureId,
                      float width, float height, float x, float y, int priority, bool centered);
  void CreateBlank(int priority);
  void Destroy();
  void Show();
  void Hide();
  void SetAlpha(float alpha);
  float GetX();                      // centre, screen pixels
  float GetY();
};

class TMeshButton {
public:
  TMeshSprite Glow;                  // priority + 1, alpha animated
  TMeshSprite Face;                  // priority, alpha 0.9
  float GlowAlpha = 0;               // 0 .. 0.99
  int32_t FadeDir = 0;               // +1 fading in, -1 fading out
  bool Visible = false;
  bool Enabled = false;
  float Left = 0, Top = 0;           // hit rectangle, screen pixels
  float Width = 0, Height = 0;
  float MarginX = 0, MarginY = 0;    // inset of the hit rectangle; negative widens it

  void Create(const std::string& packFile, uint16_t glowIndex, uint16_t faceIndex, int glowTextureId,
              int faceTextureId, float width, float height, float x, float y, int priority, bool centered);
  void Show();
  void Hide();
  void HoverOn();
  void HoverOff();
  void UpdateFade();                 // one step of the glow fade, once per frame
  void SetHitMargins(float marginX, float marginY);
  bool Contains(int x, int y) const; // pointer in screen pixels; edges are outside
};
