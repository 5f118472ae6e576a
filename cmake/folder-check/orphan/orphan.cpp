// A source in a folder without a CMake file.
int orphan = 0;
