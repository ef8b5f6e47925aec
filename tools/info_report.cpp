/*
 * Formats a PluginDescription as the --info text: the header fields, a parameter table and the
 * capability list.
 */
#include "tools/info_report.h"

#include <cstdio>

namespace ffhost {
namespace {

struct CapabilityName {
    uint32_t nIndex;
    const char* name;
};

// The capability indexes that carry a meaning in the host interface.
constexpr CapabilityName kCapabilityNames[] = {
    {0, "16-bit video"},      {1, "24-bit video"},      {2, "32-bit video"},      {3, "processFrameCopy"},
    {10, "min input frames"}, {11, "max input frames"}, {15, "copy or in place"},
};

std::string formatFloat(float value) {
    char text[64];
    // %g keeps short values short: 0.5 prints as 0.5 and 0.00001 as 1e-05.
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string padRight(std::string text, size_t width) {
    // Never truncates, so a text longer than its column pushes the next column to the right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

void printInfo(std::ostream& out, const PluginDescription& d, const std::vector<std::string>& displayTexts) {
    // Plug-in type 0 is shown as effect and 1 as source; any other type is shown as unknown, with
    // its number.
    out << "Name:         " << d.name << "\n"
        << "Identifier:   " << d.uniqueId << "\n"
        << "Type:         " << (d.nPluginType == 0 ? "effect" : d.nPluginType == 1 ? "source" : "unknown") << " ("
        << d.nPluginType << ")\n"
        << "Interface:    " << d.nApiMajor << "." << d.nApiMinor << "\n"
        << "Version:      " << d.nVersionMajor << "." << d.nVersionMinor << "\n"
        << "Description:  " << d.description << "\n"
        << "About:        " << d.about << "\n"
        << "Parameters:   " << d.params.size() << "\n";
    out << "  index  " << padRight("name", 18) << padRight("default", 11) << padRight("display", 12) << "type\n";
    for (size_t i = 0; i < d.params.size(); ++i) {
        const ParameterInfo& p = d.params[i];
        const std::string index = std::to_string(i);
        // Right-aligns the index in five columns, so index 12 gets three spaces before it. A
        // parameter with no display text, as when displayTexts is empty, shows "-".
        out << "  " << std::string(index.size() < 5 ? 5 - index.size() : 0, ' ') << index << "  "
            << padRight("\"" + p.name + "\"", 18) << padRight(formatFloat(p.flDefault), 11)
            << padRight(i < displayTexts.size() ? displayTexts[i] : "-", 12) << p.nType << "\n";
    }
    out << "Capabilities:\n";
    // A capability name is printed only when its index lies within the queried caps.
    for (const CapabilityName& c : kCapabilityNames)
        if (c.nIndex < d.caps.size()) out << "  " << padRight(c.name, 18) << d.caps[c.nIndex] << "\n";
    out << "  all (0.." << d.caps.size() - 1 << "):";
    // Then every queried capability value follows, in index order.
    for (uint32_t v : d.caps) out << " " << v;
    out << "\n";
}

}  // namespace ffhost
