#pragma once
// The wide extended controls: the platform's shape, paint box, image,
// bevel, splitter, panel and control bar with the wide wiring
// (TUcWideControl: the wide hint shown, the wide action link). The image
// holds a TUcPicture; the panel draws its wide caption as its platform
// panel does (every caption here is wide). The radio group is in
// uc_radio_group.h.
#include "platform/ui/controls/bevels.h"
#include "platform/ui/controls/control_bar.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/panel.h"
#include "platform/ui/controls/splitter.h"
#include "unicode/controls/uc_picture.h"
#include "unicode/controls/uc_wide_control.h"

class TUcShape : public TUcWideControl<TShape> {
public:
    using TUcWideControl<TShape>::TUcWideControl;
    WideString ClassName() const override { return u"TUcShape"; }
};

class TUcPaintBox : public TUcWideControl<TPaintBox> {
public:
    using TUcWideControl<TPaintBox>::TUcWideControl;
    WideString ClassName() const override { return u"TUcPaintBox"; }
};

class TUcImage : public TUcWideControl<TImage> {
public:
    explicit TUcImage(TComponent* owner) : TUcWideControl<TImage>(owner) {
        ReplacePicture(std::make_unique<TUcPicture>());
    }
    WideString ClassName() const override { return u"TUcImage"; }
    TUcPicture& Picture() { return static_cast<TUcPicture&>(TImage::Picture()); }
};

class TUcBevel : public TUcWideControl<TBevel> {
public:
    using TUcWideControl<TBevel>::TUcWideControl;
    WideString ClassName() const override { return u"TUcBevel"; }
};

class TUcSplitter : public TUcWideControl<TSplitter> {
public:
    using TUcWideControl<TSplitter>::TUcWideControl;
    WideString ClassName() const override { return u"TUcSplitter"; }
};

class TUcCustomPanel : public TUcWideControl<TCustomPanel> {
public:
    using TUcWideControl<TCustomPanel>::TUcWideControl;
    WideString ClassName() const override { return u"TUcCustomPanel"; }
};

class TUcPanel : public TUcCustomPanel {
public:
    using TUcCustomPanel::TUcCustomPanel;
    WideString ClassName() const override { return u"TUcPanel"; }
};

class TUcCustomControlBar : public TUcWideControl<TCustomControlBar> {
public:
    using TUcWideControl<TCustomControlBar>::TUcWideControl;
    WideString ClassName() const override { return u"TUcCustomControlBar"; }
};

class TUcControlBar : public TUcCustomControlBar {
public:
    using TUcCustomControlBar::TUcCustomControlBar;
    WideString ClassName() const override { return u"TUcControlBar"; }
};
