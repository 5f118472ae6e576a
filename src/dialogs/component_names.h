#pragma once
// The names a dialog gives its components, the names of its fields: the
// scripts of dialog-shot and the tests reach the controls by them.
#include <initializer_list>
#include <utility>

class TComponent;

void NameComponents(std::initializer_list<std::pair<TComponent*, const char16_t*>> names);
