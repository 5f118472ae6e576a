#pragma once
// TKVParameters: how the library reaches the program's settings and open
// event. The program's process-wide settings object derives from it and
// overrides what it provides; every other operation keeps its default, which
// means that the program provides nothing there. The class has no data.
//
// The library keeps one registered object (RegisteredParameters): the
// program registers its settings object when it makes it and clears the
// registration when it deletes it. The start-list dialogs call no hook while
// none is registered.
#include <cstdint>
#include <map>

#include "foundation/kv_list.h"
#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

class TKVDbParameters;
class TKVDbCompetitors;

class TKVParameters {
public:
    TKVParameters() = default;
    TKVParameters(const TKVParameters&) = delete;
    TKVParameters& operator=(const TKVParameters&) = delete;
    virtual ~TKVParameters() = default;

    // The program's own parameter table (that of its settings file).
    virtual TKVDbParameters* GetProgramParameters() = 0;
    // The number of the event to open; 0 for none.
    virtual int SelectEvent() { return 0; }

    // Operations that nothing in the program calls, kept in their places
    // among the others: each answers that the program provides nothing
    // (0, an empty text, or nothing at all).
    virtual int Reserved01() { return 0; }
    virtual void Reserved02() {}
    virtual int Reserved03() { return 0; }
    virtual void Reserved04() {}
    virtual int Reserved05() { return 0; }
    virtual void Reserved06() {}
    virtual int Reserved07() { return 0; }
    virtual WideString Reserved08() { return {}; }
    virtual void Reserved09() {}
    virtual int Reserved10() { return 0; }
    virtual WideString Reserved11() { return {}; }
    virtual int Reserved12() { return 0; }
    virtual int Reserved13() { return 0; }
    virtual WideString Reserved14() { return {}; }
    virtual void Reserved15() {}

    // Start-list preparations of the program's own, entries 1 to 19 of the
    // start-list editor's menu. MakeCustomStartList gets a copy of the
    // editor's first list, an empty list and a copy of its second list; true
    // when it prepared them. With runOwnPreparation set, the editor prepares
    // the first two lists itself under the entry's caption; otherwise it
    // takes the first and third lists as its own.
    virtual bool IsCustomStartList(int) { return false; }
    virtual WideString GetCustomStartListCaption(int) { return {}; }
    virtual bool MakeCustomStartList(int, TKVDbCompetitors*, TKVIntList&, TKVIntList&, TKVIntList&,
                                     bool&) {
        return false;
    }
    // Start-time modes of the program's own, numbers 1 to 9, listed after
    // the start-time dialog's two modes. MakeCustomStartTimes fills the map
    // for the dialog's list (one entry per start-list line); its result is
    // not used.
    virtual bool IsCustomStartTime(int) { return false; }
    virtual WideString GetCustomStartTimeCaption(int) { return {}; }
    virtual int MakeCustomStartTimes(int, TKVDbCompetitors*, TKVIntList&, std::map<int, int>&) {
        return 0;
    }

    // More operations that nothing calls, with the same meaning; two of them
    // answer the one-byte value 2.
    virtual int Reserved16() { return 0; }
    virtual WideString Reserved17() { return {}; }
    virtual int Reserved18() { return 0; }
    virtual int Reserved19() { return 0; }
    virtual void Reserved20() {}
    virtual int Reserved21() { return 0; }
    virtual void Reserved22() {}
    virtual int Reserved23() { return 0; }
    virtual void Reserved24() {}
    virtual int Reserved25() { return 0; }
    virtual void Reserved26() {}
    virtual int Reserved27() { return 0; }
    virtual void Reserved28() {}
    virtual int Reserved29() { return 0; }
    virtual void Reserved30() {}
    virtual uint8_t Reserved31() { return 2; }
    virtual int Reserved32() { return 0; }
    virtual void Reserved33() {}
    virtual uint8_t Reserved34() { return 2; }
    virtual int Reserved35() { return 0; }
    virtual void Reserved36() {}
    virtual int Reserved37() { return 0; }
    virtual void Reserved38() {}
};

// The registered settings object; null when none is.
TKVParameters* RegisteredParameters();
// Registers the object (nullptr clears the registration); returns the
// previous one.
TKVParameters* SetRegisteredParameters(TKVParameters* parameters);
// Registers an object for the life of the guard.
using TScopedRegisteredParameters = rtl::TScopedHandler<TKVParameters*, &SetRegisteredParameters>;
