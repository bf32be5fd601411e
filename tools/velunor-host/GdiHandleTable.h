#pragma once
// GDI objects counted where GetGuiResources cannot count them: Wine answers it with 0. Windows and
// Wine both map the GDI handle table into the process (the PEB's GdiSharedHandleTable); Wine's
// table holds this process's objects only, Windows' those of the session with their process's id.

namespace velunor::hostcli {

// Live entries of the table, stock objects included; -1 where the table is not there or its
// layout is not known (32-bit Windows, whose entries are smaller than Wine's).
long gdiHandleTableEntries();

}  // namespace velunor::hostcli
