// The engine: every drawing, sound, timing and input call the game makes.
// Objects are integer handles (0 = none); a stale or unknown handle is a harmless no-op answering 0.
#pragma once

#include <cstdint>

struct iVector2 { float x, y; };
struct iVector3 { float x, y, z; };
struct iColor3  { float r, g, b; };
struct iColor4  { float r, g, b, a; };

// Spaces (all three share the screen plane; depth is ignored, the view is orthographic):
//   mesh space      origin at the screen centre, y up, 8 pixels per unit ("data/sprite.x" is a 1.6 x 1.6 quad,
//                   so a mesh scale of W * 20 / 256 shows W pixels)
//   particle space  the same as mesh space
//   sprite and text space  x -16 (left) .. 16, y 12 (top) .. -12, 25 pixels per unit; sprite scale 1 = 40 pixels
// Drawing order, bottom to top: meshes by render priority (ties in creation order) with the particle systems
// drawn as one layer at priority kParticleLayerPriority; then engine sprites of priority 0; then printed text;
// then engine sprites of priority >= 1 (higher over lower) -- the pointer is one of these.
constexpr float kParticleLayerPriority = 16.5f;

// ---- Lifecycle -------------------------------------------------------------------------------------------
void  i3ImpactErrorFlagSet(int flag);             // 0 clears the error flag
int   i3ImpactErrorFlag();                        // nonzero after a failure inside the engine
int   i3ImpactOpen(void* window, int flags);      // window: the platform's native window, or nullptr = no output (store only)
void* iWindow();                                // the native window the engine draws in (what i3ImpactOpen took); nullptr when closed
int   i3ImpactSettings(int fullScreen);           // -1 full screen (mouse relative, pointer hidden, keyboard grabbed), 0 window
void  i3ImpactClose();                            // every object of this opening is gone afterwards
int   i3ImpactIsRendering();                      // the pass loop runs while this is nonzero
void  i3ImpactIsRenderingSet(int on);             // 0 ends the pass loop (window closed)
int   i3ImpactIsActive();                         // 0 while the window is minimised or hidden
int   i3ImpactIsReady();                          // 0 while the window is minimised or hidden
void  i3ImpactMain();                             // one engine pass: time, input, phase bookkeeping
int   i3ImpactIsExecuting();
int   i3ImpactIsInitializing();                   // true on the first pass after every opening
void  i3ImpactInitEnd();
int   i3ImpactIsSkippingRunPhase();
int   i3ImpactIsSkippingRenderPhase();
void  i3ImpactRender();                           // render phase: iRender unless the run phase drew already, then the pacing wait
int   iDisplayMode();                             // > 0 in full screen, 0 in a window
void  iExit();                                    // ends the run: i3ImpactIsRendering becomes 0
void  iRender();                                  // draws one frame now (used while loading)
void  iEscEnable(int on);                         // 0: Esc does not end the run
void  iScreenWipe(float r, float g, float b);     // clears the window to a colour (used on repaint)

// ---- Meshes (hidden until shown) -------------------------------------------------------------------------
int      iMeshCreate(const char* meshFile);                    // "data/sprite.x"; 0 when the file cannot be read
void     iMeshDestroy(int mesh);
void     iMeshShow(int mesh);
void     iMeshHide(int mesh);
void     iMeshLocationSet(int mesh, iVector3 location);        // mesh space
iVector3 iMeshLocation(int mesh);                              // (0, 0, 0) for no mesh
void     iMeshScaleSet(int mesh, iVector3 scale);
void     iMeshEulerOrientationSet(int mesh, float x, float y, float z, const char* order); // z = turn in the screen plane, degrees
void     iMeshAlphaSet(int mesh, float alpha);                 // 0..1; below 0 draws as 0
void     iMeshTextureSet(int mesh, int texture);
void     iMeshTextureReset(int mesh);                          // removes the texture
void     iMeshRenderPrioritySet(int mesh, int priority);       // higher draws over lower

// ---- Sprites (sprite space) --------------------------------------------------------------------------------
int   iSpriteCreate(const char* meshFile, int camera);       // hidden until shown
void  iSpriteShow(int sprite);
void  iSpriteHide(int sprite);
void  iSpriteLocationSet(int sprite, iVector2 location);     // centre of the sprite
void  iSpriteScaleSet(int sprite, iVector2 scale);           // 1 = 40 pixels
void  iSpriteTextureSet(int sprite, int texture);
void  iSpriteTextureReset(int sprite);
void  iSpriteTextureSwap(int sprite, int texture);           // sets the texture, destroying the one it had
void  iSpritePrioritySet(int sprite, int priority);

