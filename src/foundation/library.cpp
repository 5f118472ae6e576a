/*
 * Keeps the list of release steps and runs it at shut-down, ahead of the library's own two
 * objects, so those steps can still use both.
 */
#include "foundation/library.h"

#include <algorithm>
#include <vector>

#include "foundation/tracer.h"
#include "foundation/translation_store_slot.h"

namespace {

std::vector<TLibraryRelease>& RegisteredReleases() {
    // Made on first use, so registering works even during static initialisation.
    static std::vector<TLibraryRelease> releases;
    return releases;
}

} // namespace

void RegisterLibraryRelease(TLibraryRelease release) {
    std::vector<TLibraryRelease>& releases = RegisteredReleases();
    if (release && std::find(releases.begin(), releases.end(), release) == releases.end())
        releases.push_back(release);
}

void ReleaseLibrarySingletons() {
    // By index: a step may register another one.
    const std::vector<TLibraryRelease>& releases = RegisteredReleases();
    for (size_t i = 0; i < releases.size(); ++i)
        releases[i]();
    DeleteMessageInstance();
    DeleteTracerInstance();
}
