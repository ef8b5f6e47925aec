// What every plug-in reports through the information codes, read through the dispatcher bound to
// each plug-in's own tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/ZorCubes1/tables.h"
#include "plugins/ZorGlossy1/tables.h"
#include "plugins/ZorRelief1/tables.h"
#include "plugins/ZorRimLights1/tables.h"
#include "plugins/ZorRimLights2/tables.h"
#include "plugins/ZorRimLights3/tables.h"
#include "plugins/ZorTessela1/tables.h"
#include "plugins/ZorTessela2/tables.h"
#include "plugins/ZorTessela3/tables.h"
#include "tests/host/host_test_support.h"

namespace zor::test {
namespace {

// Lets dispatch be instantiated for any plug-in's tables. The state is empty and renderFrame only
// reports success, so the information and parameter codes are the only ones that answer with that
// plug-in's data.
template <const PluginTables& kTables>
struct CatalogueOnly {
    struct State {};
    static constexpr const PluginTables& tables = kTables;
    static bool renderFrame(State&, const FrameContext&) { return true; }
};

// An expected parameter: its name and its default, given as the raw bits of the float.
struct Param {
    const char* name;
    uint32_t defaultBits;
};

// One plug-in's expected answers. call is the entry point bound to that plug-in's tables.
struct Entry {
    PlugMainFn call;
    const char* name;
    const char* id;
    uint32_t type;
    uint32_t minor;
    const char* description;
    std::vector<Param> params;
    // One expected answer per capability index, queried in order starting from 0.
    std::vector<uint32_t> caps;  // indexes 0..22
};

// k1 and kHalf are the IEEE bit patterns of 1.0f and 0.5f, and k0 is that of 0.0f. They are
// compared as integers with what the default query returns.
const uint32_t k0 = 0, k1 = 0x3F800000, kHalf = 0x3F000000;
// The 23 capability answers shared by every entry except ZorTessela3, which lists its own.
const std::vector<uint32_t> kStandard = {0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 3,
                                         1, 2, 65535, 65535, 65535, 65535, 0};

// Gives each plug-in its own PlugMainFn, so the tests reach the dispatcher through a plain
// function pointer, as a host does.
template <const PluginTables& T>
PlugValue call(uint32_t code, PlugValue input, void* instance) {
    return dispatch<CatalogueOnly<T>>(code, input, instance);
}

// ZorTessela1 is the only entry with type 1, and ZorTessela3 ends with a seventh parameter whose
// name is empty.
std::vector<Entry> catalogue() {
    return {
        {call<kCubes1Tables>,
         "ZorCubes1",
         "wm01",
         0,
         910,
         "Input turned into voxels growing up or down, controllable height. TIP: preblur input for smoother output",
         {{"Voxel Height", 0x3F19999A}, {"Direction", k0}, {"Alpha Mode", k0}, {"FX Amount", k1}},
         kStandard},
        {call<kRimLights1Tables>,
         "ZorRimLights1",
         "wm02",
         0,
         892,
         "Show only edges, colored/enhanced",
         {{"Bump Fade", k1},
          {"Light X", kHalf},
          {"Light Y", kHalf},
          {"Alpha Mode", k0},
          {"Delay Switch", k0},
          {"FX Amount", k1}},
         kStandard},
        {call<kRimLights2Tables>,
         "ZorRimLights2",
         "wm03",
         0,
         894,
         "Show only edges, colored/enhanced, thicker edges",
         {{"Bump Fade", k1},
          {"Light X", kHalf},
          {"Light Y", kHalf},
          {"Base", 0x3E75C28F},
          {"BumpMul", k1},
          {"Alpha Mode", k0},
          {"Delay Switch", k0},
          {"FX Amount", k1}},
         kStandard},
        {call<kRimLights3Tables>,
         "ZorRimLights3",
         "wm04",
         0,
         894,
         "Show only edges, colored/enhanced, thickest edges",
         {{"Bump Fade", k1},
          {"OffsetX", 0x3E051EB8},
          {"OffsetY", 0x3EF0A3D7},
          {"Plus Minus", kHalf},
          {"BumpMul", 0x3F4CCCCD},
          {"Alpha Mode", k0},
          {"Delay Switch", k0},
          {"FX Amount", k1}},
         kStandard},
        {call<kGlossy1Tables>,
         "ZorGlossy1",
         "wm05",
         0,
         884,
         "Input turned into a bumpmap with a lightsource",
         {{"Blend", k1}, {"Light X", kHalf}, {"Light Y", kHalf}, {"Base", kHalf}, {"BumpMul", kHalf}},
         kStandard},
        {call<kRelief1Tables>,
         "ZorRelief1",
         "wm06",
         0,
         910,
         "Input resulting in embossed grayscale; 8 light-angles, fade, etc.",
         {{"FX Amount", k1}, {"Direction", k1}},
         kStandard},
        {call<kTessela1Tables>,
         "ZorTessela1",
         "wn01",
         1,
         910,
         "Source plugin: Growing simple Voronoi pattern generation",
         {{"Draw Switch!", k0},
          {"Dot Scale", 0x3EB33333},
          {"Density", 0x3F59999A},
          {"Magnet Force", 0x3F0CCCCD},
          {"Num Particles", 0x3E800000},
          {"Angle X Step", 0x3F333333},
          {"Angle Y Step", 0x3ECCCCCD},
          {"Angle Z Step", 0x3F19999A},
          {"Step Max", kHalf},
          {"Tween Scale", 0x3DCCCCCD},
          {"Num GravityCtrs", 0x3F19999A},
          {"Magnet Radius", 0x3DCCCCCD},
          {"Alpha Mode", k0},
          {"FX Amount", k1}},
         kStandard},
        {call<kTessela2Tables>,
         "ZorTessela2",
         "wn02",
         0,
         940,
         "Input turned into Voronoi patterns, experimental",
         {{"Density", 0x3E3851EC}, {"Range", 0x3DE147AE}, {"Noise", 0x3E4CCCCD}, {"Alpha Mode", k0}, {"FX Amount", k1}},
         kStandard},
        {call<kTessela3Tables>,
         "ZorTessela3",
         "wn03",
         0,
         958,
         "Input turned into Voronoi patterns, experimental",
         {{"Density", 0x3ECCCCCD},
          {"Source Value", 0x3F19999A},
          {"Source Range", 0x3E4CCCCD},
          {"Noise Step", 0x3E4CCCCD},
          {"Anim Fade", k1},
          {"FX Amount", k1},
          {"", k0}},
         {0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
    };
}

// Walks every information code for each plug-in, passing no instance throughout.
TEST(Catalogue, EveryPluginReportsItsEntry) {
    for (const Entry& e : catalogue()) {
        SCOPED_TRACE(e.name);
        auto* info = static_cast<const PluginInfoRecord*>(e.call(kQueryPluginInfo, plugInt(0), nullptr).svalue);
        std::string name(e.name);
        // The name field is read as exactly 16 bytes, so the expected name is padded with NULs to
        // 16 and compared over all 16 bytes. This also catches stray bytes after the name.
        name.resize(16, '\0');
        EXPECT_EQ(std::string(info->acPluginName, 16), name);
        EXPECT_EQ(std::string(info->acUniqueId, 4), e.id);
        EXPECT_EQ(info->nPluginType, e.type);
        EXPECT_EQ(info->nApiMajor, 1u);
        auto* ext = static_cast<const PluginExtInfoRecord*>(e.call(kQueryExtendedInfo, plugInt(0), nullptr).svalue);
        EXPECT_EQ(ext->nVersionMajor, 3u);
        EXPECT_EQ(ext->nVersionMinor, e.minor);
        EXPECT_STREQ(ext->pszDescription, e.description);
        // The about text is built from the name and the minor version, for example "ZorCubes1
        // version 3.910".
        EXPECT_EQ(std::string(ext->pszAbout), std::string(e.name) + " version 3." + std::to_string(e.minor));
        // ASSERT, so that a wrong count ends this plug-in's checks before the loop below queries
        // indexes by the expected list.
        ASSERT_EQ(e.call(kCountParameters, plugInt(0), nullptr).ivalue, e.params.size());
        for (uint32_t i = 0; i < e.params.size(); ++i) {
            auto* pname = static_cast<const char*>(e.call(kQueryParameterName, plugInt(i), nullptr).svalue);
            std::string padded(e.params[i].name);
            padded.resize(16, '\0');
            EXPECT_EQ(std::string(pname, 16), padded) << i;
            EXPECT_EQ(e.call(kQueryParameterDefault, plugInt(i), nullptr).ivalue, e.params[i].defaultBits) << i;
            EXPECT_EQ(e.call(kQueryParameterType, plugInt(i), nullptr).ivalue, 10u);
        }
        for (uint32_t i = 0; i < e.caps.size(); ++i)
            EXPECT_EQ(e.call(kQueryCapability, plugInt(i), nullptr).ivalue, e.caps[i]) << "capability " << i;
    }
}

// Opens each plug-in at depth 1 and depth 2 and checks that every parameter reads back its
// default. It then renders one frame and releases the instance, and both steps must succeed.
TEST(Catalogue, InstancesStartAtEachPluginsDefaults) {
    for (const Entry& e : catalogue()) {
        SCOPED_TRACE(e.name);
        for (uint32_t depth : {1u, 2u}) {
            PluginInstance instance(e.call, 6, 4, depth);
            ASSERT_TRUE(instance.ok());
            for (uint32_t i = 0; i < e.params.size(); ++i)
                EXPECT_EQ(instance.call(kReadParameter, plugInt(i)).ivalue, e.params[i].defaultBits);
            // Depth 2 frames carry four bytes per pixel and depth 1 frames three, so a 6 x 4 frame
            // is 96 or 72 bytes, every byte set to 9.
            std::vector<uint8_t> frame(6 * 4 * (depth == 2 ? 4 : 3), 9);
            EXPECT_EQ(instance.processFrame(frame), kPlugSuccess);
            EXPECT_EQ(instance.release(), kPlugSuccess);
        }
    }
}

}  // namespace
}  // namespace zor::test
