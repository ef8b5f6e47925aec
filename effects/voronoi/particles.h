// ZorTessela1's particle cloud: up to 400 particles in three dimensions that up to 128 gravity
// centres pull toward them. Each frame the cloud is either spawned afresh or moved one step, then
// rotated about the three axes and projected onto the frame plane (z dropped). Particle space has
// its origin at the frame centre; x runs along a row, y down the rows in memory order.
#pragma once

#include <cstdint>
#include <memory>

namespace zor::voronoi {

inline constexpr int32_t kMaxParticles = 400;
inline constexpr int32_t kMaxGravityCentres = 128;

struct GravityCentre {
    float x, y, z;
};

// The particle record holds four floats, 16 bytes a particle. w is kept with it: set to 1 at a
// spawn and to 0.1 by every step; nothing reads it.
struct ParticlePosition {
    float x, y, z, w;
};
static_assert(sizeof(ParticlePosition) == 16);

struct ParticleVelocity {
    float x, y, z;
};

// The arrays have their full capacity from set-up on; the counts select a prefix.
struct ParticleCloud {
    bool fSpawned = false;
    std::unique_ptr<GravityCentre[]> pCentres;
    int32_t nCentres = kMaxGravityCentres;
    std::unique_ptr<ParticlePosition[]> pParticlePos;
    std::unique_ptr<ParticleVelocity[]> pParticleVel;
    std::unique_ptr<float[]> pProjectedX;
    std::unique_ptr<float[]> pProjectedY;
    int32_t nParticles = kMaxParticles;
    float aRotation[3] = {0.0f, 0.0f, 0.0f};
};

// Allocates the arrays (centres and positions zeroed) and sets the counts to their capacities.
void setupParticleCloud(ParticleCloud& cloud);

// The per-frame angle of one axis from its "Angle ? Step" value: (step - 0.5) * 4pi / 360, the
// subtraction in floats, the product and quotient in double precision; -1 .. +1 degree.
float rotationStep(float angleStep);

// Particle counts from the parameters: trunc(value * 399 + 1) and trunc(value * 127) + 1.
int32_t particleCount(float numParticles);
int32_t gravityCentreCount(float numGravityCentres);

// The point (x, y, z) pushed out to the sphere of radius 30 around the origin, w = 1.
ParticlePosition spherePoint(float x, float y, float z);

// A fresh cloud: nParticles points on the sphere of radius 30 with velocities of 1/100 of their
// positions, then nCentres centres spread over max(width, height) around the origin; three draws
// per particle (x, y, z), then three per centre.
void spawnParticles(ParticleCloud& cloud, float numParticles, float numGravityCentres, uint32_t width,
                    uint32_t height);

// One step: every centre pulls every particle with 300 * magnetForce * 0.2 * magnetRadius / r^2
// (r at least 1); velocities are limited to +-stepMax * 30 per axis.
void stepParticles(ParticleCloud& cloud, float magnetForce, float magnetRadius, float stepMax);

// Rotates the particles by aRotation about x, then y, then z (the rotation accumulates over
// frames), and projects them: pProjectedX / pProjectedY take the rotated x and y.
void rotateParticles(ParticleCloud& cloud);

}  // namespace zor::voronoi
