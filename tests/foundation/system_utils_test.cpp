/*
 * Checks the random generator, the colour helpers and the platform queries against fixed answers.
 * The generator has one shared state, so each random test seeds it before drawing and the order of
 * the draws matters. The connection query is asked in a child process with its own network
 * namespace, where the test decides which interfaces and routes exist.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/system_utils.h"
#include "platform/rtl/clock.h"

// Expected draws: tests/foundation/scramble_vectors.py, from the generator's
// arithmetic alone.
namespace {

// Continues from the generator's current state, so the values are reproducible only if the caller
// has just seeded it.
std::vector<int32_t> Draws(int32_t a, int32_t b, int count) {
    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        values.push_back(RandomInRange(a, b));
    return values;
}

// Both ends of the range are included. The expected values fit A + raw * (B - A + 1) / 32768,
// rounded down: for seed 584213 the raw draw 1777 gives 1 + 13 = 14 in the range 1 to 255.
struct TSeedCase {
    uint32_t Seed;
    int32_t A, B;
    std::vector<int32_t> Expected;
};

TEST(Random, GivesTheGeneratorsSequenceAfterSeeding) {
    const TSeedCase cases[] = {
        {0, 0, 32767, {346, 130, 10982, 1090, 11656}},
        {1, 0, 32767, {130, 10982, 1090, 11656, 7117}},
        {584213, 0, 32767, {1777, 16754, 16856, 9874, 23857}},
        {4294967295u, 0, 32767, {561, 22046, 20874, 23292, 16195}},
        {584213, 1, 255, {14, 131, 132, 77, 186}},
        {7, -3, 3, {3, -1, -2, -1, -1}},
    };
    for (const auto& c : cases) {
        SetRandomSeed(c.Seed);
        EXPECT_EQ(Draws(c.A, c.B, 5), c.Expected) << "seed " << c.Seed;
    }
}

TEST(Random, AnEmptyRangeGivesItsStartWithoutDrawing) {
    SetRandomSeed(0);
    EXPECT_EQ(RandomInRange(1, 1), 1);
    EXPECT_EQ(RandomInRange(5, 2), 5);
    // Had either call above drawn a number, this would give 130, the second value for seed 0.
    EXPECT_EQ(RandomInRange(0, 32767), 346); // still the first draw after the seed
}

TEST(Random, SeedsFromTwoReadingsOfTheTicks) {
    rtl::TFakeClock clock;
    // The fake clock stands still, so both readings see the same tick. It is declared first and so
    // outlives the object that refers to it.
    rtl::TScopedClock scoped(clock);
    clock.SetTick(1234567); // (1234567 mod 20) * 100000 + 1234567 mod 100000 = 734567
    RandomizeFromTicks();
    const auto fromTicks = Draws(0, 32767, 3);
    SetRandomSeed(734567);
    EXPECT_EQ(Draws(0, 32767, 3), fromTicks);
}

TEST(Colour, MakesClampedColours) {
    // The channels are clamped to 255, 0 and 128. Red sits in the lowest byte and blue in the
    // highest, hence 0x8000FF.
    EXPECT_EQ(MakeColor(300, -5, 128), 0x8000FF);
    EXPECT_EQ(MakeColor(1, 2, 3), 0x030201);
    int32_t r = 0, g = 0, b = 0;
    // A system colour has to be resolved to real channels before it can be split.
    ColorToRgb(clBtnFace, r, g, b);
    EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{212, 208, 200}));
    ColorToRgb(0x123456, r, g, b);
    EXPECT_EQ((std::vector<int32_t>{r, g, b}), (std::vector<int32_t>{0x56, 0x34, 0x12}));
}

TEST(Colour, MixesByWeightAndInverts) {
    // Each channel is a weighted mean rounded down: 255 / 2 gives 127 (0x7F), and 3 * 255 / 4
    // gives 191 (0xBF).
    EXPECT_EQ(MixColors(clWhite, clBlack), 0x7F7F7F);
    EXPECT_EQ(MixColors(clWhite, 3, clBlack, 1), 0xBFBFBF);
    EXPECT_EQ(MixColors(clRed, 1, clBlue, 1), 0x7F007F);
    EXPECT_EQ(MixColors(clBtnFace, 1, clWhite, 0), 0xC8D0D4);  // resolved
    // The weights add up to zero, so there is nothing to divide by and the first colour comes back
    // as given.
    EXPECT_EQ(MixColors(clBtnFace, 0, clWhite, 0), clBtnFace); // unchanged, unresolved
    // The sum of the weights is 1, so the channels come to 510 before clamping.
    EXPECT_EQ(MixColors(clWhite, 2, clBlack, -1), 0xFFFFFF);   // clamped
    EXPECT_EQ(InvertColor(clBlack), clWhite);
    EXPECT_EQ(InvertColor(clWindow), clBlack);
    EXPECT_EQ(InvertColor(0x102030), 0xEFDFCF);
}

TEST(Platform, AnswersItsQuestions) {
    EXPECT_TRUE(IsUnicodePlatform());
    EXPECT_EQ(GetMaxInt(), 2147483647);
}

// Runs the commands (ip, of iproute2, without a shell) in a child inside a
// network namespace of its own, then asks there. The child's status is the
// answer (0 or 1), or 2 when the namespace could not be set up. No packet
// leaves the namespace.
int ConnectedInANamespaceOfItsOwn(const std::vector<std::vector<std::string>>& commands) {
    const pid_t child = ::fork();
    if (child == 0) {
        // Done in the child alone, so the test process keeps its own network. The child leaves
        // through _exit, which skips the exit handlers and stream buffers inherited from the
        // parent.
        if (::unshare(CLONE_NEWNET) != 0) ::_exit(2);
        for (const auto& command : commands) {
            std::vector<char*> arguments;
            for (const std::string& word : command)
                arguments.push_back(const_cast<char*>(word.c_str()));
            // posix_spawnp finds the end of the argument list by this null pointer.
            arguments.push_back(nullptr);
            pid_t ip = 0;
            int status = 0;
            if (::posix_spawnp(&ip, "ip", nullptr, nullptr, arguments.data(), environ) != 0 ||
                ::waitpid(ip, &status, 0) != ip || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ::_exit(2);
        }
        ::_exit(IsInternetConnected() ? 1 : 0);
    }
    int status = 0;
    // The test for a failed fork must come first, because waitpid(-1) would wait for any child. A
    // child killed by a signal also counts as 2.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 2;
    return WEXITSTATUS(status);
}

TEST(Platform, IsConnectedWhenADefaultRouteLeadsOutOfTheMachine) {
    if (::geteuid() != 0) GTEST_SKIP() << "making network namespaces needs root";
    // The order matters: a route through a gateway is accepted only once out0 is up with an
    // address in the gateway's network. The peer out1 must be up too, or out0 has no carrier.
    const std::vector<std::vector<std::string>> link = {
        {"ip", "link", "set", "lo", "up"},
        {"ip", "link", "add", "out0", "type", "veth", "peer", "name", "out1"},
        {"ip", "address", "add", "10.77.0.2/24", "dev", "out0"},
        {"ip", "link", "set", "out0", "up"},
        {"ip", "link", "set", "out1", "up"}};
    // Works on a copy, so the shared list stays without a default route for the first case.
    auto with = [&link](std::vector<std::string> last) {
        auto commands = link;
        commands.push_back(std::move(last));
        return commands;
    };
    const struct {
        const char* Name;
        std::vector<std::vector<std::string>> Commands;
        int Connected;
    } cases[] = {
        {"an interface up, no default route", link, 0},
        {"a default route through it", with({"ip", "route", "add", "default", "via", "10.77.0.1"}),
         1},
        {"a default route through the loopback alone",
         {{"ip", "link", "set", "lo", "up"}, {"ip", "route", "add", "default", "dev", "lo"}},
         0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectedInANamespaceOfItsOwn(c.Commands), c.Connected)
            << c.Name << " (2: the namespace could not be set up; iproute2's ip is needed)";
}

} // namespace
