/*
 * Shows one image in a paint box: a picture file, the built-in logos, a rotation of user logos, or
 * whatever an image source names. Refresh decides what is to be shown and reads files, while Paint
 * only draws from the state that Refresh and the setters left behind. Picture files, user logos
 * and source files share one buffer, with a stretched copy that is rebuilt on demand. Any new
 * picture must therefore mark that copy invalid, as ReadPicture and TakeFile do.
 */
#include "display/modules/display_bitmap.h"

#include "controls/kv_bitmap.h"
#include "controls/kv_image_list.h"
#include "display/modules/display_host.h"
#include "display/modules/text_sources.h"
#include "foundation/file_utils.h"
#include "foundation/picture_files.h"
#include "foundation/text_utils.h"
#include "platform/rtl/clock.h"
#include "platform/ui/controls/graphic_controls.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"

namespace {

// 1 centres, 2 aligns to the far edge, and any other value to the near one: a 96 wide image in a
// 200 wide box starts at 52, 104 or 0. An image larger than the box gets a negative offset when
// centred or far-aligned.
int AlignedOffset(uint8_t alignment, int size, int boxSize) {
    if (alignment == 1) return (boxSize - size) / 2;
    if (alignment == 2) return boxSize - size;
    return 0;
}

// The signed difference keeps working when the 32-bit tick count wraps: deadline 0xFFFFFFFB and
// now 5 differ by 10, so it is due. Both times must lie within 2^31 ms of each other.
bool IsDue(bool due, uint32_t deadline, uint32_t now) {
    return due || static_cast<int32_t>(now - deadline) >= 0;
}

} // namespace

TDisplayBitmap::TDisplayBitmap(TDisplayHost& host)
    : TDisplayModule(host), FBuffer(new TKVBitmap), FStretched(new TKVBitmap),
      FPaintBox(new TPaintBox(nullptr)) {
    FPaintBox->OnPaint = [this](TObject*) { Paint(FPaintBox->Canvas()); };
    FKnownLogoDuration = GetHost().GetUserLogoDuration();
    FNextLogoSwitchTime = GetTickCount() + static_cast<uint32_t>(FKnownLogoDuration);
}

TDisplayBitmap::~TDisplayBitmap() {
    // The handler holds a bare this pointer, so it is removed before the box leaves its parent; a
    // paint during that step then finds nothing to call.
    FPaintBox->OnPaint = nullptr;
    FPaintBox->SetParent(nullptr);
}

WideString TDisplayBitmap::GetDescription() const {
    switch (FDisplayType) {
    case kPicture:
        return UpperWideText(FPictureFile);
    case kPublisherLogo:
        return u"OXEL LOGO";
    case kBothLogos:
        return u"OXEL & ZEZ EZIRI LOGO";
    case kUserLogos:
        return u"USER LOGO";
    default:
        return {};
    }
}

void TDisplayBitmap::SetParent(TWinControl* parent) { FPaintBox->SetParent(parent); }

void TDisplayBitmap::Show() { FPaintBox->Show(); }

void TDisplayBitmap::SetDisplayType(int displayType) {
    FDisplayType = displayType;
    Repaint();
}

void TDisplayBitmap::SetStretch(bool stretch) {
    FStretch = stretch;
    Repaint();
}

void TDisplayBitmap::SetAlignment(uint8_t horizontal, uint8_t vertical) {
    FAlignHorz = horizontal;
    FAlignVert = vertical;
    Repaint();
}

void TDisplayBitmap::SetPictureFile(const WideString& name) {
    FPictureFile = name;
    // The stored name is relative to the start directory. It is kept even if the read fails, in
    // which case the previous picture stays in the buffer.
    ReadPicture(GetStartDirectory() + name);
}

void TDisplayBitmap::Load(TKVDbParameters& parameters) {
    FDisplayType = parameters.GetIntValue("DISPLAY_TYPE", 0);
    LoadModuleBounds(parameters, *FPaintBox);
    FStretch = parameters.GetBoolValue("STRETCH", false);
    FAlignHorz = static_cast<uint8_t>(parameters.GetIntValue("ALIGN_HORZ", 0));
    FAlignVert = static_cast<uint8_t>(parameters.GetIntValue("ALIGN_VERT", 0));
    SetPictureFile(parameters.GetWideValue("PICTURE"));
}

