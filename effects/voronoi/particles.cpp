/*
 * Keeps a cloud of particles pulled by gravity centres and turned by three angles, all held in one
 * ParticleCloud. setupParticleCloud allocates the arrays at their maximum size; spawnParticles
 * then sets the counts, puts the particles on a sphere of radius 30 and scatters the centres
 * through a cube as wide as the frame's larger side. stepParticles moves the particles under the
 * centres' pull, and rotateParticles turns them in place and fills the projected arrays.
 */
#include "effects/voronoi/particles.h"

#include <algorithm>
#include <cmath>

#include "host/crt_rand.h"

namespace zor::voronoi {

// Counts start at the array maxima; fSpawned stays false until spawnParticles runs.
void setupParticleCloud(ParticleCloud& cloud) {
    cloud.fSpawned = false;
    cloud.pCentres = std::make_unique<GravityCentre[]>(kMaxGravityCentres);
    cloud.nCentres = kMaxGravityCentres;
    cloud.pParticlePos = std::make_unique<ParticlePosition[]>(kMaxParticles);
    cloud.nParticles = kMaxParticles;
    cloud.pProjectedX = std::make_unique<float[]>(kMaxParticles);
    cloud.pProjectedY = std::make_unique<float[]>(kMaxParticles);
    cloud.pParticleVel = std::make_unique<ParticleVelocity[]>(kMaxParticles);
    cloud.aRotation[0] = cloud.aRotation[1] = cloud.aRotation[2] = 0.0f;
}

// The result is (angleStep - 0.5) * 4π / 360 radians: 0.5 gives no turn, 1 gives one degree, and 0
// gives one degree the other way.
float rotationStep(float angleStep) {
    const float centred = angleStep - 0.5f;
    return static_cast<float>(static_cast<double>(centred) * 12.566370614359172 / 360.0);
}

// 0 gives 1 particle and 1 gives 400, before the clamp.
int32_t particleCount(float numParticles) {
    return std::clamp(static_cast<int32_t>(numParticles * 399.0f + 1.0f), 1, kMaxParticles);
}

// 0 gives 1 centre, 0.5 gives trunc(63.5) + 1 = 64, and 1 gives 128, before the clamp.
int32_t gravityCentreCount(float numGravityCentres) {
    return std::clamp(static_cast<int32_t>(numGravityCentres * 127.0f) + 1, 1, kMaxGravityCentres);
}

ParticlePosition spherePoint(float x, float y, float z) {
    const float lengthSquared = (x * x + y * y) + z * z;
    // Three draws of 500 give no direction to push out to the sphere: such a particle stays at
    // the origin (and, with a velocity of 1/100 of its position, at rest) until the centres pull it.
    if (!(lengthSquared > 0.0f)) return ParticlePosition{0.0f, 0.0f, 0.0f, 1.0f};
    // A draw of (3, 0, 4) has length 5, so a scale of 6 puts it at (18, 0, 24).
    const float scale = 30.0f / std::sqrt(lengthSquared);
    return ParticlePosition{x * scale, y * scale, z * scale, 1.0f};
}

namespace {

float drawCoordinate() { return static_cast<float>(crtRand() % 1000 - 500); }

}  // namespace

void spawnParticles(ParticleCloud& cloud, float numParticles, float numGravityCentres, uint32_t width,
                    uint32_t height) {
    cloud.fSpawned = true;
    cloud.nParticles = particleCount(numParticles);
    cloud.nCentres = gravityCentreCount(numGravityCentres);
    // The draws run x, y, z for each particle, then three for each centre; reordering them changes
    // the layout.
    for (int32_t i = 0; i < cloud.nParticles; ++i) {
        const float x = drawCoordinate();
        const float y = drawCoordinate();
        const float z = drawCoordinate();
        const ParticlePosition& p = cloud.pParticlePos[i] = spherePoint(x, y, z);
        cloud.pParticleVel[i] = ParticleVelocity{p.x * 0.01f, p.y * 0.01f, p.z * 0.01f};
    }
    const uint32_t spread = std::max(width, height);
    const float half = static_cast<float>(spread) * 0.5f;
    for (int32_t j = 0; j < cloud.nCentres; ++j) {
        const uint32_t a = static_cast<uint32_t>(crtRand());
        const uint32_t b = static_cast<uint32_t>(crtRand());
        const uint32_t c = static_cast<uint32_t>(crtRand());
        // A frame of no pixels has no spread: its centres sit at the origin.
        auto place = [spread, half](uint32_t r) {
            // A spread of 640 puts each coordinate in -320..319.
            return spread > 0 ? static_cast<float>(r % spread) - half : 0.0f;
        };
        cloud.pCentres[j] = GravityCentre{place(a), place(b), place(c)};
    }
}

void stepParticles(ParticleCloud& cloud, float magnetForce, float magnetRadius, float stepMax) {
    // The pull is negative for a positive Magnet Force and is subtracted from the velocity below,
    // so a particle moves toward each centre.
    const float pull = -300.0f * magnetForce;
    const float radiusScale = 0.2f * magnetRadius;
    // Each velocity component is clamped to ±30 * Step Max; a Step Max of 0 holds the particles
    // still.
    const float limit = stepMax * 30.0f;
    const GravityCentre* centres = cloud.pCentres.get();
    for (int32_t i = 0; i < cloud.nParticles; ++i) {
        ParticlePosition& p = cloud.pParticlePos[i];
        ParticleVelocity& v = cloud.pParticleVel[i];
        float ax = 0.0f, ay = 0.0f, az = 0.0f;
        for (int32_t j = 0; j < cloud.nCentres; ++j) {
            const float dx = centres[j].x - p.x;
            const float dy = centres[j].y - p.y;
            const float dz = centres[j].z - p.z;
            float r = std::sqrt((dx * dx + dy * dy) + dz * dz);
            // A distance under 1 counts as 1, so a particle close to a centre gets a bounded pull
            // rather than a near division by zero.
            if (r < 1.0f) r = 1.0f;
            const float k = (pull / (r * r * r)) * radiusScale;
            ax = ax + dx * k;
            ay = ay + dy * k;
            az = az + dz * k;
        }
        p.w = 0.1f;
        auto limited = [limit](float value) {
            if (value > limit) value = limit;
            if (value < -limit) value = -limit;
            return value;
        };
        v.x = limited(v.x - ax);
        v.y = limited(v.y - ay);
        v.z = limited(v.z - az);
        // The position moves by the velocity already updated above.
        p.x = p.x + v.x;
        p.y = p.y + v.y;
        p.z = p.z + v.z;
    }
}

// Turns about x, then y, then z by the three angles; the positions are overwritten, so repeated
// calls compound the turn.
void rotateParticles(ParticleCloud& cloud) {
    const float sX = std::sin(cloud.aRotation[0]), cX = std::cos(cloud.aRotation[0]);
    const float sY = std::sin(cloud.aRotation[1]), cY = std::cos(cloud.aRotation[1]);
    const float sZ = std::sin(cloud.aRotation[2]), cZ = std::cos(cloud.aRotation[2]);
    for (int32_t i = 0; i < cloud.nParticles; ++i) {
        ParticlePosition& p = cloud.pParticlePos[i];
        const float y1 = cX * p.y - sX * p.z;
        const float z1 = sX * p.y + cX * p.z;
        const float x2 = cY * p.x + sY * z1;
        const float z2 = cY * z1 - sY * p.x;
        const float x3 = cZ * x2 - sZ * y1;
        const float y3 = sZ * x2 + cZ * y1;
        p.x = x3;
        p.y = y3;
        p.z = z2;
        // The projection drops z.
        cloud.pProjectedX[i] = x3;
        cloud.pProjectedY[i] = y3;
    }
}

}  // namespace zor::voronoi