// ---- Textures ---------------------------------------------------------------------------------------------
int   iTextureCreate(const char* file);                      // PNG, JPEG or uncompressed DDS; 0 when unreadable
int   iTextureCreateFromMemory(const void* bytes, int size, int textureId); // the same id may share decoded pixels
void  iTextureDestroy(int texture);

// ---- Particles (particle space) ------------------------------------------------------------------------------
int   iParticleCreate(const char* textureFile, int count);   // count = most particles alive at once
void  iParticleGravitySet(int system, iVector3 gravity);      // units per second squared
void  iParticleAirResistanceSet(int system, float resistance); // velocity loss per second
void  iParticleColorSet(int system, iColor3 start, iColor3 end); // colour ramp over a particle's life
void  iParticleLifeTimeSet(int system, float seconds);
void  iParticleRenderModeSet(int system, int mode);          // 0 = additive glow
void  iParticleShow(int system);
void  iParticleHide(int system);
int   iParticleEmitterCreate(int system);
void  iParticleEmitterLocationSet(int emitter, iVector3 location);
void  iParticleEmitterDirectionSet(int emitter, iVector3 from, iVector3 to); // a zero range means every direction
void  iParticleEmitterSpeedSet(int emitter, float from, float to);         // units per second
void  iParticleEmitterScaleSet(int emitter, iVector2 from, iVector2 to);   // particle size range
void  iParticleEmitterEmit(int emitter, float rate, float duration);       // emit `rate` per second for `duration` s from now

// ---- Sounds ---------------------------------------------------------------------------------------------------
int   iSoundCreate(const char* file, int flags);             // WAV; 0 when unreadable
void  iSoundPlayNow(int sound, int loop);                    // (re)starts from the beginning; loop -1 = endless, 0 = once
void  iSoundPlay(int sound, int loop);                       // starts unless already playing
int   iSoundPlaying(int sound);
void  iSoundStop(int sound, int flags);
void  iSoundVolumeSet(int sound, float volume);              // decibel scale: gain = 10^(5 (volume - 1)), 1 = full

// ---- Text (sprite and text space; byte strings in the fonts' code page, CP866 for Cyrillic) --------------------
int   iFontCreate(const char* fontFile, int camera);         // ".wid" bitmap font
void  iPrintColorSet(float r, float g, float b, float a);
void  iPrint(const char* text, iVector2 position, iVector2 scale, float size, int font); // position = left end, vertical middle; lives one frame
void  iPrintsHide();                                         // drops the lines printed so far
float iPrintWidth(const char* text, float scaleX, int font);  // text-space width of the line printed at that scale; 0 for no font

// ---- Input and time -------------------------------------------------------------------------------------------
// Engine key codes: the keyboard's scan codes as the key tests take them (DirectInput's numbering). Written as
// `Key::Enter`; they convert to int wherever a key code is stored or compared.
namespace Key {
enum : int {
  Esc = 1, Digit1 = 2, Digit0 = 11, Backspace = 14, Tab = 15, Q = 16, P = 25, Enter = 28, LeftCtrl = 29, A = 30,
  H = 35, J = 36, LeftShift = 42, Z = 44, M = 50, Comma = 51, RightShift = 54, LeftAlt = 56, Space = 57, F1 = 59, F4 = 62, F5 = 63, F10 = 68, F11 = 87, F12 = 88,
  RightCtrl = 157, RightAlt = 184, Pause = 197, Up = 200, Left = 203, Right = 205, Down = 208,
};
}  // namespace Key

int    iKeyClick(int key);                                   // EngineKeyCode; true only for the first test after a press
int    iKeyDown(int key);
int    iMouseButtonClick(int button);                        // 0 left, 1 right; like iKeyClick
int    iMouseButtonDown(int button);
float  iMouseX();                                            // 0 (left) .. 1 (right) of the picture
float  iMouseY();                                            // 0 (top) .. 1 (bottom)
void   iMouseReset(iVector2 position);                       // puts the engine's pointer at (x, y) in 0..1
double iSystemTimer();                                       // seconds

// ---- Camera and light --------------------------------------------------------------------------------------------
int   iCameraCreate(float x, float y, float z, float w);
void  iLightDirectionalSet(iVector3 direction, iColor4 colour); // meshes and particles draw at brightness clamp(r / 2, 0, 1)
