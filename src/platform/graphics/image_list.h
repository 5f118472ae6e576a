#pragma once
// TImageList: a list of small pictures of one size (Width x Height, 16 x 16
// by default), each kept as colours and a mask, drawn by index. The image
// operations are virtual so a derived list (PNG images with alpha) replaces
// them for every caller, and drawing goes through the virtual DoDraw.
// Every change fires OnChange (once at EndUpdate while updates are held).
#include <memory>
#include <vector>

#include "platform/graphics/canvas.h"
#include "platform/rtl/component.h"

class TBitmap;
class TIcon;

enum class TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* owner = nullptr);
    ~TImageList() override;
    WideString ClassName() const override { return u"TImageList"; }
    // From another image list: its size, masking and a copy of each image.
    void Assign(const TPersistent* source) override;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list.
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    // Unmasked lists draw every pixel of their images.
    bool Masked() const { return FMasked; }
    void SetMasked(bool masked);
    int Count() const { return static_cast<int>(FImages.size()); }

    // A bitmap wider than the list adds one image per Width pixels; the mask
    // bitmap is white where the image is transparent. Return the index of the
    // first image added, -1 without an image.
    virtual int Add(TBitmap* image, TBitmap* mask);
    // Transparent where the image has the mask colour (clDefault: the
    // bitmap's transparent colour); those pixels become black.
    virtual int AddMasked(TBitmap* image, TColor maskColor);
    // The icon stretched to the list's size when it differs.
    virtual int AddIcon(TIcon* icon);
    virtual void AddImages(TImageList* other);
    // Index from 0 to Count; raise EInvalidOperation beyond.
    virtual void Insert(int index, TBitmap* image, TBitmap* mask);
    virtual void InsertMasked(int index, TBitmap* image, TColor maskColor);
    virtual void InsertIcon(int index, TIcon* icon);
    // Index from 0 to Count - 1; raise EInvalidOperation beyond.
    virtual void Replace(int index, TBitmap* image, TBitmap* mask);
    virtual void ReplaceMasked(int index, TBitmap* image, TColor maskColor);
    virtual void ReplaceIcon(int index, TIcon* icon);
    // The image at curIndex takes position newIndex.
    virtual void Move(int curIndex, int newIndex);
    virtual void Delete(int index);
    virtual void Clear();

    // The image's colours over the bitmap's brush colour, at the list's size;
    // false for an index outside the list.
    bool GetBitmap(int index, TBitmap* image) const;
    void GetIcon(int index, TIcon* icon) const;
    // Nothing for an index outside the list.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    void Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, bool enabled);

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    TNotifyEvent OnChange;

protected:
    // Draws image index with its mask; a disabled image in grey.
    virtual void DoDraw(int index, TCanvas* canvas, int x, int y, TDrawingStyle style,
                        bool enabled);
    virtual void Change();
    const TIcon& Image(int index) const { return *FImages[static_cast<size_t>(index)]; }

private:
    std::vector<std::unique_ptr<TIcon>> Split(TBitmap* image, TBitmap* mask) const;
    std::unique_ptr<TIcon> MaskedImage(TBitmap* image, TColor maskColor) const;
    std::unique_ptr<TIcon> Fitted(TIcon* icon) const;
    void InsertImages(int index, std::vector<std::unique_ptr<TIcon>> images);
    void CheckIndex(int index, int limit) const;

    int FWidth = 16;
    int FHeight = 16;
    bool FMasked = true;
    int FUpdateCount = 0;
    bool FChanged = false;
    std::vector<std::unique_ptr<TIcon>> FImages;
};
