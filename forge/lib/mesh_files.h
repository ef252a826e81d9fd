// The quad mesh every flat picture is drawn on, and the soft particle texture of the explosions.
#pragma once

#include <string>

#include "forge/lib/output.h"

namespace forge {

constexpr int kParticleSize = 64;  // pixels, square

std::string SpriteMeshText();      // the ".x" quad, half size 0.8 x 0.8
Bytes ParticleDds();               // white, alpha falling off from the centre, uncompressed 32-bit DDS

// Writes data/sprite.x and data/particle_clot.dds under outDir.
bool MakeMeshFiles(const std::string& outDir, std::string& error);

}  // namespace forge
