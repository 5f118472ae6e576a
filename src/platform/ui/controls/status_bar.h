#pragma once
// TStatusBar: the bar along a form's foot showing texts: one simple text
// (SimplePanel) or a row of panels, each with its text, width, alignment and
// bevel, the last one reaching the bar's right end. An owner-drawn panel is
// drawn by OnDrawPanel on the bar's Canvas. With AutoHint, a hint action
// (the application's hint when nobody takes OnHint) shows its hint in the
// first panel, or in the simple text. A simple text's leading tabs align it
// as on Windows: one tab centres it, two put it right.
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/control.h"

class TStatusBar;
class TAction;

enum class TStatusPanelStyle { psText, psOwnerDraw };
enum class TStatusPanelBevel { pbNone, pbLowered, pbRaised };

class TStatusPanel : public TPersistent {
public:
    explicit TStatusPanel(TStatusBar& bar) : FBar(bar) {}
    WideString ClassName() const override { return u"TStatusPanel"; }

    const WideString& Text() const { return FText; }
    virtual void SetText(const WideString& text);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TStatusPanelStyle Style() const { return FStyle; }
    void SetStyle(TStatusPanelStyle style);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel bevel);
    // From another panel: its text, width, alignment, style and bevel.
    void Assign(const TPersistent* source) override;

private:
    // A new value repaints the bar.
    template <class T> void Put(T& field, const T& value);
    TStatusBar& FBar;
    WideString FText;
    int FWidth = 50;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TStatusPanelStyle FStyle = TStatusPanelStyle::psText;
    TStatusPanelBevel FBevel = TStatusPanelBevel::pbLowered;
};

class TStatusPanels {
public:
    explicit TStatusPanels(TStatusBar& bar) : FBar(bar) {}
    TStatusPanels(const TStatusPanels&) = delete;
    TStatusPanels& operator=(const TStatusPanels&) = delete;
    virtual ~TStatusPanels() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError "Indice de liste hors limites (%d)" outside the list.
    TStatusPanel* Items(int index) const;
    TStatusPanel* Add() { return Insert(Count()); }
    // An index outside 0 .. Count raises EListError.
    TStatusPanel* Insert(int index);
    void Delete(int index);
    void Clear();

private:
    TStatusBar& FBar;
    std::vector<std::unique_ptr<TStatusPanel>> FItems;
};

using TDrawPanelEvent =
    std::function<void(TStatusBar* statusBar, TStatusPanel* panel, const TRect& rect)>;

class TStatusBar : public TCustomControl {
public:
    explicit TStatusBar(TComponent* owner);
    WideString ClassName() const override { return u"TStatusBar"; }

    TStatusPanels& Panels();
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool simplePanel);
    const WideString& SimpleText() const { return FSimpleText; }
    virtual void SetSimpleText(const WideString& text);
    bool AutoHint = false;
    // Takes the hint of a hint action; the bar then shows nothing of it.
    TNotifyEvent OnHint;
    TDrawPanelEvent OnDrawPanel;

    // A hint action shows its hint here when AutoHint is set and OnHint
    // does not take it; true when the bar took the action.
    bool ExecuteAction(TAction& action) override;
    // The panel's rectangle in the bar.
    TRect PanelRect(int index);

protected:
    // OnHint when set; true then.
    bool DoHint();
    virtual std::unique_ptr<TStatusPanels> CreatePanels();
    virtual std::unique_ptr<TStatusPanel> NewPanel() {
        return std::make_unique<TStatusPanel>(*this);
    }
    void PaintControl() override;

private:
    friend class TStatusPanels;
    void DrawPanel(int index);
    std::unique_ptr<TStatusPanels> FPanels;
    bool FSimplePanel = false;
    WideString FSimpleText;
};
