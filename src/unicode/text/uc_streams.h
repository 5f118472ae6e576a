#pragma once
// Streams whose file and resource names are wide text.
//
// TUcFileStream owns its file. Sharing is kept inside the process by the
// file's identity (device and inode): an open that the modes of the file's
// other open streams forbid fails as the operating system's would (two
// readers that let others read coexist; a writer then fails).
// Replacing a file whole goes through WriteWholeFile (the lists' and the
// memory and resource streams' SaveToFile do), so a failure never leaves
// half a file.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/rtl/streams.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_modules.h"

class TUcFileStream : public THandleStream {
public:
    // fmCreate creates the file or empties it (read and write, not shared);
    // any other mode opens an existing file with its access and sharing.
    // Raises EFCreateError / EFOpenError naming the full path.
    TUcFileStream(const WideString& fileName, uint16_t mode);
    TUcFileStream(const TUcFileStream&) = delete;
    TUcFileStream& operator=(const TUcFileStream&) = delete;
    ~TUcFileStream() override;

    const WideString& FileName() const { return FFileName; }

private:
    WideString FFileName;
};

class TUcMemoryStream : public TMemoryStream {
public:
    // Reads the whole file (read, others may read).
    void LoadFromFile(const WideString& fileName);
    // Replaces the file whole with the stream's bytes (WriteWholeFile).
    void SaveToFile(const WideString& fileName);
};

// A read-only stream over bytes compiled into the program, found by type and
// name (or number) in the program's resource table.
class TUcResourceStream : public TCustomMemoryStream {
public:
    // The program is one module: every instance reads the one table.
    // Raises EResNotFound "Ressource %s non trouvée" when no such resource.
    TUcResourceStream(HMODULE instance, const WideString& resName, const WideString& resType);
    TUcResourceStream(HMODULE instance, int resId, const WideString& resType);
    // Inherited Write raises EStreamError: the bytes are read-only.
    // Replaces the file whole with the resource's bytes (WriteWholeFile).
    void SaveToFile(const WideString& fileName);
};

// Replaces the file whole with what write puts into the stream: a temporary
// file beside it, renamed over it once complete, so that a failure leaves the
// old file as it was. Raises EFCreateError naming the full path when the file
// cannot be created or replaced; what write raises passes through.
void WriteWholeFile(const WideString& fileName, const std::function<void(TStream&)>& write);

// Adds a resource to the program's table; a name "#123" is the number 123.
// Names and types compare without regard to case. The bytes must outlive the
// program (static data). Returns true, so it can initialise a static.
bool RegisterUcResource(const WideString& resType, const WideString& resName, const void* data,
                        size_t size);
