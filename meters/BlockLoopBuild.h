#pragma once
// Which build of the engines' block loops runs. Each loop is built three times: for processors
// at the x86-64-v4 level (AVX-512: twice the registers, so a whole block's state stays in them),
// for AVX (three-operand forms, which spare the register copies of the two-operand ones) and for
// any x86-64. Everything is built without contracting a multiply and an add into one, so the
// three round alike, bit for bit; the widest the processor runs is taken.
//
// The plug-in picks its vector code in two ways, one for each kind of code it has:
// - The PRECISE interpolator's kernel (TruePeakKernel.h) is a function with no state of its own,
//   called once per chunk of 256 samples. Each variant is compiled in a file of its own with that
//   instruction set switched on (TruePeakSse2.cpp, TruePeakAvx2.cpp, TruePeakAvx512.cpp), and the
//   detector calls the one TruePeakDispatch.h chose through a function table, once per chunk.
// - The block loops (BlockLoop.h) are templates inlined with each engine's detector, whose state
//   must stay in registers for a whole block: a call per sample would put it back in memory. They
//   are built as copies of one template with the target attribute (BlockLoopBuilds), and
//   measureBlock switches to the chosen copy once per block.
// Both take the widest build the processor runs, chosen once, and every build of either rounds
// like the others, bit for bit.

#include <span>

namespace velunor {

enum class BlockLoopBuild { Baseline, Avx, Avx512 };

const char* blockLoopBuildName(BlockLoopBuild build);
// Narrowest first.
std::span<const BlockLoopBuild> supportedBlockLoopBuilds();
BlockLoopBuild blockLoopBuild();
// For tests and benchmarks: run this build from now on, if the processor supports it (returns
// whether it does).
bool chooseBlockLoopBuild(BlockLoopBuild build);

}  // namespace velunor
