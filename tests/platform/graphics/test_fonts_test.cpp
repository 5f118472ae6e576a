// The fonts every test draws with are the tests' own (tests/fonts.conf.in):
// Debian's fonts-liberation and the six faces of fonts-dejavu-core, whatever
// else the machine has (a newer Liberation, more DejaVu faces, Noto), so that
// the pictures the tests compare come out the same on every machine.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Every font file the font system offers, as a program of the tests sees it.
std::set<std::string> OfferedFontFiles() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* any = FcPatternCreate();
    FcObjectSet* file = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(config, any, file);
    std::set<std::string> files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &name) == FcResultMatch)
            files.insert(reinterpret_cast<const char*>(name));
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(file);
    FcPatternDestroy(any);
    FcConfigDestroy(config);
    return files;
}

TEST(TestFonts, AreLiberationAndTheCoreOfDejaVuAlone) {
    std::set<std::string> expected;
    for (const char* face : {"Mono", "Sans", "SansNarrow", "Serif"})
        for (const char* style : {"Regular", "Bold", "Italic", "BoldItalic"})
            expected.insert(std::string("/usr/share/fonts/truetype/liberation/Liberation") + face +
                            "-" + style + ".ttf");
    for (const char* face : {"DejaVuSans", "DejaVuSansMono", "DejaVuSerif"})
        for (const char* style : {"", "-Bold"})
            expected.insert(std::string("/usr/share/fonts/truetype/dejavu/") + face + style +
                            ".ttf");
    EXPECT_EQ(OfferedFontFiles(), expected);
}

} // namespace
