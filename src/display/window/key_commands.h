#pragma once
// The ranking commands of the board's keys, on the host's mediator:
//   Page Up (33)    the page before (not below 1); the page's time starts again;
//   Page Down (34)  the next page, up to classification count / rows + 1;
//   F3 (114)        in speaker mode with an event loaded: asks a bib ("N° :",
//                   starting from the last one, in a box over the board's
//                   middle), and scrolls the board's classification grids to
//                   its place; the grids repaint;
//   F5 (116)        the classification choice; once it is closed, the
//                   classification grids of speaker mode scroll to the top.
//                   While an old live event waits for its conversion, a box
//                   over the board says that the choice comes after it.
// Other keys do nothing. The mediator is the host's; F5 opens the choice
// window given (the main window keeps its own).
#include <cstdint>

class TDisplayHost;
class TRankingChoice;

void HandleKeyCommand(TDisplayHost& host, TRankingChoice& rankingChoice, uint16_t key);
