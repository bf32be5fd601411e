#pragma once
// GDI objects counted where GetGuiResources cannot count them: Wine answers it with 0. Windows and
// Wine both map the GDI handle table into the process (the PEB's GdiSharedHandleTable); Wine's
// table holds this process's objects only, Windows' those of the session with their process's id.
// Where Wine leaves the PEB's pointer empty, the table is found by an entry of a known handle.

namespace velunor::hostcli {

// Live entries of the table, stock objects included; -1 where the table is not there or its
// layout is not known (32-bit Windows, whose entries are smaller than Wine's).
long gdiHandleTableEntries();

// Where the table is: as the PEB says (null when it says nothing), and as found by searching.
const void* gdiHandleTableOfPeb();
const void* gdiHandleTableBySearch();

}  // namespace velunor::hostcli