bool TDisplayBitmap::Save(TKVDbParameters& parameters) {
    try {
        parameters.SetIntValue("DISPLAY_TYPE", FDisplayType);
        SaveModuleBounds(parameters, *FPaintBox);
        parameters.SetBoolValue("STRETCH", FStretch);
        parameters.SetIntValue("ALIGN_HORZ", FAlignHorz);
        parameters.SetIntValue("ALIGN_VERT", FAlignVert);
        parameters.SetWideValue("PICTURE", FPictureFile);
    } catch (const TKVDbException&) {
        return false;
    }
    return true;
}

void TDisplayBitmap::Move(int dx, int dy) { MoveModuleControl(*FPaintBox, dx, dy); }

void TDisplayBitmap::Rescale(int oldWidth, int newWidth, int oldHeight, int newHeight) {
    RescaleModuleControl(*FPaintBox, oldWidth, newWidth, oldHeight, newHeight);
}

// Reads into a fresh bitmap and swaps it in only on success, so a missing or unreadable file
// leaves the current picture and its stretched copy intact.
bool TDisplayBitmap::ReadPicture(const WideString& fileName) {
    // Names written on Windows may differ from the file's in case.
    const WideString found = FindFileIgnoringCase(fileName);
    if (!IsExistingFile(found)) return false;
    SmartPtr<TKVBitmap> picture(new TKVBitmap);
    if (!LoadPictureFile(*picture, found)) return false;
    FBuffer = picture;
    FStretchedValid = false;
    Repaint();
    return true;
}

// Unlike SetPictureFile, this uses the name as given and empties the buffer first, so a failed
// read shows nothing rather than the old picture. The name is recorded before the read, which
// keeps a failing file from being tried again at each refresh until the name changes.
void TDisplayBitmap::TakeFile(const WideString& fileName) {
    FLoadedFile = fileName;
    FBuffer = SmartPtr<TKVBitmap>(new TKVBitmap);
    FStretchedValid = false;
    if (!fileName.empty()) ReadPicture(fileName);
    Repaint();
}

void TDisplayBitmap::Repaint() { FPaintBox->Invalidate(); }

int TDisplayBitmap::OffsetX(int width) const {
    return AlignedOffset(FAlignHorz, width, FPaintBox->Width());
}

int TDisplayBitmap::OffsetY(int height) const {
    return AlignedOffset(FAlignVert, height, FPaintBox->Height());
}

void TDisplayBitmap::Paint(TCanvas& canvas) {
    switch (FDisplayType) {
    case kPicture:
        PaintPicture(canvas);
        return;
    case kPublisherLogo:
        PaintLogos(canvas, false);
        return;
    case kBothLogos:
        PaintLogos(canvas, true);
        return;
    case kUserLogos:
        PaintUserLogo(canvas);
        return;
    default:
        // -1 means that the source supplies a file, held in the buffer; other values go to the
        // logo list, where negative ones draw nothing.
        if (FSourceImageIndex == -1)
            PaintPicture(canvas);
        else
            PaintSourceImage(canvas);
    }
}

void TDisplayBitmap::PaintSourceImage(TCanvas& canvas) {
    TKVImageList* logos = GetHost().GetLogoList();
    if (FSourceImageIndex < 0 || !logos) return;
    logos->Draw(&canvas, OffsetX(logos->GetItemWidth(FSourceImageIndex)),
                OffsetY(logos->GetItemHeight(FSourceImageIndex)), FSourceImageIndex, true);
}

