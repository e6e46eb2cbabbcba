// The manifest embedded in both programs: what it asks of the system, and its version, which
// must be the version resource's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProcessInspection.h"
#include "ProgramPath.h"

namespace {

// The first tag <name ...> (name followed by a space or '>') from position `from`.
size_t FindTag(const std::string& xml, const std::string& name, size_t from = 0) {
    // The character after the name decides, since a longer name can begin the same way: looking
    // for dpiAware, the search meets <dpiAwareness>, sees 'n' and moves on. Closing tags do not
    // match because of their slash.
    for (size_t at = xml.find("<" + name, from); at != std::string::npos;
         at = xml.find("<" + name, at + 1)) {
        const char next = xml[at + 1 + name.size()];
        if (next == ' ' || next == '>' || next == '/')
            return at;
    }
    return std::string::npos;
}

// The text between the first <name ...> and its </name>.
std::string ElementText(const std::string& xml, const std::string& name) {
    const size_t tag = FindTag(xml, name);
    if (tag == std::string::npos)
        return std::string();
    // Starts after the tag's own '>', so attributes in the opening tag are left out. The text is
    // not trimmed: blanks and line breaks in the element are part of the result.
    const size_t begin = xml.find('>', tag) + 1;
    return xml.substr(begin, xml.find("</" + name + ">", begin) - begin);
}

// The value of `attribute` in every <name ...> tag, in order.
std::vector<std::string> Attributes(const std::string& xml, const std::string& name,
                                    const std::string& attribute) {
    std::vector<std::string> values;
    for (size_t tag = FindTag(xml, name); tag != std::string::npos;
         tag = FindTag(xml, name, tag + 1)) {
        // Cut off before the '>', so an attribute of a later tag cannot be found by mistake.
        const std::string text = xml.substr(tag, xml.find('>', tag) - tag);
        // The leading space keeps a short name from matching the end of a longer one.
        const size_t at = text.find(" " + attribute + "=\"");
        // A tag without the attribute adds nothing. Lists made by two calls therefore match by
        // index only when every tag has both attributes.
        if (at == std::string::npos)
            continue;
        // The 3 is for the space, the equals sign and the opening quote: for level, the value
        // begins 5 + 3 = 8 characters after the space.
        const size_t begin = at + attribute.size() + 3;
        values.push_back(text.substr(begin, text.find('"', begin) - begin));
    }
    return values;
}

class EmbeddedManifest : public ::testing::TestWithParam<const wchar_t*> {
protected:
    // The leading :: is needed because inside the class the plain name means the class itself. The
    // manifest is read anew for each test, and an empty string means that it could not be read.
    std::string manifest = ::EmbeddedManifest(ProgramPath(GetParam()));
};

TEST_P(EmbeddedManifest, CarriesTheVersionOfTheVersionResource) {
    ASSERT_FALSE(manifest.empty()) << "no manifest (type 24, name 1)";
    const std::vector<std::string> names = Attributes(manifest, "assemblyIdentity", "name");
    const std::vector<std::string> versions = Attributes(manifest, "assemblyIdentity", "version");
    // The first identity is the program's own and the second is the library it depends on. Both
    // counts are checked before indexing.
    ASSERT_EQ(names.size(), 2u);
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(names[0], "Quavera.QuaveraControl");
    // Compared with QuaveraControl.exe whichever program is under test, so all of them have to
    // carry the same version.
    EXPECT_EQ(versions[0], FileVersion(ProgramPath(L"QuaveraControl.exe")));
}

TEST_P(EmbeddedManifest, AsksForCommonControls6PerMonitorV2AndTheCallersRights) {
    ASSERT_FALSE(manifest.empty()) << "no manifest (type 24, name 1)";
    const std::vector<std::string> names = Attributes(manifest, "assemblyIdentity", "name");
    const std::vector<std::string> versions = Attributes(manifest, "assemblyIdentity", "version");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], "Microsoft.Windows.Common-Controls");
    EXPECT_EQ(versions[1], "6.0.0.0");
    // Compared as exact text, so the order and the blank after the comma count. Systems that know
    // dpiAwareness prefer it; dpiAware serves the older ones.
    EXPECT_EQ(ElementText(manifest, "dpiAwareness"), "PerMonitorV2, PerMonitor");
    EXPECT_EQ(ElementText(manifest, "dpiAware"), "true/pm");
    EXPECT_EQ(Attributes(manifest, "requestedExecutionLevel", "level"),
              std::vector<std::string>{"asInvoker"});
    // Windows 7, 8, 8.1, and 10 and 11.
    const std::vector<std::string> systems = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};
    // The order counts too, so the list must follow the manifest's.
    EXPECT_EQ(Attributes(manifest, "supportedOS", "Id"), systems);
}

INSTANTIATE_TEST_SUITE_P(Programs, EmbeddedManifest,
                         ::testing::Values(L"QuaveraControl.exe", L"quavera-sim.exe",
                                           L"quavera-ctl.exe", L"quavera-web.exe"));

} // namespace
