#include "display/main_form.h"

// Placeholder until the model file lands.
void TMainForm::LoadDisplay(const WideString&, bool) { ClearModules(); }
void TMainForm::SaveDisplay(const WideString&) {}
