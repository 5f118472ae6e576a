/*
 * Builds the operator's texts about converting an old live event, for the grid titles and for the
 * log. The title is chosen from the flags and failure text in the board state, and the progress
 * figures are read from the event's parameters object. The log entries reuse the same failure and
 * refusal wording, with the event's file name in front.
 */
#include "display/live/conversion_texts.h"

#include <initializer_list>
#include <string>

#include "display/live/board_state.h"
#include "event/parameters.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/translation_store.h"

namespace {

// The text with its marks ("%d", "%s") replaced one after the other.
WideString Filled(WideString text, const char16_t* mark, std::initializer_list<WideString> parts) {
    // Each pass fills the first mark still left, so the parts must be in the order of the marks:
    // "%d / %d" with 12 and 340 becomes "12 / %d", then "12 / 340". A translation must keep that
    // order too. A part containing the mark itself would be hit by the next pass.
    for (const WideString& part : parts)
        text = ReplaceFirst(text, mark, part);
    return text;
}

WideString Progress(const TParameters& parameters) {
    // The conversion has two stages with separate counters, so the figures start afresh when the
    // competitors are done; the wording tells the stages apart.
    if (parameters.IsConvertingCompetitors())
        return Filled(GetMessageText("MainForm", "OpenEvent_ConvertEntries",
                                     u"Conversion de l'épreuve en version 2.xx : concurrents "
                                     u"%d / %d"),
                      u"%d",
                      {rtl::IntToWide(parameters.GetCompetitorsDone()),
                       rtl::IntToWide(parameters.GetCompetitorsTotal())});
    return Filled(GetMessageText("MainForm", "OpenEvent_ConvertProgress",
                                 u"Conversion de l'épreuve en version 2.xx : %d / %d"),
                  u"%d",
                  {rtl::IntToWide(parameters.GetUpgradeDone()),
                   rtl::IntToWide(parameters.GetUpgradeTotal())});
}

WideString Failed(const WideString& failure) {
    // The failure is inserted as given. The promised minute is fixed in the default text, so it
    // must be kept in step with TMediator::kConversionRetryMs.
    return Filled(GetMessageText("MainForm", "OpenEvent_ConvertFailed",
                                 u"Échec de la conversion de l'épreuve (%s), nouvel essai dans "
                                 u"une minute"),
                  u"%s", {failure});
}

// What brings the question back: its answer holds for the run (the event
// parameters object's, the program's one).
WideString Declined() {
    return GetMessageText("MainForm", "OpenEvent_ConvertDeclined",
                          u"Épreuve d'une version 1.xx non convertie (réponse Non) : la question "
                          u"reviendra au prochain démarrage du tableau");
}

} // namespace

WideString ConversionTitle(const TBoardState& board) {
    // The order of the tests sets the priority: a refusal hides a failure, and a failure hides the
    // progress, even if ConvertingEvent is still set. With none of them the title is empty.
    if (board.ConversionDeclined) return Declined();
    if (!board.ConversionFailure.empty()) return Failed(board.ConversionFailure);
    if (!board.ConvertingEvent) return {};
    WideString progress = Progress(board.GetParameters());
    if (!board.ConversionWaiting) return progress;
    // The finished progress text becomes the single part of the waiting message, so its figures
    // stay visible: "... : 12 / 340 (en attente ...)".
    return Filled(GetMessageText("MainForm", "OpenEvent_ConvertWaiting",
                                 u"%s (en attente : l'épreuve est utilisée par un autre "
                                 u"programme)"),
                  u"%s", {progress});
}

WideString ConversionLogText(int event, const WideString& failure, bool closed) {
    const WideString text =
        closed ? Failed(failure)
               : Filled(GetMessageText("MainForm", "OpenEvent_ConvertPartly",
                                       u"Conversion de l'épreuve incomplète (%s), l'épreuve est "
                                       u"ouverte telle quelle"),
                        u"%s", {failure});
    return TParameters::GetEventFileName(event, 1) + u" : " + text;
}

// Needs only the event number, since the file name comes from a static method and the wording is
// the title's own.
WideString ConversionDeclinedLogText(int event) {
    return TParameters::GetEventFileName(event, 1) + u" : " + Declined();
}
