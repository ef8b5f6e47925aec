// --param: parsing NAME=VALUE and INDEX=VALUE, and resolving keys against a plug-in's names.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tools/param_args.h"
#include "tools/usage_error.h"

namespace ffhost::test {
namespace {

TEST(ParamArgs, ParsesKeyAndValue) {
    struct Case {
        const char* text;
        const char* key;
        float value;
    };
    // The split is at the last '=', so "a=b=0" gives key "a=b" and value 0, and the key is kept as
    // written: " Base " keeps both spaces.
    for (Case c : {Case{"FX Amount=0.5", "FX Amount", 0.5f}, Case{"3=1", "3", 1.0f}, Case{"Base=2.5", "Base", 2.5f},
                   Case{"Light X=-0.25", "Light X", -0.25f}, Case{"Draw Switch!=1e-3", "Draw Switch!", 1e-3f},
                   Case{"a=b=0", "a=b", 0.0f}, Case{" Base =0", " Base ", 0.0f}}) {
        const ParamArg arg = parseParamArg(c.text);
        EXPECT_EQ(arg.key, c.key) << c.text;
        EXPECT_EQ(arg.value, c.value) << c.text;
    }
    // NaN never equals itself, so EXPECT_EQ cannot check it; "nan" is accepted as a value and
    // checked with isnan instead.
    EXPECT_TRUE(std::isnan(parseParamArg("Base=nan").value));
}

TEST(ParamArgs, MalformedArgumentsAreRefused) {
    // Each throws UsageError: no '=', an empty key or value, text after the number, a space or '+'
    // before it, 1e99 beyond float range, or a comma as the decimal point.
    for (const char* text : {"FX Amount", "=0.5", "FX Amount=", "FX Amount=abc", "FX Amount=0.5x", "FX Amount= 0.5",
                             "FX Amount=+0.5", "FX Amount=1e99", "FX Amount=0,5"})
        EXPECT_THROW(parseParamArg(text), UsageError) << text;
}

TEST(ParamArgs, KeysResolveByNameOrIndex) {
    const std::vector<std::string> names = {"Bump Fade", "Light X", "Light Y", "Base", "FX Amount", ""};
    struct Case {
        const char* key;
        std::optional<uint32_t> index;  // nullopt: refused
    };
    // Names match only whole and with case, so "fx amount", "FX" and "Light" fail; a digit string
    // is an index below the six names, so "05" gives 5, "6" fails, and 4294967296, one past the
    // largest uint32_t, is refused.
    for (Case c :
         {Case{"FX Amount", 4}, Case{"Bump Fade", 0}, Case{"3", 3}, Case{"0", 0}, Case{"05", 5},
          Case{"6", std::nullopt}, Case{"4294967296", std::nullopt}, Case{"99999999999999999999", std::nullopt},
          Case{"fx amount", std::nullopt}, Case{"FX", std::nullopt}, Case{"FX Amount ", std::nullopt},
          Case{"-1", std::nullopt}, Case{"Light", std::nullopt}}) {
        if (c.index) {
            EXPECT_EQ(resolveParamKey(c.key, names), *c.index) << c.key;
        } else {
            EXPECT_THROW(resolveParamKey(c.key, names), UsageError) << c.key;
        }
    }
}

TEST(ParamArgs, RefusalsListTheParameters) {
    const std::vector<std::string> names = {"Density", "FX Amount"};
    // A misspelt name and an index past two names both fail with a message naming the key and
    // listing each parameter as its index, two spaces and its quoted name.
    for (const char* key : {"Densty", "2"}) {
        try {
            resolveParamKey(key, names);
            ADD_FAILURE() << key;
        } catch (const UsageError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(key), std::string::npos) << text;
            EXPECT_NE(text.find("0  \"Density\""), std::string::npos) << text;
            EXPECT_NE(text.find("1  \"FX Amount\""), std::string::npos) << text;
        }
    }
}

TEST(ParamArgs, AmbiguousNameNeedsAnIndex) {
    const std::vector<std::string> names = {"Density", "Density"};
    // Two parameters share the name, so the name alone is refused while an index still picks one.
    EXPECT_THROW(resolveParamKey("Density", names), UsageError);
    EXPECT_EQ(resolveParamKey("1", names), 1u);
}

TEST(ParamArgs, SettingsKeepOrderAndValues) {
    const std::vector<std::string> names = {"A", "B", "C"};
    // Settings come back in argument order and a repeated key is not merged: C is index 2 in
    // entries 0 and 2, each with its own value.
    const auto settings =
        resolveParamArgs({parseParamArg("C=0.25"), parseParamArg("0=2"), parseParamArg("C=0.75")}, names);
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[0].nIndex, 2u);
    EXPECT_EQ(settings[0].value, 0.25f);
    EXPECT_EQ(settings[1].nIndex, 0u);
    EXPECT_EQ(settings[1].value, 2.0f);
    EXPECT_EQ(settings[2].nIndex, 2u);
    EXPECT_EQ(settings[2].value, 0.75f);
}

}  // namespace
}  // namespace ffhost::test
