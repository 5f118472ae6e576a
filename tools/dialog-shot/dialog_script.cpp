/*
 * Turns script text into checked steps and plays them in the modal windows that open. ParseScript
 * fills the list the player is built from; the modal hook then calls Take, which hands the window
 * to the PlayOn for its kind. On a form, Act finds the named control and sends it simulated input.
 * That input may open another modal window before it returns, so Take can run again inside Act,
 * and both levels draw on the same queue of steps. Failures are counted while play goes on, for
 * the caller to read at the end.
 */
#include "dialog_script.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <utility>

#include "controls/kv_draw_grid.h"
#include "controls/kv_string_grid.h"
#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "platform/ui/controls/dialogs.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "platform/ui/menus.h"
#include "platform/ui/modal_hook.h"
#include "platform/ui/shortcuts.h"
#include "unicode/controls/uc_file_dialogs.h"

namespace {

// Each verb's words: at least, at most (-1: the rest of the line).
struct TVerb {
    int Least, Most;
};
// A cell step has exactly three words, so its grid's name cannot hold a blank; the verbs with -1
// accept names and captions of several words. "file" may stand alone, which cancels.
const std::map<std::string, TVerb> kVerbs = {
    {"key", {1, -1}},   {"type", {1, -1}},   {"click", {1, -1}}, {"dblclick", {1, -1}},
    {"cell", {3, 3}},   {"dblcell", {3, 3}}, {"focus", {1, -1}}, {"choose", {1, -1}},
    {"answer", {1, 1}}, {"file", {0, -1}},   {"shot", {0, 0}},   {"text", {1, -1}},
};

// A word missing from this table is not refused when the script is read: PlayOn ends the form with
// mrCancel for it.
const std::map<std::string, TModalResult> kResults = {
    {"ok", mrOk}, {"cancel", mrCancel}, {"abort", mrAbort}, {"yes", mrYes}, {"no", mrNo}};

// What a control shows as its text: an edit's or a combo box's (the chosen
// item of a list-only box), else its caption.
WideString ShownText(const TControl& control) {
    if (const auto* edit = dynamic_cast<const TEdit*>(&control)) return edit->Text();
    if (const auto* combo = dynamic_cast<const TComboBox*>(&control)) return combo->Text();
    return control.Caption();
}

// A number of pixels, a column or a row.
bool Whole(const std::string& text, int& value) {
    return TryStrToInt(text, value) && value >= -100000 && value <= 100000;
}

// Compares addresses and reads nothing from the form, so it can be asked about one that a step has
// destroyed.
bool Exists(const TForm& form) {
    for (const TForm* open : ui::Forms())
        if (open == &form) return true;
    return false;
}

// Every control the form owns, and those its components own, in the order
// they were made.
void Controls(const TComponent& owner, std::vector<TControl*>& out, int depth = 0) {
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        TComponent* component = owner.Components(i);
        // Added before its own components are visited: this order decides which control is N in
        // CLASS#N.
        if (auto* control = dynamic_cast<TControl*>(component)) out.push_back(control);
        if (depth < 8) Controls(*component, out, depth + 1);
    }
}

// The control a step names: by its name, else by its caption (without its
// "&"), else as CLASS#N, the N-th control of that class (from 1).
TControl* Find(const TForm& form, const std::string& text) {
    std::vector<TControl*> controls;
    Controls(form, controls);
    const WideString name = Utf8ToWide(text);
    // The whole list is searched by name before any caption is looked at, so a name wins over an
    // equal caption of an earlier control.
    for (TControl* control : controls)
        if (control->Name() == name) return control;
    for (TControl* control : controls)
        if (!control->Caption().empty() && RemoveAll(control->Caption(), u"&") == name)
            return control;
    // "TKVComboBox#2" splits at 11 into the class and n = 2. The countdown below drops n on a
    // class match alone: the first box leaves 1, the second reaches 0 and is returned.
    const size_t hash = text.rfind('#');
    int n = 0;
    if (hash == std::string::npos || !TryStrToInt(text.substr(hash + 1), n) || n < 1)
        return nullptr;
    const WideString kind = Utf8ToWide(text.substr(0, hash));
    for (TControl* control : controls)
        if (control->ClassName() == kind && --n == 0) return control;
    return nullptr;
}

// The text less its last two words ("Grid 2 2": "Grid"), of the three or
// more it has.
std::string WithoutLastTwoWords(const std::string& text) {
    // For "Grid 10 30", end goes from 9 to 6 (the last of "10"), then to 3 (the "d"), and four
    // characters are kept.
    size_t end = text.find_last_not_of(' ');
    for (int word = 0; word < 2; ++word)
        end = text.find_last_not_of(' ', text.find_last_of(' ', end));
    return text.substr(0, end + 1);
}

} // namespace

