#pragma once
// TKVDialogMsg: the library's modal message box: the application's title as
// caption, a white band with a picture and a heading, the text centred under
// it (long lines wrapped) and a row of buttons. The box grows 13 px a line
// past three lines, never past the screen's height: a text that does not fit
// then shows in a view that scrolls.
// ShowQuestion, ShowQuestionAttention, ShowInformation, ShowWarning and
// ShowError build one, show it modally and delete it; the two questions are
// true only when "Oui" ended the box (any other way answers no).
#include <cstdint>

#include "unicode/controls/uc_controls.h"

enum class TKVMsgKind { Question, QuestionAttention, Information, Warning, Error };

class TKVDialogMsg : public TUcForm {
public:
    // focusNo: the "Non" button takes the focus when the box is shown;
    // closeTick: a tick count after which the box closes itself (0: never).
    TKVDialogMsg(TComponent* owner, bool focusNo, uint32_t closeTick);
    WideString ClassName() const override { return u"TKVDialogMsg"; }

    // Heading, picture, buttons and height of the kind, and the text.
    void Prepare(TKVMsgKind kind, const WideString& text);
    TKVMsgKind Kind() const { return FKind; }

    TUcStaticText* StaticText;
    // The text when it does not fit the box: it scrolls.
    TUcMemo* ScrollText;
    TCustomControl* Panel1;
    TPaintBox* Image; // the kind's picture
    TUcLabel* Label;  // the heading
    TButton* Button0; // "Ok", 1
    TButton* Button1; // "Oui", 6
    TButton* Button2; // "Non", 7
    TButton* Button3; // "Oui pour tous", 10
    TButton* Button4; // "Non pour tous", 9

    // Every 100 ms: closes the box once the close tick has passed.
    void TimerTimer(TObject* sender);

private:
    void FormShow();
    // Whether the text, wrapped in the box's width, fits in that height.
    bool TextFits(const WideString& text, int height);
    void PaintImage();

    TKVMsgKind FKind = TKVMsgKind::Information;
    uint32_t FCloseTick;
    bool FFocusNo;
};

bool ShowQuestion(const WideString& text);
// The question with the warning picture and the focus on "Non".
bool ShowQuestionAttention(const WideString& text);
void ShowInformation(const WideString& text);
// ShowInformation with the box in the middle of a window (the board's, which
// a person is looking at) rather than of the screen.
void ShowInformationOver(const TControl& window, const WideString& text);
void ShowWarning(const WideString& text);
void ShowError(const WideString& text);
