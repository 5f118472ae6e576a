#pragma once
// TPicture: holds one graphic of any registered class and loads or saves it
// by the file's extension. The formats of this layer are registered from the
// start: "bmp" (TBitmap), "jpg" and "jpeg" (TJPEGImage), "ico" (TIcon); other
// layers add theirs with RegisterFileFormat.
#include <functional>
#include <memory>

#include "platform/graphics/graphic.h"

class TBitmap;

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;
    WideString ClassName() const override { return u"TPicture"; }
    void Assign(const TPersistent* source) override;

    // Null when the picture is empty.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Takes a copy of the graphic (null empties the picture).
    void SetGraphic(const TGraphic* graphic);
    // The graphic as a bitmap; a picture holding another class (or nothing)
    // is given a new, empty bitmap first.
    TBitmap* Bitmap();
    int32_t Width() const;
    int32_t Height() const;

    // The graphic of the extension's class reads the file. Raises
    // EInvalidGraphic for an extension no class is registered for.
    void LoadFromFile(const WideString& fileName);
    // Nothing happens when the picture is empty.
    void SaveToFile(const WideString& fileName) const;

    // The extension without its dot, compared without regard to ASCII case.
    static void RegisterFileFormat(const WideString& extension, const WideString& description,
                                   TGraphicFactory factory);
    static void UnregisterFileFormat(const WideString& extension);
    // The factory of an extension; empty when none is registered.
    static TGraphicFactory FileFormat(const WideString& extension);

    TNotifyEvent OnChange;

private:
    void Changed();
    void Own(std::unique_ptr<TGraphic> graphic);
    std::unique_ptr<TGraphic> FGraphic;
};
