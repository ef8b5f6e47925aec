// ZorTessela1, a source: a rotating cloud of particles that gravity centres pull about, drawn as
// glowing dots along the segments of the Voronoi diagram of the particles' projections. It reads no
// input pixels and writes output slot 0 itself, with no mix.
#pragma once

#include <cstddef>
#include <memory>

#include "effects/frame.h"
#include "effects/voronoi/particles.h"
#include "effects/voronoi/voronoi_builder.h"

namespace zor::voronoi {

struct Tessela1State {
    std::unique_ptr<VoronoiBuilder> pBuilder;
    ParticleCloud cloud;
};

// Parameter order of the plug-in; "Alpha Mode" and "FX Amount" are not used.
enum Tessela1Param : size_t {
    kT1DrawSwitch, kT1DotScale, kT1Density, kT1MagnetForce, kT1NumParticles, kT1AngleXStep, kT1AngleYStep,
    kT1AngleZStep, kT1StepMax, kT1TweenScale, kT1NumGravityCentres, kT1MagnetRadius, kT1AlphaMode, kT1FxAmount,
    kT1ParamCount
};

void setupTessela1(Tessela1State& state, const FrameFormat& format);
void releaseTessela1(Tessela1State& state);
void renderTessela1(Tessela1State& state, const FrameContext& ctx);

// "Draw Switch!" within [0.475, 0.525], both ends included, respawns the cloud on every frame.
bool inSpawnWindow(float drawSwitch);

}  // namespace zor::voronoi
