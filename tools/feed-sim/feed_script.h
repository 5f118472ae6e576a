#pragma once
// A feed script: one line "+MS TEXT" per feed line, MS the milliseconds to
// wait after the line before, TEXT the line without its line feed. In TEXT,
// {NOW} is the race clock when the line is sent (milliseconds since
// midnight) and {NOW-N} that clock less N; \r, \0 and \\ stand for a carriage
// return, a NUL byte and a backslash. Empty lines and lines starting with #
// are comments.
#include <cstdint>
#include <string>
#include <vector>

struct TScriptLine {
    uint32_t DelayMs;
    std::string Text;
};

// False with a message naming the line when a line is not of the form.
bool ParseScript(const std::string& text, std::vector<TScriptLine>& lines, std::string& error);
// The text of a line as sent at race clock now: placeholders and escapes
// resolved, the line feed appended.
std::string RenderLine(const std::string& text, int64_t nowMs);
// A script of one heat of count competitors, the same for the same count,
// using every kind of feed line.
std::string GenerateHeat(int count);
