#pragma once
// Starting another program: its arguments go to it as they are, never
// through a shell, so no text of theirs is ever taken as a command.
#include <string>
#include <vector>

namespace rtl {

// Starts arguments[0] (looked up on PATH when it holds no '/') with the
// arguments, in directory (the current one when empty), and does not wait
// for it. Returns the child's process id, or -1 with errno set (ENOENT when
// there is no such program; EINVAL without arguments). Children this
// function started and that have ended are reaped at its next call, so none
// is left a zombie for long.
int StartProcess(const std::vector<std::string>& arguments, const std::string& directory = {});

} // namespace rtl
