#pragma once
// The process's C locale set for the life of a guard. CommaLocale takes one
// that writes a decimal comma (the one named, else German, else French), as
// Qt sets a German or French desktop's at start. ./test's set-up generates
// both; a test that needs one skips when the machine has neither:
//     testsupport::CommaLocale comma;
//     if (!comma.Active()) GTEST_SKIP() << testsupport::CommaLocale::kMissing;
// Qt's start sets the environment's locale again: a test that uses Qt makes
// the application (Application->Initialize()) before the guard.
#include <clocale>
#include <initializer_list>
#include <string>

namespace testsupport {

class ScopedLocale {
public:
    // The first of the names that the machine has.
    explicit ScopedLocale(std::initializer_list<const char*> names)
        : FPrevious(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : names)
            if (std::setlocale(LC_ALL, name)) {
                FActive = true;
                break;
            }
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, FPrevious.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool Active() const { return FActive; }

private:
    std::string FPrevious;
    bool FActive = false;
};

class CommaLocale : public ScopedLocale {
public:
    static constexpr const char* kMissing = "no de_DE.UTF-8 or fr_FR.UTF-8 locale on this machine";

    explicit CommaLocale(const char* preferred = "de_DE.UTF-8")
        : ScopedLocale({preferred, "de_DE.UTF-8", "fr_FR.UTF-8"}) {}
};

} // namespace testsupport
