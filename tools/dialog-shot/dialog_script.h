#pragma once
// The script dialog-shot plays in a dialog: one step a line, a verb and its
// words ("#" starts a comment line; blank lines are skipped). Input goes the
// way a person's does, through the window: keys to the control that has the
// keys, clicks at a point of a named control. The modal windows the steps
// open (message boxes, menus, file dialogs) take the steps that follow, in
// order, until one of them closes it.
//
//   key NAME              a key, named as the menus name it ("Entrée", "Échap",
//                         "Tab", "Haut", "F5", "Ctrl+C", "A"...)
//   type TEXT             the rest of the line typed, one character at a time
//   click NAME [X Y]      a click on the control of that name, in its middle or
//                         at a point; NAME is a control's name, else its
//                         caption ("Ajouter à la suite"), else CLASS#N, the N-th
//                         control of that class ("TKVComboBox#2")
//   dblclick NAME [X Y]   a double click
//   cell NAME COL ROW     a click on a data cell of a grid (from 1)
//   dblcell NAME COL ROW  a double click on it
//   focus NAME            the keys go to the control (as Tab brings them)
//   choose CAPTION        the open menu's item of that caption
//   answer RESULT         the open box ends: ok, cancel, abort, yes, no
//   file PATH             the open file dialog takes that file ("file" alone: cancelled)
//   shot                  a picture only
//   text NAME [COL ROW]   prints the text the control shows (an edit's or a combo
//                         box's text, else its caption), or the text of a grid's
//                         data cell (from 1), as "text NAME: TEXT"
#include <cstddef>
#include <deque>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

struct TModalRequest;
class TControl;
class TForm;
class TMenu;
class TCommonDialog;

struct TScriptStep {
    int Line = 0;
    std::string Verb;
    std::vector<std::string> Words; // after the verb
    std::string Rest;               // the line after the verb and one blank
};

// Steps past this many are refused: a script is read whole before it plays.
inline constexpr std::size_t kMaxScriptSteps = 10000;

// False with the line and the reason when a step is not one of the above.
bool ParseScript(std::istream& in, std::vector<TScriptStep>& steps, std::string& error);

// Plays the steps as the modal hook: every modal window takes the next ones.
// A picture of the window acted on is written after every step (before, for
// the steps that close it) as step-NNN.png in the folder, its path printed.
class TScriptPlayer {
public:
    TScriptPlayer(std::vector<TScriptStep> steps, std::filesystem::path out);
    void Take(TModalRequest& request);
    // Steps that failed (a control not found, a step of the wrong window...)
    // and steps left when the dialog closed.
    int Failures() const { return FFailures; }
    std::size_t Left() const { return FSteps.size(); }

private:
    void PlayOn(TForm& form);
    void PlayOn(TMenu& menu);
    void PlayOn(TCommonDialog& dialog);
    // Acts on the form; false when the step failed.
    bool Act(TForm& form, const TScriptStep& step);
    void Shoot(TControl& window);
    bool PrintText(const TScriptStep& step, TControl& control, bool cell, int col, int row);
    void Fail(const TScriptStep& step, const std::string& why);

    std::deque<TScriptStep> FSteps;
    std::filesystem::path FOut;
    int FShots = 0;
    int FFailures = 0;
};
