// The particle cloud: counts, angles, the spawn's draws, the gravity step and the rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "effects/voronoi/particles.h"
#include "host/crt_rand.h"

namespace zor::voronoi {
namespace {

TEST(Particles, CountsFromTheirParameters) {
    struct Case {
        float value;
        // For 0.25, 0.25 * 399 + 1 = 100.75 truncates to 100 particles and trunc(0.25 * 127) + 1 =
        // 32 centres; for 0.6, 240.4 gives 240 and 76.2 gives 77; value 0 still gives one of each.
        int32_t particles, centres;
    } cases[] = {{0.25f, 100, 32}, {0.6f, 240, 77}, {1.0f, 400, 128}, {0.0f, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(particleCount(c.value), c.particles) << c.value;
        EXPECT_EQ(gravityCentreCount(c.value), c.centres) << c.value;
    }
}

TEST(Particles, AngleStepsRunFromMinusToPlusOneDegree) {
    struct Case {
        float step;
        double degrees;
    } cases[] = {{0.7f, 0.4}, {0.4f, -0.2}, {0.6f, 0.2}, {0.5f, 0.0}, {0.0f, -1.0}, {1.0f, 1.0}};
    for (const Case& c : cases) {
        const float angle = rotationStep(c.step);
        // (step - 0.5) times 4 pi / 360 radians: 0.7 gives 0.2 * 4 pi / 360, which is 0.4 degrees,
        // and steps 0 and 1 give -1 and +1 degrees.
        EXPECT_EQ(angle, float(double(c.step - 0.5f) * 12.566370614359172 / 360.0));
        EXPECT_NEAR(angle * 180.0 / std::numbers::pi, c.degrees, 1e-6) << c.step;
    }
}

TEST(Particles, SpawnDrawsEveryParticleBeforeTheCentres) {
    resetCrtRand();
    // 15 particle draws, 9 centre draws and one more that only checks nothing else was drawn.
    std::vector<int> draws(3 * 5 + 3 * 3 + 1);
    for (int& d : draws) d = crtRand();
    // Resetting again makes spawnParticles see the same 25 values recorded above.
    resetCrtRand();
    ParticleCloud cloud;
    setupParticleCloud(cloud);
    // 5 particles (trunc(0.011 * 399 + 1)), 3 centres (trunc(0.016 * 127) + 1); the frame 40 x 30
    // spreads the centres over M = 40 around the origin.
    spawnParticles(cloud, 0.011f, 0.016f, 40, 30);
    ASSERT_EQ(cloud.nParticles, 5);
    ASSERT_EQ(cloud.nCentres, 3);
    EXPECT_TRUE(cloud.fSpawned);
    for (int i = 0; i < 5; ++i) {
        // Each particle takes three consecutive draws, x then y then z, each mapped into -500..499
        // by % 1000 - 500.
        const float x = float(draws[size_t(3 * i)] % 1000 - 500);
        const float y = float(draws[size_t(3 * i + 1)] % 1000 - 500);
        const float z = float(draws[size_t(3 * i + 2)] % 1000 - 500);
        const ParticlePosition& p = cloud.pParticlePos[i];
        // The draw scaled to length 30; the sum is grouped as (x*x + y*y) + z*z so the float
        // result can be compared exactly.
        const float scale = 30.0f / std::sqrt((x * x + y * y) + z * z);
        EXPECT_EQ(p.x, x * scale);
        EXPECT_EQ(p.y, y * scale);
        EXPECT_EQ(p.z, z * scale);
        EXPECT_EQ(p.w, 1.0f);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 30.0, 1e-4);
        // The starting velocity is 1% of the position; only x and z are checked.
        EXPECT_EQ(cloud.pParticleVel[i].x, p.x * 0.01f);
        EXPECT_EQ(cloud.pParticleVel[i].z, p.z * 0.01f);
    }
    for (int j = 0; j < 3; ++j) {
        const GravityCentre& c = cloud.pCentres[j];
        // Centres take draws from index 15 on, after all particle draws, each coordinate % 40
        // minus half of 40.
        EXPECT_EQ(c.x, float(draws[size_t(15 + 3 * j)] % 40) - 20.0f);
        EXPECT_EQ(c.y, float(draws[size_t(15 + 3 * j + 1)] % 40) - 20.0f);
        EXPECT_EQ(c.z, float(draws[size_t(15 + 3 * j + 2)] % 40) - 20.0f);
    }
    EXPECT_EQ(crtRand(), draws[24]) << "three draws per particle and per centre, no more";
}

TEST(Particles, SpawnOfAnOddSpreadKeepsTheHalfUntruncated) {
    resetCrtRand();
    // The fourth draw: the single particle uses the first three before the centre's x.
    const int a = [] { for (int i = 0; i < 3; ++i) crtRand(); return crtRand(); }();
    resetCrtRand();
    ParticleCloud cloud;
    setupParticleCloud(cloud);
    spawnParticles(cloud, 0.0f, 0.0f, 7, 3);  // one particle, one centre, M = 7, half = 3.5
    // A % 7 lies in 0..6, so subtracting 3.5 gives -3.5..2.5, where an integer half would have
    // given 3.
    EXPECT_EQ(cloud.pCentres[0].x, float(a % 7) - 3.5f);
}

TEST(Particles, ADirectionlessDrawStaysAtTheOrigin) {
    // A zero vector has no direction; the expected result is the origin, not a NaN from scaling by
    // 30 / 0.
    const ParticlePosition p = spherePoint(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(p.w, 1.0f);
    // Length 500 along x alone, so scaling to radius 30 gives exactly -30.
    const ParticlePosition q = spherePoint(-500.0f, 0.0f, 0.0f);
    EXPECT_EQ(q.x, -30.0f);
}

TEST(Particles, StepPullsTowardEveryCentreWithinTheVelocityLimit) {
    struct Case {
        float px, vx;            // particle on the x axis, at rest in y and z
        float cx;                // one centre on the x axis
        float force, radius, stepMax;
        float expectedV;
    } cases[] = {
        // r = 10: k = (-150 / 1000) * 0.1 = -0.015, acc = 10 * k, v = 0 - acc.
        {0, 0, 10, 0.5f, 0.5f, 1.0f, (-150.0f / 1000.0f) * 0.1f * -10.0f},
        {0, 0, -10, 0.5f, 0.5f, 1.0f, (-150.0f / 1000.0f) * 0.1f * 10.0f},
        // Limited to stepMax * 30.
        {0, 0, 10, 0.5f, 0.5f, 0.001f, 0.001f * 30.0f},
        {0, -50, 10, 0.5f, 0.5f, 0.5f, -15.0f},
        // r below 1 counts as 1: k = -300 * 0.2.
        {0, 0, 0.5f, 1.0f, 0.1f, 1.0f, -((-300.0f / 1.0f) * (0.2f * 0.1f) * 0.5f)},
    };
    for (const Case& c : cases) {
        ParticleCloud cloud;
        setupParticleCloud(cloud);
        cloud.nParticles = 1;
        cloud.nCentres = 1;
        // After setupParticleCloud, the counts are cut to one so the step only sees these
        // hand-placed entries.
        cloud.pParticlePos[0] = ParticlePosition{c.px, 0, 0, 1};
        cloud.pParticleVel[0] = ParticleVelocity{c.vx, 0, 0};
        cloud.pCentres[0] = GravityCentre{c.cx, 0, 0};
        // In the fourth case vx starts at -50; the pull of +0.15 leaves -49.85, clamped to 0.5 *
        // 30 = -15 with its sign kept.
        stepParticles(cloud, c.force, c.radius, c.stepMax);
        EXPECT_FLOAT_EQ(cloud.pParticleVel[0].x, c.expectedV) << c.cx;
        // The position moves by the new velocity within the same step, and w is expected to become
        // 0.1.
        EXPECT_EQ(cloud.pParticlePos[0].x, c.px + cloud.pParticleVel[0].x);
        EXPECT_EQ(cloud.pParticlePos[0].w, 0.1f);
        EXPECT_EQ(cloud.pParticleVel[0].y, 0.0f);
    }
}

TEST(Particles, StepSumsThePullOfAllCentres) {
    ParticleCloud cloud;
    setupParticleCloud(cloud);
    cloud.nParticles = 2;
    cloud.nCentres = 2;
    cloud.pParticlePos[0] = ParticlePosition{0, 0, 0, 1};
    cloud.pParticlePos[1] = ParticlePosition{0, 5, 0, 1};
    // Particle 0 sits midway between centres at x = 10 and x = -10; particle 1 is 5 above that
    // midpoint, so the x pulls cancel and both pull it down in y.
    cloud.pParticleVel[0] = cloud.pParticleVel[1] = ParticleVelocity{0, 0, 0};
    cloud.pCentres[0] = GravityCentre{10, 0, 0};
    cloud.pCentres[1] = GravityCentre{-10, 0, 0};
    stepParticles(cloud, 0.5f, 0.5f, 1.0f);
    EXPECT_EQ(cloud.pParticleVel[0].x, 0.0f) << "equal pulls cancel";
    EXPECT_LT(cloud.pParticleVel[1].y, 0.0f) << "both centres pull toward y = 0";
    EXPECT_EQ(cloud.pParticleVel[1].x, 0.0f);
}

TEST(Particles, RotationRunsAboutXThenYThenZAndAccumulates) {
    ParticleCloud cloud;
    setupParticleCloud(cloud);
    cloud.nParticles = 3;
    cloud.pParticlePos[0] = ParticlePosition{0, 1, 0, 1};
    cloud.pParticlePos[1] = ParticlePosition{1, 0, 0, 1};
    cloud.pParticlePos[2] = ParticlePosition{0, 0, 1, 1};
    const float ax = 0.3f, ay = -0.2f, az = 0.5f;
    cloud.aRotation[0] = ax;
    cloud.aRotation[1] = ay;
    cloud.aRotation[2] = az;
    rotateParticles(cloud);
    const double sx = std::sin(ax), cx = std::cos(ax), sy = std::sin(ay), cy = std::cos(ay);
    const double sz = std::sin(az), cz = std::cos(az);
    // (0, 1, 0): about x -> (0, cx, sx); about y -> (sy sx, cx, cy sx); about z.
    EXPECT_NEAR(cloud.pParticlePos[0].x, cz * sy * sx - sz * cx, 1e-6);
    EXPECT_NEAR(cloud.pParticlePos[0].y, sz * sy * sx + cz * cx, 1e-6);
    EXPECT_NEAR(cloud.pParticlePos[0].z, cy * sx, 1e-6);
    // (1, 0, 0): about y -> (cy, 0, -sy); about z -> (cz cy, sz cy, -sy).
    EXPECT_NEAR(cloud.pParticlePos[1].x, cz * cy, 1e-6);
    EXPECT_NEAR(cloud.pParticlePos[1].y, sz * cy, 1e-6);
    EXPECT_NEAR(cloud.pParticlePos[1].z, -sy, 1e-6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cloud.pProjectedX[i], cloud.pParticlePos[i].x);
        // The projected arrays hold the rotated x and y unchanged.
        EXPECT_EQ(cloud.pProjectedY[i], cloud.pParticlePos[i].y);
    }
    // A second frame turns further: about z alone, twice 0.5 is 1.0.
    cloud.aRotation[0] = cloud.aRotation[1] = 0.0f;
    // Only particle 0 is rotated now, reset to (1, 0, 0), with only aRotation[2] = 0.5 left
    // nonzero.
    cloud.nParticles = 1;
    cloud.pParticlePos[0] = ParticlePosition{1, 0, 0, 1};
    rotateParticles(cloud);
    rotateParticles(cloud);
    // cos 1 and sin 1: the unit x vector turned by 1 radian in the x-y plane.
    EXPECT_NEAR(cloud.pParticlePos[0].x, std::cos(1.0), 1e-6);
    EXPECT_NEAR(cloud.pParticlePos[0].y, std::sin(1.0), 1e-6);
}

}  // namespace
}  // namespace zor::voronoi
