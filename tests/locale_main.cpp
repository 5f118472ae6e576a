// The main of every test executable: GoogleTest's, once the process has taken
// the C locale of its environment, as the program does (Qt sets it when the
// application starts). ./test's second pass under a French locale so runs
// every library as it runs on a French desktop.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
