// The classes of areas that several phases select by. Every phase asks these
// predicates rather than testing flags itself, so they all agree.
#pragma once

#include "areas/area_record.h"

namespace varno {

// Not excluded by MAXNOT (NoMax clear). The reading count calls these "Maximus
// areas", and a batch filter's M letter tests this.
inline bool isMaximusArea(const AreaRecord& area) { return !area.has(AreaFlags::NoMax); }

// A Maximus area that is not pass-through, so Maximus itself serves it: it is
// numbered, gets a MSGAREA.CTL block and is listed in the menus. Pass-through
// areas are tossed on and never stored, so they count above but not here.
inline bool isServedByMaximus(const AreaRecord& area) {
  return isMaximusArea(area) && !area.has(AreaFlags::PassThru);
}

// Served by Maximus and named: it gets a MSGAREA.CTL block and a place in the
// menus. An area that numbering could not name has neither, since a block
// without a name breaks the area compiler.
inline bool isWrittenForMaximus(const AreaRecord& area) { return isServedByMaximus(area) && !area.name().empty(); }

// Listed in the three editors' configurations: read locally (Loc) and stored
// (not pass-through), whatever the kind.
inline bool isEditorArea(const AreaRecord& area) {
  return area.has(AreaFlags::Loc) && !area.has(AreaFlags::PassThru);
}

// Listed in AREAS.BBS: the echomail areas, pass-through ones included.
inline bool isAreasBbsArea(const AreaRecord& area) { return area.kind() == AreaKind::Echo; }

}  // namespace varno