bool ParseScript(std::istream& in, std::vector<TScriptStep>& steps, std::string& error) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A file with Windows line ends leaves a carriage return that would otherwise become part
        // of Rest.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        TScriptStep step;
        step.Line = number;
        std::istringstream words(line.substr(start));
        words >> step.Verb;
        const size_t after = start + step.Verb.size();
        // One separator is dropped and further blanks stay, so "type  ab" with two blanks types "
        // ab". A verb that ends the line leaves Rest empty.
        step.Rest = after < line.size() ? line.substr(after + 1) : std::string();
        for (std::string word; words >> word;)
            step.Words.push_back(word);
        const auto verb = kVerbs.find(step.Verb);
        const int count = static_cast<int>(step.Words.size());
        if (verb == kVerbs.end() || count < verb->second.Least ||
            (verb->second.Most >= 0 && count > verb->second.Most)) {
            error = "line " + std::to_string(number) + ": not a step: " + line;
            return false;
        }
        // Tested before adding: step 10000 is accepted and the next one refused. Comments and
        // blank lines do not count.
        if (steps.size() == kMaxScriptSteps) {
            error = "more than " + std::to_string(kMaxScriptSteps) + " steps";
            return false;
        }
        steps.push_back(std::move(step));
    }
    return true;
}

TScriptPlayer::TScriptPlayer(std::vector<TScriptStep> steps, std::filesystem::path out)
    : FSteps(steps.begin(), steps.end()), FOut(std::move(out)) {}

// Reports and counts; it stops nothing. The caller decides whether the window takes another step.
void TScriptPlayer::Fail(const TScriptStep& step, const std::string& why) {
    ++FFailures;
    std::fprintf(stderr, "dialog-shot: line %d (%s): %s\n", step.Line, step.Verb.c_str(),
                 why.c_str());
}

void TScriptPlayer::Shoot(TControl& window) {
    char name[32];
    // The number goes up even if the write then fails, so the first picture is step-001.png and a
    // failed one leaves a gap.
    std::snprintf(name, sizeof name, "step-%03d.png", ++FShots);
    const std::filesystem::path file = std::filesystem::absolute(FOut / name);
    if (!ui::SaveGrabAsPng(window, Utf8ToWide(file.string()))) {
        ++FFailures;
        std::fprintf(stderr, "dialog-shot: cannot write %s\n", file.c_str());
        return;
    }
    std::printf("dialog-shot: %s\n", file.c_str());
    std::fflush(stdout);
}

void TScriptPlayer::Take(TModalRequest& request) {
    if (request.Menu) return PlayOn(*request.Menu);
    if (request.Dialog) return PlayOn(*request.Dialog);
    if (request.Form) PlayOn(*request.Form);
}

void TScriptPlayer::PlayOn(TForm& form) {
    while (!FSteps.empty()) {
        // Copied and removed before it is played: a window opened by this step takes its own steps
        // from the front of the queue while Act is still running.
        const TScriptStep step = FSteps.front();
        FSteps.pop_front();
        if (step.Verb == "answer") {
            Shoot(form);
            form.SetModalResult(kResults.count(step.Words[0]) ? kResults.at(step.Words[0])
                                                              : mrCancel);
            return;
        }
        // A failed step gets no picture, and the same form takes the next one.
        if (!Act(form, step)) continue;
        // The step may have closed and destroyed the form, so this comes before the picture and
        // the ModalResult test, which both use it.
        if (!Exists(form)) return;
        Shoot(form);
        // The form ends (or asks whether it may): its loop goes on without us.
        if (form.ModalResult() != mrNone || !form.Modal()) return;
    }
    // Nothing left to answer it: it ends as a person's Esc would leave it.
    std::fprintf(stderr, "dialog-shot: the script ended with a window open; closed\n");
    // Steps used up by a window opened from this form also lead here, and the form then counts as
    // a failure of its own.
    ++FFailures;
    form.CancelModal();
}

void TScriptPlayer::PlayOn(TMenu& menu) {
    while (!FSteps.empty()) {
        const TScriptStep step = FSteps.front();
        FSteps.pop_front();
        if (step.Verb == "shot") {
            if (TControl* window = menu.Window()) Shoot(*window);
            continue;
        }
        if (step.Verb != "choose") {
            Fail(step, "a menu is open: only choose or shot");
            break;
        }
        if (TControl* window = menu.Window()) Shoot(*window);
        if (!menu.ChooseItem(Utf8ToWide(step.Rest))) Fail(step, "no item " + step.Rest);
        return;
    }
    // Reached after a wrong verb, whose step is used up, or when no steps are left.
    menu.CloseMenu(nullptr);
}

void TScriptPlayer::PlayOn(TCommonDialog& dialog) {
    // Takes one step at most; with none left, the dialog returns without a file accepted.
    if (FSteps.empty()) return;
    const TScriptStep step = FSteps.front();
    FSteps.pop_front();
    if (step.Verb != "file") return Fail(step, "a file dialog is open: only file");
    auto* file = dynamic_cast<TUcOpenDialog*>(&dialog);
    if (!file || step.Rest.empty()) return; // cancelled
    file->FileName = Utf8ToWide(step.Rest);
    file->Accept();
}