void TDisplayBitmap::PaintPicture(TCanvas& canvas) {
    if (FBuffer->Width() == 0 || FBuffer->Height() == 0) return;
    if (!FStretch) {
        canvas.Draw(OffsetX(FBuffer->Width()), OffsetY(FBuffer->Height()), FBuffer.get());
        return;
    }
    const int width = FPaintBox->Width();
    const int height = FPaintBox->Height();
    // The scaled copy is reused across paints until the picture or the box size changes.
    if (!FStretchedValid || FStretched->Width() != width || FStretched->Height() != height) {
        // Always from the picture as read: resampling a resampled copy
        // would lose more detail at each size change.
        FStretched->Assign(FBuffer.get());
        ResizeBitmap(*FStretched, width, height);
        FStretchedValid = true;
    }
    canvas.StretchDraw(TRect{0, 0, width, height}, FStretched.get());
}

void TDisplayBitmap::RefreshLogos() {
    // The logo layouts are fixed: nothing changes between ticks.
}

void TDisplayBitmap::PaintLogos(TCanvas& canvas, bool withPartner) {
    TKVImageList* logos = GetHost().GetLogoList();
    if (!logos) return;
    const int publisherWidth = logos->GetItemWidth(0);
    const int partnerWidth = logos->GetItemWidth(1);
    // The 15 is three gaps of 5: with logos 128 and 96 wide the row is 239, the partner starts at
    // 5, the publisher at 138, and 5 remain at the right.
    const int rowWidth = withPartner ? publisherWidth + partnerWidth + 15 : publisherWidth + 10;
    int x = OffsetX(rowWidth);
    const int y = OffsetY(logos->GetItemHeight(0));
    // Stretching does not scale the logos here; it puts a white, black-edged panel behind them, as
    // wide as the row and as high as the box.
    if (FStretch) {
        canvas.Brush().SetColor(clWhite);
        canvas.Pen().SetColor(clBlack);
        canvas.Rectangle(x, 0, x + rowWidth, FPaintBox->Height());
        canvas.Brush().SetColor(clBlack);
    }
    if (withPartner) {
        logos->Draw(&canvas, x + 5, y, 1, true);
        x += partnerWidth + 5;
    }
    logos->Draw(&canvas, x + 5, y, 0, true);
}

void TDisplayBitmap::RefreshUserLogo() {
    const uint32_t now = GetTickCount();
    if (!IsDue(FLogoCheckDue, FNextLogoCheckTime, now)) return;
    FLogoCheckDue = false;
    FNextLogoCheckTime = now + 1000;
    const int duration = GetHost().GetUserLogoDuration();
    // A changed duration restarts the rotation at the first logo, so a deadline set with the old
    // duration no longer counts.
    if (duration != FKnownLogoDuration) {
        FKnownLogoDuration = duration;
        FUserLogoIndex = 0;
        FNextLogoSwitchTime = now + static_cast<uint32_t>(duration);
    }
    if (static_cast<int32_t>(now - FNextLogoSwitchTime) > 0) {
        // An empty slot ends the cycle early: with only slots 0 and 1 filled the order is 0, 1, 0,
        // 1. If slot 1 is empty, slot 0 simply stays for another period.
        FUserLogoIndex = (FUserLogoIndex + 1) % 3;
        if (GetHost().GetUserLogo(FUserLogoIndex).empty()) FUserLogoIndex = 0;
        FNextLogoSwitchTime = now + static_cast<uint32_t>(duration);
    }
    const WideString file = GetHost().GetUserLogo(FUserLogoIndex);
    // Comparing names avoids reading the same file again at each one-second check.
    if (file != FLoadedFile) TakeFile(file);
}

void TDisplayBitmap::PaintUserLogo(TCanvas& canvas) { PaintPicture(canvas); }

void TDisplayBitmap::Refresh() {
    switch (FDisplayType) {
    case kPicture:
        return;
    case kPublisherLogo:
    case kBothLogos:
        RefreshLogos();
        return;
    case kUserLogos:
        RefreshUserLogo();
        return;
    default:
        break;
    }
    // For the remaining types the display type itself selects the source. Index and file are both
    // polled, and only a change causes a repaint or a read.
    const int index = ReadImageSourceIndex(FDisplayType);
    if (index != FSourceImageIndex) {
        FSourceImageIndex = index;
        Repaint();
    }
    const WideString file = ReadImageSourceFile(FDisplayType);
    if (file != FLoadedFile) TakeFile(file);
}
