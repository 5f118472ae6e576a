#pragma once
// What each Qt application object of the program starts from: the GUI one
// that fonts and pictures need (font_engine) and the widget one of the window
// layer. Without a display (neither DISPLAY nor WAYLAND_DISPLAY set, and no
// QT_QPA_PLATFORM chosen) it chooses Qt's offscreen platform; the command
// line is the program's name alone, kept for the process's life as Qt needs.
struct TQtCommandLine {
    int& Argc;
    char** Argv;
};

TQtCommandLine PrepareQtApplication();
