#pragma once
// TJPEGImage: a JPEG picture. Reading decodes through Qt's JPEG reader (the
// orientation tag is ignored: the picture shows as stored); the file's bytes
// are kept and written back unchanged unless the picture was assigned from
// another graphic, which is then encoded at CompressionQuality.
#include "platform/graphics/graphic.h"
#include "platform/graphics/surface.h"

class TJPEGImage : public TGraphic {
public:
    WideString ClassName() const override { return u"TJPEGImage"; }
    std::unique_ptr<TGraphic> NewGraphic() const override;
    void Assign(const TPersistent* source) override;

    bool Empty() const override { return FSurface.Empty(); }
    int32_t Width() const override { return FSurface.Width(); }
    int32_t Height() const override { return FSurface.Height(); }
    // A JPEG's size is its picture's: these change nothing.
    void SetWidth(int32_t) override {}
    void SetHeight(int32_t) override {}

    // 1 to 100; used when the picture is encoded anew.
    int CompressionQuality = 90;

    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    void Draw(TCanvas& canvas, const TRect& rect) override;

    // The decoded pixels.
    const TSurface& Surface() const { return FSurface; }

protected:
    // Decodes into a TBitmap (24 bits a pixel).
    void AssignTo(TPersistent* dest) const override;

private:
    TSurface FSurface;
    AnsiString FData;
};
