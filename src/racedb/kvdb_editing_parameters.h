#pragma once
// TKVDbEditingParameters: the page layout shared by every printed and HTML
// list of an event: margins, titles, fonts, table drawing, grey lines,
// logos and their rectangles, the RTF page header, HTML colours and fonts,
// signatures. Table "TEDITINGPARAMETERS" or ini section "EditingParameters".
// Every accessor reads through the parameter store's patient getters: a
// missing key (or a file locked past the bound) gives the default, 0, false,
// white or Arial 8 black. Margins, alignments and logo coordinates are plain
// integers for the printing of lists.
#include "racedb/kvdb_parameters.h"

class TKVDbEditingParameters : public TKVDbParameters {
public:
    explicit TKVDbEditingParameters(uint8_t accessMode);

    WideString GetClassName() const override { return u"TKVDbEditingParameters"; }

    // Page 1 has margins and alignment of its own.
    virtual void GetMargins(int page, int& left, int& top, int& right, int& bottom);
    virtual int GetTitlesAlign(int page);
    // The store's one font, overwritten by the next font read. Titles 1 and
    // 2; any other title is the document title.
    virtual TFont* GetTitleFont(int title);
    // True for any title but 1 and 2.
    virtual bool IsTitleDisplayed(int title);
    virtual TFont* GetTitleZoneFont() { return GetFontValue("FONT_TITLE_ZONE"); }
    virtual TFont* GetZoneFont() { return GetFontValue("FONT_ZONE"); }
    virtual TFont* GetFootnotesFont() { return GetFontValue("FONT_FOOTNOTES"); }
    virtual bool GetDrawTab() { return GetBoolValue("DRAW_TAB", false); }
    // 0 unless grey lines are drawn.
    virtual int GetGreyLineDensity();
    virtual bool GetAutoResizeCell() { return GetBoolValue("AUTO_RESIZE_CELL", false); }
    virtual bool GetLogoOnlyFirstPage() { return GetBoolValue("LOGO_ONLY_FIRST_PAGE", false); }
    virtual bool GetLogoMake() { return GetBoolValue("LOGO_MAKE", false); }
    // Writes the RTF page header as "kvheader.rtf" in the temporary
    // directory and gives its path; "" (and no file) when there is none.
    virtual WideString GetRtfHeaderFile();
    virtual WideString GetLogo(int n);
    virtual void GetLogoRect(int n, int& x1, int& y1, int& x2, int& y2);
    virtual void GetLogoLandscapeRect(int n, int& x1, int& y1, int& x2, int& y2);
    virtual void SetLogoRect(int n, int x1, int y1, int x2, int y2);
    virtual void SetLogoLandscapeRect(int n, int x1, int y1, int x2, int y2);
    virtual int GetHtmlWidth() { return GetIntValue("HTML_WIDTH", 0); }
    virtual TColor GetHtmlBkColor() { return GetColorValue("HTML_BKCOLOR"); }
    virtual TColor GetHtmlLineColor() { return GetColorValue("HTML_LINE_COLOR"); }
    virtual TFont* GetHtmlTitleFont() { return GetFontValue("HTML_FONT_TITLE"); }
    virtual TColor GetHtmlTitleZoneBkColor() { return GetColorValue("HTML_BKCOLOR_TITLE_ZONE"); }
    virtual TFont* GetHtmlTitleZoneFont() { return GetFontValue("HTML_FONT_TITLE_ZONE"); }
    virtual TColor GetHtmlZoneBkColor() { return GetColorValue("HTML_BKCOLOR_ZONE"); }
    virtual TFont* GetHtmlZoneFont() { return GetFontValue("HTML_FONT_ZONE"); }
    // k from 1 to 4; "" for any other k.
    virtual WideString GetSignature(int k);
    virtual WideString GetSignatureFile(int k);
    virtual int GetLanguageMode() { return GetIntValue("LANGUAGE_MODE", 0); }

private:
    void GetRect(const AnsiString& prefix, int& x1, int& y1, int& x2, int& y2);
    void SetRect(const AnsiString& prefix, int x1, int y1, int x2, int y2);
};
