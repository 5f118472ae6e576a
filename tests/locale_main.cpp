// The main of every test executable: GoogleTest's, once the process has taken
// the C locale of its environment, as the program does (Qt sets it when the
// application starts). ./test's second pass under a French locale so runs
// every library as it runs on a French desktop. The fonts are the tests' own
// (tests/fonts.conf.in) on every machine, for the test and the programs it
// starts: what they draw is compared with pictures drawn with those fonts.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv) {
    ::setenv("FONTCONFIG_FILE", LUMENO_TEST_FONTS, 1);
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
