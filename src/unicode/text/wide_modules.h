#pragma once
// Modules, system error texts and checked calls of the wide layer.
//
// A module is a shared library loaded by the dynamic linker; the program
// itself is the module none (nullptr). The checked calls raise EOSError from
// errno when the value they are given says the call failed.
#include <cstdint>

#include "platform/rtl/string_types.h"

using HMODULE = void*;

// The module's full path; raises EOSError when it cannot be found.
WideString WideGetModuleFileName(HMODULE module = nullptr);
// Loads a shared library; none on failure. The error mode is the caller's
// wish to see no error box, which this system never shows anyway.
HMODULE WideSafeLoadLibrary(const WideString& fileName, uint32_t errorMode = 0x8000);
// Loads a library as a package; raises EPackageError "Impossible de charger
// le paquet %s." followed by CR LF and the loader's reason.
HMODULE WideLoadPackage(const WideString& name);

// The system's text for an error code.
WideString WideSysErrorMessage(int errorCode);
// The text for an error code, trimmed; "Unspecified error (%d) from %s."
// when the system has none.
WideString WideLibraryErrorMessage(const WideString& libName, HMODULE module, int errorCode);

// Every version of the platform the callers ask for is there.
bool CheckWin32Version(int major, int minor = 0);

// Each returns its value when it shows success, else raises EOSError.
uint32_t WinCheckH(uint32_t value);
int WinCheckFileH(int handle);
void* WinCheckP(void* pointer);
