#pragma once
// TUcPicture: the platform's picture under wide file names. Names reach the
// file system whole (as UTF-8), so no short form is needed; the graphic is
// chosen by the extension. Saving writes a temporary file beside the
// destination and renames it over, so a save that fails at any point, the
// rename included, leaves the old file as it was and no temporary behind.
#include "platform/graphics/picture.h"

class TUcPicture : public TPicture {
public:
    using TPicture::TPicture;
    WideString ClassName() const override { return u"TUcPicture"; }

    // Raises EInvalidGraphic for an extension no graphic class reads and
    // EFOpenError for a file that cannot be opened; the picture is then
    // unchanged.
    using TPicture::LoadFromFile;
    // Nothing happens when the picture holds no graphic. Raises
    // EFCreateError when the temporary file cannot be made or renamed over
    // the destination, EWriteError when its bytes cannot be written.
    using TPicture::SaveToFile;
};
