// TBitmap32 in streams, files, resources and the component streaming.
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "platform/rtl/filer.h"
#include "raster/bitmap32.h"
#include "raster/changed_at_exit.h"

void TBitmap32::DefineProperties(TFiler& Filer) {
    bool hasData = false;
    if (const TPersistent* ancestor = Filer.Ancestor()) {
        const auto* other = dynamic_cast<const TBitmap32*>(ancestor);
        // With an ancestor, pixels are stored only when they differ from it; an ancestor of
        // another type counts as different. Without one, a bitmap that has pixels stores them.
        hasData = !other || !Equal(other);
    } else {
        hasData = !Empty();
    }
    Filer.DefineBinaryProperty(
        u"Data", [this](TStream& S) { ReadData(S); }, [this](TStream& S) { WriteData(S); },
        hasData);
}

void TBitmap32::SaveToStream(TStream& Stream) const {
    TBitmap bitmap;
    AssignTo(&bitmap);
    bitmap.SaveToStream(Stream);
}

void TBitmap32::LoadFromStream(TStream& Stream) {
    // Declared before the local bitmap, so it is destroyed after it, also when loading throws.
    TChangedAtExit changed(*this, u"TBitmap32", u"LoadFromStream");
    TBitmap bitmap;
    // The stream is read into a local bitmap first; if that throws, Assign is not reached and the
    // pixels stay as they were.
    bitmap.LoadFromStream(Stream);
    Assign(&bitmap);
}

void TBitmap32::SaveToFile(const WideString& FileName) const {
    TBitmap bitmap;
    AssignTo(&bitmap);
    bitmap.SaveToFile(FileName); // a temporary file renamed over the old one
}

void TBitmap32::LoadFromFile(const WideString& FileName) {
    TPicture picture;
    picture.LoadFromFile(FileName);
    Assign(&picture);
}

void TBitmap32::LoadFromResourceName(const AnsiString& ResName) {
    TChangedAtExit changed(*this, u"TBitmap32", u"LoadFromResourceName");
    TBitmap bitmap;
    bitmap.LoadFromResourceName(ResName);
    Assign(&bitmap);
}

// A name of the form "#123" is the Windows notation for the integer resource 123.
void TBitmap32::LoadFromResourceID(int ResID) { LoadFromResourceName("#" + std::to_string(ResID)); }
