#include "effects/voronoi/tessela1.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "effects/voronoi/glow_dots.h"
#include "effects/voronoi/param_guard.h"

namespace zor::voronoi {

void setupTessela1(Tessela1State& state, const FrameFormat&) {
    setupParticleCloud(state.cloud);
    state.pBuilder = std::make_unique<VoronoiBuilder>();
}

void releaseTessela1(Tessela1State& state) {
    state.cloud = ParticleCloud{};
    if (state.pBuilder) {
        state.pBuilder->reset();
        state.pBuilder.reset();
    }
}

namespace {

// Within the box, with a pixel to spare for rounding in the clip; false for NaN.
bool insideBox(float x, float y, float halfWidth, float halfHeight) {
    return std::fabs(x) <= halfWidth + 1.0f && std::fabs(y) <= halfHeight + 1.0f;
}

}  // namespace

bool inSpawnWindow(float drawSwitch) { return drawSwitch >= 0.475f && drawSwitch <= 0.525f; }

void renderTessela1(Tessela1State& state, const FrameContext& ctx) {
    float p[kT1ParamCount];
    readParams(ctx.params, p);
    const ImageView& out = ctx.output;
    // The whole body runs on the calling thread; only the builder forks its own loops.
    if (out.byteCount() > 0) std::memset(out.pPixels, 0, out.byteCount());

    ParticleCloud& cloud = state.cloud;
    const float direction = p[kT1DrawSwitch] < 0.5f ? -1.0f : 1.0f;
    const Tessela1Param angleSteps[3] = {kT1AngleXStep, kT1AngleYStep, kT1AngleZStep};
    for (int axis = 0; axis < 3; ++axis) cloud.aRotation[axis] = direction * rotationStep(p[angleSteps[axis]]);

    if (inSpawnWindow(p[kT1DrawSwitch]) || !cloud.fSpawned) {
        spawnParticles(cloud, p[kT1NumParticles], p[kT1NumGravityCentres], out.nWidth, out.nHeight);
    } else {
        stepParticles(cloud, p[kT1MagnetForce], p[kT1MagnetRadius], p[kT1StepMax]);
    }
    rotateParticles(cloud);

    const float halfWidth = float(out.nWidth) * 0.5f;
    const float halfHeight = float(out.nHeight) * 0.5f;
    // No reset before generate: the builder keeps its working memory from frame to frame.
    state.pBuilder->generate(cloud.pProjectedX.get(), cloud.pProjectedY.get(), cloud.nParticles,
                             float(out.nWidth) * -0.5f, halfWidth, float(out.nHeight) * -0.5f, halfHeight, 0.0f, 1);

    const GlowDotSettings settings = glowDotSettings(p[kT1Density], p[kT1DotScale], p[kT1TweenScale]);
    float x1, y1, x2, y2;
    state.pBuilder->startSegmentWalk();
    while (state.pBuilder->nextSegment(x1, y1, x2, y2)) {
        // The builder clips every segment to the box; a segment from coincident sites may carry
        // coordinates that are not numbers, and one that is not inside the box is skipped.
        if (!insideBox(x1, y1, halfWidth, halfHeight) || !insideBox(x2, y2, halfWidth, halfHeight)) continue;
        stampGlowDots(out, x1, y1, x2, y2, settings);
    }
}

}  // namespace zor::voronoi
