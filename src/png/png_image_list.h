#pragma once
// An image list of PNG images with alpha. The images live in a collection
// (PngImages); the platform image list is kept in step with it, each PNG
// turned into an icon over its item's background colour, for the platform's
// own users. Drawing by the list itself draws the PNG with alpha, in a
// disabled look when asked.
//
// The collection's stored form (each item's PNG data, Name and Background)
// goes through streams.
#include <functional>
#include <memory>
#include <vector>

#include "platform/graphics/image_list.h"
#include "platform/rtl/streams.h"
#include "png/png_functions.h"
#include "png/png_object.h"

class TPngImageCollectionItems;

class TPngImageCollectionItem {
public:
    // withImage false: an item without PNG, to be given one.
    TPngImageCollectionItem(TPngImageCollectionItems& collection, bool withImage);

    TPNGObject* PngImage() const { return FPngImage.get(); }
    // A copy of the image; the item changes.
    void SetPngImage(const TPNGObject* image);
    // Takes the image.
    void TakePngImage(std::unique_ptr<TPNGObject> image);
    const AnsiString& Name() const { return FName; }
    void SetName(const AnsiString& name);
    TColor Background() const { return FBackground; }
    // A change only when the colour differs.
    void SetBackground(TColor color);
    // PNG, Background and Name of the other item.
    void Assign(const TPngImageCollectionItem& source);
    // A new copy of the PNG, the caller's.
    std::unique_ptr<TPNGObject> Duplicate() const;
    // Name, or the class name when Name is empty.
    AnsiString DisplayName() const;
    int Index() const;

private:
    friend class TPngImageCollectionItems;
    TPngImageCollectionItems& FCollection;
    std::unique_ptr<TPNGObject> FPngImage;
    AnsiString FName;
    TColor FBackground = clBtnFace;
};

class TPngImageCollectionItems {
public:
    // onUpdate runs after every change of the collection.
    explicit TPngImageCollectionItems(std::function<void()> onUpdate = {});
    ~TPngImageCollectionItems() = default;
    TPngImageCollectionItems(const TPngImageCollectionItems&) = delete;
    TPngImageCollectionItems& operator=(const TPngImageCollectionItems&) = delete;

    int Count() const { return int(FItems.size()); }
    // Nothing for an index outside 0 .. Count - 1.
    TPngImageCollectionItem* GetItem(int index) const;
    // Within 0 .. Count - 1 only.
    void SetItem(int index, const TPngImageCollectionItem& item);
    // Appends an item (with an empty PNG unless withoutImage); an item
    // without image is not announced until it is given its PNG.
    TPngImageCollectionItem* Add(bool withoutImage = false);
    TPngImageCollectionItem* Insert(int index, bool withoutImage = false);
    void Delete(int index);
    void Move(int from, int to);
    void Clear();
    void Assign(const TPngImageCollectionItems& source);
    // The change notice: runs onUpdate.
    void Update();

    // The stored form: count, then each item's Name, Background and PNG data.
    void SaveToStream(TStream& stream) const;
    // Raises EReadError on a short or damaged stream, leaving the items as
    // they were.
    void LoadFromStream(TStream& stream);

private:
    friend class TPngImageCollectionItem;
    std::vector<std::unique_ptr<TPngImageCollectionItem>> FItems;
    std::function<void()> FOnUpdate;
};

// PNG images kept without an image list.
class TPngImageCollection : public TComponent {
public:
    explicit TPngImageCollection(TComponent* owner = nullptr) : TComponent(owner) {}
    WideString ClassName() const override { return u"TPngImageCollection"; }
    TPngImageCollectionItems& Items() { return FItems; }

private:
    TPngImageCollectionItems FItems;
};

class TPngImageList : public TImageList {
public:
    explicit TPngImageList(TComponent* owner = nullptr);
    WideString ClassName() const override { return u"TPngImageList"; }
    // From another PNG image list: its images and EnabledImages.
    void Assign(const TPersistent* source) override;

    TPngImageCollectionItems& PngImages() { return FPngImages; }
    // Copies another collection and signals the change.
    void SetPngImages(const TPngImageCollectionItems& images);
    bool EnabledImages() const { return FEnabledImages; }
    void SetEnabledImages(bool value);
    TPngOptions PngOptions() const { return FPngOptions; }
    void SetPngOptions(TPngOptions value);

    // Rebuilds the platform image list from the collection.
    void CopyPngs();

    void SetWidth(int width) override;
    void SetHeight(int height) override;
    int Add(TBitmap* image, TBitmap* mask) override;
    int AddIcon(TIcon* icon) override;
    int AddMasked(TBitmap* image, TColor maskColor) override;
    void AddImages(TImageList* other) override;
    void Insert(int index, TBitmap* image, TBitmap* mask) override;
    void InsertIcon(int index, TIcon* icon) override;
    void InsertMasked(int index, TBitmap* image, TColor maskColor) override;
    void Replace(int index, TBitmap* image, TBitmap* mask) override;
    void ReplaceIcon(int index, TIcon* icon) override;
    void ReplaceMasked(int index, TBitmap* image, TColor maskColor) override;
    void Move(int curIndex, int newIndex) override;
    void Delete(int index) override;
    void Clear() override;

protected:
    // Draws the item's PNG at (x, y): unchanged when enabled, in the
    // PngOptions' look when not.
    void DoDraw(int index, TCanvas* canvas, int x, int y, TDrawingStyle style,
                bool enabled) override;

private:
    int AddPng(std::unique_ptr<TPNGObject> png);
    void InsertPng(int index, std::unique_ptr<TPNGObject> png);
    void ReplacePng(int index, std::unique_ptr<TPNGObject> png);
    void AddIconOf(const TPNGObject& png, TColor background);

    TPngImageCollectionItems FPngImages;
    bool FEnabledImages = true;
    TPngOptions FPngOptions = PngOption(pngBlendOnDisabled);
};
