#include "host/whatunit/whatunit.h"

#include "testing/platform_test.h"

namespace marquent {
namespace {

using WhatunitTest = PlatformTest;

TEST_F(WhatunitTest, TheLongestIdentifierDecidesAndTheRestIsLeftAlone) {
    WriteFile("units/site.unit", R"(
unit example.99
    Class family
    Colour grey
unit nowhere.1
    Class lost
unit example.99.2
    Class "a long name"
    Size too many words
unit hsTalusSwitch
    SwitchType 9
)");
    const struct {
        snmp::Oid below;
        const char* attribute;
        const char* value;
    } cases[] = {
        {{99}, "Class", "family"},          {{99, 20, 1}, "Class", "family"},
        {{99, 2, 7}, "Class", "a long "},   {{99, 2}, "Colour", "unset"},
        {{99, 2}, "Size", "unset"},         {{98}, "Class", "unset"},
        {{40, 1, 2, 2}, "SwitchType", "9"}, {{40, 1, 2, 3}, "SwitchType", "3"},
    };
    for (const auto& c : cases) {
        char value[8] = "unset";
        vGetDeviceAttribute(snmp::Oid{1, 3, 6, 1, 4, 1, 32473} + c.below, c.attribute, value);
        EXPECT_STREQ(value, c.value) << c.below.ToString() << " " << c.attribute;
    }
}

}  // namespace
}  // namespace marquent
