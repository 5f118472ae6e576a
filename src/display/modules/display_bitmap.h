#pragma once
// TDisplayBitmap: a module painting a picture into a paint box: a picture
// file of the start directory, the publisher's logo, the partner's logo
// beside it, or the user's logos in turn. The decoded picture is kept as it
// was read; a stretched picture is drawn from a copy resampled from it for
// the box's size, so switching Stretch off shows the picture as read and a
// later size resamples the original again.
//
// Display types: 0 the PICTURE file, 1000 the publisher's logo, 1001 the
// partner's and the publisher's logos, 1002 the user logos; any other code
// an image data source (the board offers none: it shows logo 0).
#include <cstdint>

#include "display/modules/display_module.h"
#include "foundation/smart_ptr.h"

class TCanvas;
class TKVBitmap;
class TKVImageList;
class TPaintBox;

class TDisplayBitmap : public TDisplayModule {
public:
    static constexpr int kPicture = 0;
    static constexpr int kPublisherLogo = 1000;
    static constexpr int kBothLogos = 1001;
    static constexpr int kUserLogos = 1002;

    explicit TDisplayBitmap(TDisplayHost& host);
    TDisplayBitmap(const TDisplayBitmap&) = delete;
    TDisplayBitmap& operator=(const TDisplayBitmap&) = delete;
    ~TDisplayBitmap() override;

    int GetTypeCode() const override { return DISPLAY_MODULE_IMAGE; }
    WideString GetDescription() const override;
    void SetParent(TWinControl* parent) override;
    void Show() override;
    void Load(TKVDbParameters& parameters) override;
    bool Save(TKVDbParameters& parameters) override;
    void Move(int dx, int dy) override;
    void Rescale(int oldWidth, int newWidth, int oldHeight, int newHeight) override;
    void Refresh() override;

    // The painters, on the canvas of the box's paint (any canvas in tests).
    virtual void Paint(TCanvas& canvas);
    virtual void PaintSourceImage(TCanvas& canvas);
    virtual void PaintPicture(TCanvas& canvas);
    virtual void RefreshLogos();
    virtual void PaintLogos(TCanvas& canvas, bool withPartner);
    virtual void RefreshUserLogo();
    virtual void PaintUserLogo(TCanvas& canvas);

    TPaintBox& GetPaintBox() { return *FPaintBox; }
    int GetDisplayType() const { return FDisplayType; }
    // Repaints the box with what the new type shows.
    void SetDisplayType(int displayType);
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool stretch);
    uint8_t GetAlignHorz() const { return FAlignHorz; }
    uint8_t GetAlignVert() const { return FAlignVert; }
    void SetAlignment(uint8_t horizontal, uint8_t vertical);
    const WideString& GetPictureFile() const { return FPictureFile; }
    // PICTURE := name; the picture is read when that file exists, and kept
    // as it was otherwise.
    void SetPictureFile(const WideString& name);
    // The picture as read (width 0 when none).
    const TKVBitmap& GetPicture() const { return *FBuffer; }
    int GetUserLogoIndex() const { return FUserLogoIndex; }

private:
    void DrawAligned(TCanvas& canvas, TKVBitmap& picture);
    int OffsetX(int width) const;
    int OffsetY(int height) const;
    // Reads the file into the buffer; the buffer stays as it was on failure.
    bool ReadPicture(const WideString& fileName);
    void TakeFile(const WideString& fileName);
    void Repaint();

    int FDisplayType = kPicture;
    bool FStretch = false;
    uint8_t FAlignHorz = 0;
    uint8_t FAlignVert = 0;
    WideString FPictureFile;
    SmartPtr<TKVBitmap> FBuffer;
    // The buffer resampled to the box's size while Stretch is on.
    SmartPtr<TKVBitmap> FStretched;
    bool FStretchedValid = false;
    SmartPtr<TPaintBox> FPaintBox;
    uint32_t FNextLogoCheckTime = 0;
    bool FLogoCheckDue = true;
    WideString FLoadedFile;
    uint32_t FNextLogoSwitchTime = 0;
    int FUserLogoIndex = 0;
    int FKnownLogoDuration = 0;
    int FSourceImageIndex = -1;
};