bool TScriptPlayer::Act(TForm& form, const TScriptStep& step) {
    const std::vector<std::string>& w = step.Words;
    if (step.Verb == "shot") return true;
    if (step.Verb == "key" || step.Verb == "type") {
        // With no active control, the form itself gets the keys.
        TWinControl* target = form.ActiveControl() ? form.ActiveControl() : &form;
        if (step.Verb == "type") {
            ui::SimulateText(*target, Utf8ToWide(step.Rest));
            return true;
        }
        const TShortCut shortCut = TextToShortCut(Utf8ToWide(step.Rest));
        if (shortCut == 0) {
            Fail(step, "no key named " + step.Rest);
            return false;
        }
        uint16_t key = 0;
        TShiftState shift;
        ShortCutToKey(shortCut, key, shift);
        ui::SimulateKey(*target, key, shift);
        return true;
    }
    if (step.Verb == "choose" || step.Verb == "file") {
        Fail(step, "no menu or file dialog is open");
        return false;
    }
    // The control: the grid of a cell step; else the rest of the line, less
    // a point (or a text step's cell) at its end ("click Ajouter", "click Grid
    // 10 30", "text Grid 2 1").
    const bool cellStep = step.Verb == "cell" || step.Verb == "dblcell";
    int x = 0, y = 0;
    // Three words are needed so that a name remains: "click Grid 10 30" is a point on Grid, while
    // "click 10 30" looks for a control called "10 30".
    const bool atPoint = !cellStep && step.Verb != "focus" && w.size() >= 3 &&
                         Whole(w[w.size() - 2], x) && Whole(w.back(), y);
    std::string name = cellStep ? w[0] : step.Rest;
    if (atPoint) name = WithoutLastTwoWords(name);
    TControl* control = Find(form, name);
    if (!control) {
        Fail(step, "no control named " + name);
        return false;
    }
    // For a text step the two numbers are a column and a row, not pixels.
    if (step.Verb == "text") return PrintText(step, *control, atPoint, x, y);
    if (step.Verb == "focus") {
        auto* windowed = dynamic_cast<TWinControl*>(control);
        if (!windowed) {
            Fail(step, name + " takes no keys");
            return false;
        }
        ui::SimulateEnter(*windowed);
        return true;
    }
    if (!atPoint) {
        x = control->Width() / 2;
        y = control->Height() / 2;
    }
    if (cellStep) {
        auto* grid = dynamic_cast<TKVDrawGrid*>(control);
        int col = 0, row = 0;
        if (!grid || !Whole(w[1], col) || !Whole(w[2], row)) {
            Fail(step, "not a grid and a cell: " + step.Rest);
            return false;
        }
        const TRect cell = grid->CellRect(TKVDrawGrid::ToAbsCol(col), grid->ToAbsRow(row));
        // A cell without width has no place to click, so the step fails before any input is sent.
        if (cell.Right <= cell.Left) {
            Fail(step, "the cell does not show");
            return false;
        }
        // Replaces the control's middle set above: 5 pixels in from the cell's left edge, at half
        // its height (top 40, bottom 60: y = 50).
        x = cell.Left + 5;
        y = (cell.Top + cell.Bottom) / 2;
    }
    // The other verbs have returned by now, so what is left for the else is dblclick and dblcell.
    if (step.Verb == "click" || step.Verb == "cell")
        ui::SimulateClick(*control, x, y);
    else
        ui::SimulateDoubleClick(*control, x, y);
    return true;
}

// A text step: the text the control shows, or the text of a grid's data
// cell (column and row from 1), printed as "text NAME: TEXT".
bool TScriptPlayer::PrintText(const TScriptStep& step, TControl& control, bool cell, int col,
                              int row) {
    WideString text = ShownText(control);
    if (cell) {
        auto* grid = dynamic_cast<TKVStringGrid*>(&control);
        // OnGetCell is tested because it is called directly below; column and row are checked
        // first so the handler is not asked for a cell outside the grid.
        if (!grid || !grid->OnGetCell || col < 1 || row < 1 || col > grid->ColCount() ||
            grid->ToAbsRow(row) >= grid->RowCount()) {
            Fail(step, "not a grid and a cell: " + step.Rest);
            return false;
        }
        TKVGridColType colType = 0;
        // Drops the grid's caption, so a handler that sets no text prints an empty cell.
        text.clear();
        grid->OnGetCell(grid, col, row, text, colType);
    }
    std::printf("dialog-shot: text %s: %s\n", step.Rest.c_str(), WideToUtf8(text).c_str());
    std::fflush(stdout);
    return true;
}
